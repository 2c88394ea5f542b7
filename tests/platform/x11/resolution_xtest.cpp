// The lowered resolution of "Auto Res", on Xephyr servers started inside the test's Xvfb:
// Xvfb cannot change its size, Xephyr with -resizeable can.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <csignal>
#include <memory>

#include "platform/x11/xrandr_resolution_changer.h"
#include "saver_process.h"

namespace tavro::xtest {
namespace {

class Xephyr {
public:
    Xephyr(int number, const QString& size) : display_(QStringLiteral(":%1").arg(number)) {
        server_.start("Xephyr", {display_, "-screen", size, "-resizeable", "-noreset", "-nolisten", "tcp"});
        server_.waitForStarted(5000);
        for (int i = 0; i < 100 && RootSize(display_).isEmpty(); ++i) Pause(50);
    }
    ~Xephyr() {
        server_.terminate();
        if (!server_.waitForFinished(3000)) server_.kill();
    }
    const QString& display() const { return display_; }
    bool ready() const { return !RootSize(display_).isEmpty(); }

private:
    QString display_;
    QProcess server_;
};

const QString kAutoRes800 = "[Orvanel Tavro SS - Settings - Advanced]\nAuto%20Res=1\n";

TEST(ResolutionChange, ShowRunsAt800x600AndTheScreenIsPutBack) {
    Xephyr server(91, "1024x768");
    ASSERT_TRUE(server.ready()) << "Xephyr did not start";
    SaverProcess saver(kAutoRes800, server.display());
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(3000, server.display()));
    Pause(800);
    EXPECT_EQ(RootSize(server.display()), QSize(800, 600));
    const QImage shot = Screenshot("saver_auto_res_800x600", server.display());
    EXPECT_EQ(shot.size(), QSize(800, 600));
    RunTool("xdotool", {"key", "space"}, server.display());
    ASSERT_TRUE(saver.finishesWithin(3000));
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_EQ(RootSize(server.display()), QSize(1024, 768));
}

TEST(ResolutionChange, SignalDuringTheShowStillPutsTheScreenBack) {
    Xephyr server(92, "1024x768");
    ASSERT_TRUE(server.ready());
    SaverProcess saver(kAutoRes800, server.display());
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(3000, server.display()));
    Pause(500);
    ASSERT_EQ(RootSize(server.display()), QSize(800, 600));
    ::kill(static_cast<pid_t>(saver.pid()), SIGTERM);
    ASSERT_TRUE(saver.finishesWithin(3000));
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_EQ(RootSize(server.display()), QSize(1024, 768));
}

TEST(ResolutionChange, ScreenOnly800WideIsLeftAlone) {
    Xephyr server(93, "800x700");
    ASSERT_TRUE(server.ready());
    SaverProcess saver(kAutoRes800, server.display());
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(3000, server.display()));
    Pause(500);
    EXPECT_EQ(RootSize(server.display()), QSize(800, 700));
    RunTool("xdotool", {"key", "space"}, server.display());
    ASSERT_TRUE(saver.finishesWithin(3000));
    EXPECT_EQ(RootSize(server.display()), QSize(800, 700));
}

TEST(XrandrResolutionChanger, ChangesToOfferedSizesAndIgnoresOthers) {
    Xephyr server(94, "1024x768");
    ASSERT_TRUE(server.ready());
    const QByteArray name = server.display().toUtf8();
    XrandrResolutionChanger changer(name.constData());
    EXPECT_EQ(changer.currentWidth(), 1024);
    EXPECT_EQ(changer.currentHeight(), 768);
    EXPECT_TRUE(changer.changeResolution(640, 480));
    EXPECT_EQ(changer.currentWidth(), 640) << "read right after the change";
    EXPECT_EQ(changer.currentHeight(), 480);
    EXPECT_TRUE(changer.changeResolution(1001, 999)) << "no such mode: not a failure";
    EXPECT_EQ(changer.currentWidth(), 640);
    EXPECT_TRUE(changer.changeResolution(1024, 768));
    EXPECT_EQ(RootSize(server.display()), QSize(1024, 768));
}

TEST(XrandrResolutionChanger, WithoutADisplayEveryQuestionFails) {
    XrandrResolutionChanger changer(":4999");
    EXPECT_FALSE(changer.currentWidth().has_value());
    EXPECT_FALSE(changer.changeResolution(800, 600));
}

}  // namespace
}  // namespace tavro::xtest
