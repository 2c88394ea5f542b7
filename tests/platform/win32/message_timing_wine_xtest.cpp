// Message changes on time in tavro.scr /s under Wine, as a user sees them: equal message and
// colour intervals of 5 s, so that every new message comes in a new colour, and the screen read
// many times a second to time each change. The text turns only about the axis towards the
// viewer (3D effect 2), so its face always shows. A reading late because the machine is busy
// widens a gap's range and never fails the test on its own; a change that waits a whole timer
// period more (a second) always does.

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QFile>

#include <cstdio>
#include <memory>

#include "support/text_colour_changes.h"
#include "wine_session.h"

namespace tavro::winetest {
namespace {

using namespace tavro::testing::colours;

constexpr double kIntervalMs = 5000;
constexpr double kToleranceMs = 100;
constexpr std::size_t kChanges = 21;

TEST(WineMessageTiming, EveryGapBetweenChangesIsTheInterval) {
    if (!QFile::exists(Scr()))
        GTEST_SKIP() << "no Windows build at " << WindowsBuild().toStdString();
    WineSession session;
    ASSERT_TRUE(session.ready()) << "no Wine prefix";
    ASSERT_TRUE(session.importSettings(
        "\"Text TotSec\"=\"5\"\r\n\"Text Sec\"=\"5\"\r\n\"Text Min Idx\"=\"0\"\r\n"
        "\"Color TotSec\"=\"5\"\r\n\"Color Sec\"=\"5\"\r\n\"Color Min Idx\"=\"0\"\r\n"
        "\"Blue\"=\"1\"\r\n\"Green\"=\"1\"\r\n\"Red\"=\"1\"\r\n\"White\"=\"1\"\r\n"
        "\"Yellow\"=\"1\"\r\n\"Cyan\"=\"1\"\r\n\"Magenta\"=\"1\"",
        "\"3D Effect\"=\"2\"\r\n\"Reduce\"=\"0\""));

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0) << "no X server";
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    session.runTool("xdotool", {"mousemove", "640", "360"});
    auto saver = session.start(Scr(), {"/s"});
    const auto running = [&] { return saver->state() == QProcess::Running; };
    const auto limit = std::chrono::milliseconds(
        static_cast<long>(kIntervalMs * static_cast<double>(kChanges + 2) * 1.5));
    const std::vector<Change> changes = WatchChanges(connection, screen, kChanges, limit, running);
    session.runTool("import", {"-window", "root", ScreenshotPath("wine_message_timing")});
    const bool stillRunning = running();
    saver->kill();
    saver->waitForFinished(5000);
    xcb_disconnect(connection);

    ASSERT_TRUE(stillRunning) << "the show ended";
    ASSERT_EQ(changes.size(), kChanges) << "the text stopped changing colour";
    for (std::size_t i = 1; i < changes.size(); ++i) {
        const auto [shortest, longest] = Gap(changes[i - 1], changes[i]);
        std::printf("gap %2zu: %.0f to %.0f ms\n", i, shortest, longest);
        EXPECT_TRUE(longest >= kIntervalMs - kToleranceMs && shortest <= kIntervalMs + kToleranceMs)
            << "change " << i << " came " << shortest << " to " << longest
            << " ms after the one before";
        EXPECT_NE(changes[i].colour, changes[i - 1].colour);
    }
}

}  // namespace
}  // namespace tavro::winetest
