// The show inside a window that XScreenSaver hands over, run as the real program.

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "host_window_support.h"

namespace tavro::testing {
namespace {

// Spent on start-up, before the tests that draw begin to time an ending, so that a slow start does
// not count against kPromptEnd.
constexpr milliseconds kFirstPicture{20000};
// Must stay well under the one-second frame wait that SlowestSpeed sets, or a program that sleeps
// out its frame before it ends would pass too.
constexpr milliseconds kPromptEnd{500};

// The user's settings with the slowest speed: a second between frames.
void SlowestSpeed(const std::string& configHome) {
    QSettings file(QString::fromStdString(configHome + "/tavro/tavro.ini"), QSettings::IniFormat);
    file.setValue("Orvanel Tavro SS - Settings - Advanced/Speed", "1");
    // Puts the value on disk before the function returns, for another process to read.
    file.sync();
}

class HostedShowTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so no test goes on without a
    // connection.
    void SetUp() override { ASSERT_TRUE(x.ok()) << "no X server"; }

    XConnection x;
};

TEST_F(HostedShowTest, RootWithTheWindowInTheEnvironmentDrawsThereAndEndsOnSigterm) {
    // The same window id is given in both notations, each to a fresh window and a fresh process.
    for (const bool hex : {true, false}) {
        SCOPED_TRACE(hex ? "hexadecimal" : "decimal");
        HostWindow host(x, 20, 20, 480, 320);
        const std::string id = hex ? Hex(host.id()) : std::to_string(host.id());
        ChildProgram program({"--root"}, {{"XSCREENSAVER_WINDOW", id}});
        const QImage shot = WaitForText(x, host, program, kFirstPicture);
        // Saved before the check below, so that a failed run leaves its picture too.
        if (hex) SaveScreenshot(shot, "hosted_show_in_xscreensaver_window.png");
        ASSERT_GT(CountLitPixels(shot), 200) << "nothing drawn into the host's window";
        EXPECT_TRUE(program.running());

        program.signal(SIGTERM);
        EXPECT_TRUE(program.waitForExit(kPromptEnd)) << "still running after SIGTERM";
        // SIGTERM is 15, so 143 is expected, the shell's convention for a process ended by that
        // signal.
        EXPECT_EQ(program.exitCode(), 128 + SIGTERM) << "not ended by the signal";
        EXPECT_TRUE(x.windowExists(host.id()));
    }
}

TEST_F(HostedShowTest, WindowIdDrawsThereAndEndsWhenTheWindowIsDestroyed) {
    HostWindow host(x, 20, 20, 320, 200);
    ChildProgram program({"--window-id", std::to_string(host.id())});
    ASSERT_GT(CountLitPixels(WaitForText(x, host, program, kFirstPicture)), 200);
    std::this_thread::sleep_for(milliseconds(300));
    host.destroy();
    EXPECT_TRUE(program.waitForExit(kPromptEnd)) << "still running after its window went away";
    // Losing the window counts as a normal end, unlike the 143 after SIGTERM.
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(HostedShowTest, EvenAtTheSlowestSpeedSigtermEndsItPromptly) {
    HostWindow host(x, 20, 20, 320, 200);
    ChildProgram program({"-window-id", Hex(host.id())}, {}, SlowestSpeed);
    ASSERT_GT(CountLitPixels(WaitForText(x, host, program, kFirstPicture)), 200);
    // Lands the signal inside a frame wait: 150 ms into a one-second wait some 850 ms are left,
    // more than kPromptEnd allows.
    std::this_thread::sleep_for(milliseconds(150));
    program.signal(SIGTERM);
    EXPECT_TRUE(program.waitForExit(kPromptEnd)) << "the second-long frame wait held it";
    EXPECT_EQ(program.exitCode(), 128 + SIGTERM);
}

// The text control is placed against the host window's size, and placed anew when it changes.
// Checked on the control's own window (the one window inside ours), centred in the host.
TEST_F(HostedShowTest, TheTextFollowsTheHostWindowsSize) {
    HostWindow host(x, 0, 0, 320, 200);
    ChildProgram program({"--window-id", std::to_string(host.id())});
    ASSERT_GT(CountLitPixels(WaitForText(x, host, program, kFirstPicture)), 200);
    // Reads the window tree anew at each call and gives nothing while either level is missing, so
    // it can be polled.
    const auto textWindow = [&]() -> std::optional<XConnection::Geometry> {
        const auto ours = x.children(host.id());
        if (ours.empty()) return std::nullopt;
        const auto inside = x.children(ours.front());
        if (inside.empty()) return std::nullopt;
        return x.geometry(inside.front());
    };
    // One pixel of slack covers the integer halves: a width of 193 in 320 sits at x = 63, and 63 +
    // 96 = 159 against 160.
    const auto centredIn = [](const XConnection::Geometry& g, int width, int height) {
        return std::abs(g.x + g.width / 2 - width / 2) <= 1 &&
               std::abs(g.y + g.height / 2 - height / 2) <= 1;
    };
    const auto before = textWindow();
    ASSERT_TRUE(before);
    EXPECT_TRUE(centredIn(*before, 320, 200));

    host.resize(1000, 640);
    std::optional<XConnection::Geometry> after;
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Keeps the last reading even when the wait times out, so the share below is still
            // checked if the control exists.
            after = textWindow();
            return after && after->width > before->width && centredIn(*after, 1000, 640);
        },
        milliseconds(3000)))
        << "the text stayed where the smaller window had it";
    if (after) {
        // 1000 / 320 is 3.125, so a control 192 wide before should be about 600 wide now.
        EXPECT_NEAR(double(after->width) / before->width, 1000.0 / 320, 0.05)
            << "the text's share of the window stays the same";
    }
    std::this_thread::sleep_for(milliseconds(500));
    SaveScreenshot(x.grab(host.id()), "hosted_show_after_resize.png");
    program.signal(SIGTERM);
    EXPECT_TRUE(program.waitForExit(kPromptEnd));
}

TEST_F(HostedShowTest, AWindowThatDoesNotExistIsAClearError) {
    ChildProgram program({"--window-id", "12345678"});
    // The limit includes start-up here, since no picture is waited for first.
    EXPECT_TRUE(program.waitForExit(milliseconds(3000)));
    EXPECT_NE(program.exitCode(), 0);
}

}  // namespace
}  // namespace tavro::testing
