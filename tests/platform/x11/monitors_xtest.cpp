// The saver on a desktop of two monitors side by side (RandR monitors on one 2560 x 720
// screen), with the primary one on the left and on the right: the text is placed and sized on
// the primary monitor as if it were the whole screen, and every monitor is black.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host_window_support.h"
#include "support/private_x_server.h"

namespace tavro::testing {
namespace {

constexpr milliseconds kFirstPicture{30000};
const QRect kLeft(0, 0, 1280, 720);
const QRect kRight(1280, 0, 1280, 720);

struct Layout {
    const char* name;
    bool primaryLeft;
};

std::string LayoutName(const ::testing::TestParamInfo<Layout>& info) { return info.param.name; }

class TwoMonitors : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ready()) << "Xvfb did not start";
        ASSERT_TRUE(x.ok());
        // The server's one output goes to the primary monitor; the other has none, as a
        // monitor of a second card or a split screen would.
        const bool left = GetParam().primaryLeft;
        const std::string xrandr = "DISPLAY=" + server.display() + " xrandr";
        const std::string primary = left ? "'*L' 1280/340x720/190+0+0 screen"
                                         : "'*R' 1280/340x720/190+1280+0 screen";
        const std::string other = left ? "R 1280/340x720/190+1280+0 none"
                                       : "L 1280/340x720/190+0+0 none";
        ASSERT_EQ(std::system((xrandr + " --setmonitor " + primary + " >/dev/null").c_str()), 0);
        ASSERT_EQ(std::system((xrandr + " --setmonitor " + other + " >/dev/null").c_str()), 0);
        x.paintDesktop(kDesktop & 0xffffff);
    }
    QRect primary() const { return GetParam().primaryLeft ? kLeft : kRight; }
    QRect secondary() const { return GetParam().primaryLeft ? kRight : kLeft; }

    XvfbServer server{"2560x720"};
    XConnection x{server.display().c_str()};
};

TEST_P(TwoMonitors, TextSitsOnThePrimaryMonitorAndBothAreBlack) {
    ChildProgram saver({"/s"}, {{"DISPLAY", server.display()}});
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(WaitUntil(
        [&] { return (window = x.topLevelWithTitle("Calderin Tavro Main")) || !saver.running(); },
        kFirstPicture));
    ASSERT_TRUE(window) << "no saver window";
    QImage shot;
    WaitUntil(
        [&] {
            shot = x.grab(x.root());
            return (CountDesktopPixels(shot) == 0 && CountLitPixels(shot) > 2000) ||
                   !saver.running();
        },
        kFirstPicture, milliseconds(200));
    SaveScreenshot(shot, std::string("monitors_saver_") + GetParam().name + ".png");

    const auto geometry = x.geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(QRect(geometry->x, geometry->y, geometry->width, geometry->height),
              QRect(0, 0, 2560, 720))
        << "the window covers every monitor";
    EXPECT_EQ(CountDesktopPixels(shot), 0) << "the desktop shows";
    EXPECT_EQ(CountLitPixels(shot.copy(secondary())), 0) << "lit pixels on the other monitor";

    const QRect box = MiddleShare(primary(), 60);
    const QRect lit = LitBounds(shot);
    std::printf("%s: text %dx%d+%d+%d, centre (%d, %d); primary monitor centre (%d, %d)\n",
                GetParam().name, lit.width(), lit.height(), lit.x(), lit.y(), lit.center().x(),
                lit.center().y(), primary().center().x(), primary().center().y());
    // Turned or near, the text may reach past its place, never off the primary monitor.
    EXPECT_TRUE(primary().contains(lit)) << "text off the primary monitor";
    EXPECT_LE(std::abs(lit.center().x() - box.center().x()), box.width() / 8);
    EXPECT_LE(std::abs(lit.center().y() - box.center().y()), box.height() / 8);
    EXPECT_TRUE(saver.running());
}

INSTANTIATE_TEST_SUITE_P(Primary, TwoMonitors,
                         ::testing::Values(Layout{"Left", true}, Layout{"Right", false}),
                         LayoutName);

}  // namespace
}  // namespace tavro::testing
