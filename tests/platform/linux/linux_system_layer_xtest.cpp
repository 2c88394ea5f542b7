/*
 * Checks screen size, colour depth and the blanking setting against a running X server, reached
 * through one QGuiApplication that the fixture starts before its first test and that the tests
 * share.
 */
#include "platform/linux/linux_system_layer.h"
#include "platform/x11/x11_screen_facts.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "probes/system_info.h"

namespace tavro {
namespace {

// The screen facts need the Qt application; the test server is 1280 x 720 at 24 bits.
class LinuxSystemLayerOnX : public ::testing::Test {
protected:
    // Qt refers to argc and argv for as long as the application lives, so they are static like it.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "linux_system_layer_xtest";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    // Declared before layer, which takes its address.
    X11ScreenFacts screens;
    LinuxSystemLayer layer{&screens};
};

TEST_F(LinuxSystemLayerOnX, ScreenSizeAndDepthAreThePrimaryScreens) {
    Screen screen(layer);
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(screen.ScreenX(), 1280);
    EXPECT_EQ(screen.ScreenY(), 720);
    EXPECT_EQ(screen.FullScreenX(), primary->availableGeometry().width());
    EXPECT_EQ(screen.FullScreenY(), primary->availableGeometry().height());
    EXPECT_GT(screen.FullScreenX(), 0);
    EXPECT_LE(screen.FullScreenY(), screen.ScreenY());
    EXPECT_EQ(screen.ColorBits(), 24);
}

TEST_F(LinuxSystemLayerOnX, ScreenSaverActiveIsTheServersBlankingSetting) {
    SystemInfo info(layer);
    const bool before = info.ScreenSaverActive();
    EXPECT_TRUE(before) << "an X server blanks after ten minutes by default";

    info.SetScreenSaverActive(false);
    // A fresh SystemInfo is asked each time, so the answer cannot come from a value held in info.
    EXPECT_FALSE(SystemInfo(layer).ScreenSaverActive());
    info.SetScreenSaverActive(true);
    EXPECT_TRUE(SystemInfo(layer).ScreenSaverActive());
    // The setting belongs to the server and would outlast the test.
    info.SetScreenSaverActive(before);
}

}  // namespace
}  // namespace tavro
