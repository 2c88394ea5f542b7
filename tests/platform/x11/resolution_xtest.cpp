// The lowered resolution of "Auto Res", on Xephyr servers started inside the test's Xvfb:
// Xvfb cannot change its size, Xephyr with -resizeable can.

#include <gtest/gtest.h>

#include <QStringList>

#include <csignal>

#include "platform/x11/xrandr_resolution_changer.h"
#include "saver_process.h"
#include "support/private_x_server.h"

namespace tavro::xtest {
namespace {

// The nested server's display name as the Qt-based helpers take it.
QString DisplayOf(const testing::XephyrServer& server) {
    return QString::fromStdString(server.display());
}

// What RandR says of the screen: its size, each output's modes with the one in use, and the
// monitors with their sizes in millimetres.
QString RandrState(const QString& display) {
    // Both listings are joined into one string so that a single comparison covers modes, positions
    // and monitor sizes together.
    return ToolOutput("xrandr", {"--query"}, display) +
           ToolOutput("xrandr", {"--listmonitors"}, display);
}

// The key is written percent-encoded: `Auto%20Res` stands for "Auto Res", while the spaces in the
// section name stay as they are.
const QString kAutoRes800 = "[Orvanel Tavro SS - Settings - Advanced]\nAuto%20Res=1\n";

TEST(ResolutionChange, ShowRunsAt800x600AndTheScreenIsPutBack) {
    testing::XephyrServer server("1024x768");
    ASSERT_TRUE(server.ready()) << "Xephyr did not start";
    // Taken before the saver starts, because this is the state the screen has to return to.
    const QString before = RandrState(DisplayOf(server));
    SaverProcess saver(kAutoRes800, DisplayOf(server));
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(3000, DisplayOf(server)));
    // The window's existence alone does not say that the new size is in force and drawn, so the
    // show gets time to settle.
    Pause(800);
    EXPECT_EQ(RootSize(DisplayOf(server)), QSize(800, 600));
    const QImage shot = Screenshot("saver_auto_res_800x600", DisplayOf(server));
    EXPECT_EQ(shot.size(), QSize(800, 600));
    RunTool("xdotool", {"key", "space"}, DisplayOf(server));
    ASSERT_TRUE(saver.finishesWithin(3000));
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_EQ(RootSize(DisplayOf(server)), QSize(1024, 768));
    // A matching root size would not reveal a different mode in use or changed millimetre sizes,
    // so the whole RandR text is compared.
    EXPECT_EQ(RandrState(DisplayOf(server)).toStdString(), before.toStdString())
        << "not put back exactly";
}

// SIGTERM arrives while the screen is lowered, so the size must be restored on a path that no key
// press or ordinary exit leads to.
TEST(ResolutionChange, SignalDuringTheShowStillPutsTheScreenBack) {
    testing::XephyrServer server("1024x768");
    ASSERT_TRUE(server.ready());
    SaverProcess saver(kAutoRes800, DisplayOf(server));
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(3000, DisplayOf(server)));
    Pause(500);
    // Fatal on purpose: if the screen had never been lowered, finding 1024x768 at the end would
    // prove nothing about putting it back.
    ASSERT_EQ(RootSize(DisplayOf(server)), QSize(800, 600));
    ::kill(static_cast<pid_t>(saver.pid()), SIGTERM);
    ASSERT_TRUE(saver.finishesWithin(3000));
    // The process must still die by the signal after restoring the screen; catching SIGTERM and
    // returning an ordinary status would fail here.
    EXPECT_FALSE(saver.exitedNormally()) << "not ended by the signal";
    EXPECT_EQ(RootSize(DisplayOf(server)), QSize(1024, 768));
}

// The width already equals the target of 800 while the height of 700 is above 600. Width alone
// therefore has to be enough to skip the change: a switch to 800x600 would show up as a height of
// 600.
TEST(ResolutionChange, ScreenOnly800WideIsLeftAlone) {
    testing::XephyrServer server("800x700");
    ASSERT_TRUE(server.ready());
    SaverProcess saver(kAutoRes800, DisplayOf(server));
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(3000, DisplayOf(server)));
    Pause(500);
    EXPECT_EQ(RootSize(DisplayOf(server)), QSize(800, 700));
    RunTool("xdotool", {"key", "space"}, DisplayOf(server));
    ASSERT_TRUE(saver.finishesWithin(3000));
    EXPECT_EQ(RootSize(DisplayOf(server)), QSize(800, 700));
}

// Drives the changer directly from the test process, with no saver running. The steps build on
// each other: 1024x768 to 640x480, then a refused 1001x999 that must leave 640 in place, then back
// to the start.
TEST(XrandrResolutionChanger, ChangesToOfferedSizesAndIgnoresOthers) {
    testing::XephyrServer server("1024x768");
    ASSERT_TRUE(server.ready());
    XrandrResolutionChanger changer(server.display().c_str());
    EXPECT_EQ(changer.currentWidth(), 1024);
    EXPECT_EQ(changer.currentHeight(), 768);
    EXPECT_TRUE(changer.changeResolution(640, 480));
    EXPECT_EQ(changer.currentWidth(), 640) << "read right after the change";
    EXPECT_EQ(changer.currentHeight(), 480);
    EXPECT_TRUE(changer.changeResolution(1001, 999)) << "no such mode: not a failure";
    EXPECT_EQ(changer.currentWidth(), 640);
    EXPECT_TRUE(changer.changeResolution(1024, 768));
    // Asked through xwininfo, a separate client, so the server itself confirms the size and not
    // just the changer's own answer.
    EXPECT_EQ(RootSize(DisplayOf(server)), QSize(1024, 768));
}

// Display :4999 is meant to have no server behind it. Without a connection the width is an empty
// optional and a change returns false, unlike an unoffered size on a working display, which
// returns true.
TEST(XrandrResolutionChanger, WithoutADisplayEveryQuestionFails) {
    XrandrResolutionChanger changer(":4999");
    EXPECT_FALSE(changer.currentWidth().has_value());
    EXPECT_FALSE(changer.changeResolution(800, 600));
}

}  // namespace
}  // namespace tavro::xtest
