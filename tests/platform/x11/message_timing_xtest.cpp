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
#include "support/text_colour_changes.h"

namespace tavro::xtest {
namespace {

using tavro::testing::XConnection;
using namespace tavro::testing::colours;

constexpr double kToleranceMs = 100;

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
    const std::vector<Change> changes = WatchChanges(x.get(), x.screen(), timing.changes,
                                                     expectedRun * 3 / 2,
                                                     [&] { return saver.running(); });
    tavro::testing::SaveScreenshot(x.grab(x.screen()->root), std::string("message_timing_") + timing.name + ".png");
    ASSERT_TRUE(saver.running()) << "the show ended";
    ASSERT_EQ(changes.size(), timing.changes) << "the text stopped changing colour";

    for (std::size_t i = 1; i < changes.size(); ++i) {
        const auto [shortest, longest] = Gap(changes[i - 1], changes[i]);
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
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tavro::xtest
