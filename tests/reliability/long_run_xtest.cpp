// A long show: the saver runs at 5-second message and colour intervals until every message has
// been shown more than once, and its resident memory must not grow.
//
// How the messages are counted from outside: with equal intervals the colour changes together
// with each message, and a new colour is never the one before, so every message change is a
// change of the text's colour. The colour is read from a grab of the screen once a second (a
// change comes at most every 5 s, so none is missed). The order of the messages, one to twenty
// and round again, is the display engine's and its unit tests prove it; this run proves that
// the real program keeps changing for as long as it runs: 39 changes after message one mean
// that message twenty has come round a second time.
//
// The run lasts until message twenty has come round twice, at least TAVRO_LONG_RUN_SECONDS
// (200 by default; scripts/long-run.sh passes more) and at most 90 s longer. Changes come 5 s
// apart, so the default run takes about 200 s.
//
// The growth is measured over the second round of messages: the first round builds the glyphs
// of each message at each level of detail once, which may well come after the first minute,
// while the second round shows the same twenty again, so anything it adds is kept for nothing.
//
// The saver runs with two malloc arenas. glibc opens another arena whenever a thread finds the
// others locked (the renderer's threads allocate too), so without a bound the resident size
// grows with how busy the machine is (+2.5 MB on a loaded machine, +0.4 to 1.3 MB on a quiet
// one) rather than with what the program keeps; with two arenas a leak still shows in full.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "platform/x11/host_window_support.h"
#include "platform/x11/saver_process.h"
#include "program_run.h"

namespace tavro::reliability {
namespace {

using tavro::testing::XConnection;

constexpr int kMessages = 20;
constexpr long kMostGrowthKb = 2048;

int RunSeconds() {
    const char* text = std::getenv("TAVRO_LONG_RUN_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 200;
}

// Lit channels of a pixel as a mask (1 red, 2 green, 4 blue): each of the seven text colours
// has its own, and shading keeps it.
int ChannelMask(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const int top = std::max({r, g, b});
    return (r * 2 >= top ? 1 : 0) | (g * 2 >= top ? 2 : 0) | (b * 2 >= top ? 4 : 0);
}

// The text's colour as a channel mask, or 0 when too little of the text shows to tell (edge on).
int TextColour(const QImage& image) {
    std::map<int, int> masks;
    int lit = 0;
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            if (std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) < 60) continue;
            ++lit;
            ++masks[ChannelMask(line[x])];
        }
    }
    if (lit < 150) return 0;
    const auto most = std::max_element(masks.begin(), masks.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    return most->second * 10 >= lit * 7 ? most->first : 0;
}

TEST(LongRun, EveryMessageMoreThanOnceAndNoMemoryGrowth) {
    const int seconds = RunSeconds();
    XConnection x;
    ASSERT_TRUE(x.ok()) << "no X server";
    UserFolders folders;
    folders.writeSettings(
        "[Orvanel Tavro SS - Settings - General]\n"
        "Text TotSec=5\nText Sec=5\nText Min Idx=0\n"
        "Color TotSec=5\nColor Sec=5\nColor Min Idx=0\n"
        "Blue=1\nGreen=1\nRed=1\nWhite=1\nYellow=1\nCyan=1\nMagenta=1\n");
    tavro::xtest::RunTool("xdotool", {"mousemove", "640", "360"});
    auto environment = folders.environment();
    environment.emplace_back("MALLOC_ARENA_MAX", "2");
    ProgramRun saver({"/s"}, environment);
    ASSERT_TRUE(tavro::xtest::SaverWindowAppears(20000));
    const auto started = Clock::now();

    int colour = 0, changes = 0, unreadable = 0, samples = 0;
    std::set<int> coloursSeen;
    std::vector<double> changeTimes;
    long firstMinuteKb = 0, firstRoundKb = 0, peakKb = 0;
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    const auto enough = [&] {
        return elapsed() >= seconds && (changes >= 2 * kMessages - 1 || elapsed() >= seconds + 90);
    };
    while (!enough()) {
        ASSERT_TRUE(saver.running()) << "the show ended after " << elapsed() << " s";
        const int now = TextColour(x.grab(x.screen()->root));
        ++samples;
        if (now == 0) {
            ++unreadable;
        } else if (now != colour) {
            if (colour != 0) {
                ++changes;
                changeTimes.push_back(elapsed());
            }
            colour = now;
            coloursSeen.insert(now);
        }
        const long kb = saver.residentKb().value_or(0);
        peakKb = std::max(peakKb, kb);
        if (firstMinuteKb == 0 && elapsed() >= 60) firstMinuteKb = kb;
        if (firstRoundKb == 0 && changes >= kMessages) firstRoundKb = kb;
        std::this_thread::sleep_for(milliseconds(1000));
    }
    const long endKb = saver.residentKb().value_or(0);
    const double ranFor = elapsed();
    tavro::testing::SaveScreenshot(x.grab(x.screen()->root), "long_run_end.png");

    saver.signal(SIGTERM);
    ASSERT_TRUE(saver.endsWithin(milliseconds(2000)));
    EXPECT_TRUE(saver.killedBy(SIGTERM)) << "status " << saver.status();

    const double meanGap = changeTimes.size() > 1
                               ? (changeTimes.back() - changeTimes.front()) / (changeTimes.size() - 1)
                               : 0;
    std::printf("long run: %.0f s, %d samples (%d edge-on), %d message changes (%.2f s apart on "
                "average), %zu colours seen; VmRSS after 1 min %ld kB, after the first round of "
                "messages %ld kB, at the end %ld kB (growth %ld kB), peak %ld kB; CPU time %lld ms\n",
                ranFor, samples, unreadable, changes, meanGap, coloursSeen.size(), firstMinuteKb,
                firstRoundKb, endKb, endKb - firstRoundKb, peakKb,
                static_cast<long long>(saver.cpuTime().count()));
    EXPECT_GE(changes, 2 * kMessages - 1) << "not every message was shown twice";
    EXPECT_EQ(coloursSeen.size(), 7u);
    ASSERT_GT(firstRoundKb, 0);
    EXPECT_LE(endKb - firstRoundKb, kMostGrowthKb);
}

}  // namespace
}  // namespace tavro::reliability
