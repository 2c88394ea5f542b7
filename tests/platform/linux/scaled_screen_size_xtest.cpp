// The screen size the System Info box reports, on a desktop scaled to 200 % (2560 x 1440 at
// 192 dots per inch with Xft.dpi) split into two monitors with the primary one on the right:
// the primary monitor's size in the screen's own pixels, though Qt lays the dialog out in
// logical pixels of half that size.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <memory>
#include <string>

#include "dialog/system_summary.h"
#include "platform/linux/linux_system_layer.h"
#include "platform/x11/x11_screen_facts.h"
#include "probes/system_info.h"
#include "support/private_x_server.h"

namespace tavro {
namespace {

class ScaledTwoMonitorDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<testing::XvfbServer>("2560x1440", 192, 192);
        ASSERT_TRUE(server->ready());
        const std::string xrandr = "DISPLAY=" + server->display() + " xrandr --setmonitor ";
        ASSERT_EQ(std::system((xrandr + "L 1280/340x1440/380+0+0 none >/dev/null").c_str()), 0);
        ASSERT_EQ(std::system((xrandr + "'*R' 1280/340x1440/380+1280+0 screen >/dev/null").c_str()), 0);
        setenv("DISPLAY", server->display().c_str(), 1);
        static int argc = 1;
        static char name[] = "scaled_screen_size_xtest";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    static std::unique_ptr<testing::XvfbServer> server;
    X11ScreenFacts screens;
    LinuxSystemLayer layer{&screens};
};

std::unique_ptr<testing::XvfbServer> ScaledTwoMonitorDesktop::server;

TEST_F(ScaledTwoMonitorDesktop, ScreenIsThePrimaryMonitorInDevicePixels) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    ASSERT_DOUBLE_EQ(primary->devicePixelRatio(), 2.0) << "the desktop is not scaled";
    EXPECT_EQ(primary->geometry().size(), QSize(640, 720)) << "Qt's logical pixels";

    Screen screen(layer);
    EXPECT_EQ(screen.ScreenX(), 1280);
    EXPECT_EQ(screen.ScreenY(), 1440);
    EXPECT_GT(screen.FullScreenX(), 0);
    EXPECT_LE(screen.FullScreenX(), screen.ScreenX());
    EXPECT_LE(screen.FullScreenY(), screen.ScreenY());
    const std::string summary = dialog::BuildSystemSummary(layer);
    EXPECT_NE(summary.find("\r\n1280x1440 resolution\r\n"), std::string::npos) << summary;
}

}  // namespace
}  // namespace tavro
