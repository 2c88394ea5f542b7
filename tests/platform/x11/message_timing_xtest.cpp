// Message changes on time, as a user sees them: `tavro /s` with equal message and colour
// intervals, so that every new message comes in a new colour (never the one before), and the
// screen read many times a second to time each change of the text's colour.
//
// The text turns only about the axis towards the viewer (3D effect 2), so its face always
// shows and its colour can be read at every moment. Each change is known to lie between the
// last reading of the old colour and the first of the new one; a gap between two changes thus
// lies in a range a few readings wide, and that range must meet the allowed one. A reading
// late because the machine is busy widens the range and never fails the test on its own; a
// change that waits a whole timer period more (a second or four) always does.

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/host_window_support.h"
#include "platform/x11/saver_process.h"

namespace tavro::xtest {
namespace {

using tavro::testing::Clock;
using tavro::testing::XConnection;

constexpr double kToleranceMs = 100;

// Lit channels of a pixel as a mask (1 red, 2 green, 4 blue): each of the seven text colours
// has its own, and shading keeps it. Pixels come as the server's 32-bit B, G, R, X.
int ChannelMask(const std::uint8_t* pixel) {
    const int b = pixel[0], g = pixel[1], r = pixel[2];
    const int top = std::max({r, g, b});
    if (top < 60) return 0;
    return (r * 2 >= top ? 1 : 0) | (g * 2 >= top ? 2 : 0) | (b * 2 >= top ? 4 : 0);
}

struct Reading {
    Clock::time_point asked, answered;   // the screen was read somewhere between the two
    int colour = 0;                       // a channel mask; 0 when too little text shows
};

// Reads the middle of the screen, where the text turns, as one colour.
Reading ReadTextColour(const XConnection& x) {
    const int width = x.screen()->width_in_pixels / 2, height = x.screen()->height_in_pixels / 2;
    Reading reading;
    reading.asked = Clock::now();
    auto* reply = xcb_get_image_reply(
        x.get(),
        xcb_get_image(x.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, x.screen()->root, width / 2, height / 2,
                      width, height, ~0u),
        nullptr);
    reading.answered = Clock::now();
    if (!reply) return reading;
    const std::uint8_t* data = xcb_get_image_data(reply);
    const int stride = xcb_get_image_data_length(reply) / height;
    std::array<int, 8> masks{};
    int lit = 0;
    for (int y = 0; y < height; y += 2) {
        for (int column = 0; column < width; column += 2) {
            const int mask = ChannelMask(data + y * stride + column * 4);
            if (mask == 0) continue;
            ++lit;
            ++masks[mask];
        }
    }
    std::free(reply);
    const auto most = std::max_element(masks.begin() + 1, masks.end());
    if (lit >= 150 && *most * 10 >= lit * 8) reading.colour = static_cast<int>(most - masks.begin());
    return reading;
}

// A change of colour: after `lastOld` showed the old one, by `firstNew` the new one showed.
struct Change {
    Clock::time_point lastOld, firstNew;
    int colour = 0;
};

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Watches the screen until `wanted` changes were seen or the time is up. A new colour counts
// once two readings in a row agree on it, so that one odd reading is never taken for a change.
std::vector<Change> WatchChanges(const XConnection& x, SaverProcess& saver, std::size_t wanted,
                                 std::chrono::milliseconds limit) {
    std::vector<Change> changes;
    const auto deadline = Clock::now() + limit;
    int shown = 0, candidate = 0;
    Clock::time_point lastShown{}, candidateSeen{};
    while (changes.size() < wanted && Clock::now() < deadline && saver.running()) {
        const Reading reading = ReadTextColour(x);
        if (reading.colour == shown && shown != 0) {
            lastShown = reading.asked;
            candidate = 0;
        } else if (reading.colour != 0 && shown == 0) {
            shown = reading.colour;
            lastShown = reading.asked;
        } else if (reading.colour != 0) {
            if (reading.colour != candidate) {
                candidate = reading.colour;
                candidateSeen = reading.answered;
            } else {
                changes.push_back({lastShown, candidateSeen, candidate});
                shown = candidate;
                lastShown = reading.asked;
                candidate = 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return changes;
}

struct TimingCase {
    const char* name;
    int intervalSeconds;
    double expectedGapMs;   // the interval taken up to whole periods of its timer
    std::size_t changes;
};

void PrintTo(const TimingCase& timing, std::ostream* out) { *out << timing.name; }

class MessageTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(MessageTiming, EveryGapBetweenChangesIsTheInterval) {
    const TimingCase& timing = GetParam();
    XConnection x;
    ASSERT_TRUE(x.ok()) << "no X server";
    const std::string seconds = std::to_string(timing.intervalSeconds);
    const std::string settings =
        "[Orvanel Tavro SS - Settings - General]\n"
        "Text TotSec=" + seconds + "\nText Sec=" + seconds + "\nText Min Idx=0\n"
        "Color TotSec=" + seconds + "\nColor Sec=" + seconds + "\nColor Min Idx=0\n"
        "Blue=1\nGreen=1\nRed=1\nWhite=1\nYellow=1\nCyan=1\nMagenta=1\n"
        "[Orvanel Tavro SS - Settings - Advanced]\n"
        "3D Effect=2\nReduce=0\n";
    RunTool("xdotool", {"mousemove", "640", "360"});
    SaverProcess saver(QString::fromStdString(settings));
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(20000));

    const auto expectedRun = std::chrono::milliseconds(
        static_cast<long>(timing.expectedGapMs * static_cast<double>(timing.changes + 1)));
    const std::vector<Change> changes = WatchChanges(x, saver, timing.changes, expectedRun * 3 / 2);
    tavro::testing::SaveScreenshot(x.grab(x.screen()->root), std::string("message_timing_") + timing.name + ".png");
    ASSERT_TRUE(saver.running()) << "the show ended";
    ASSERT_EQ(changes.size(), timing.changes) << "the text stopped changing colour";

    for (std::size_t i = 1; i < changes.size(); ++i) {
        const double shortest = Ms(changes[i].lastOld - changes[i - 1].firstNew);
        const double longest = Ms(changes[i].firstNew - changes[i - 1].lastOld);
        std::printf("gap %2zu: %.0f to %.0f ms\n", i, shortest, longest);
        EXPECT_TRUE(longest >= timing.expectedGapMs - kToleranceMs &&
                    shortest <= timing.expectedGapMs + kToleranceMs)
            << "change " << i << " came " << shortest << " to " << longest << " ms after the one before";
        EXPECT_NE(changes[i].colour, changes[i - 1].colour);
    }
}

// 5 seconds on a 1-second timer: every 5 s. 30 seconds on a 4-second timer: every 32 s.
INSTANTIATE_TEST_SUITE_P(Intervals, MessageTiming,
                         ::testing::Values(TimingCase{"FiveSeconds", 5, 5000, 21},
                                           TimingCase{"ThirtySeconds", 30, 32000, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavro::xtest
