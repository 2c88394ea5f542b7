// The lowered resolution of "Auto Res" on a desktop of two real outputs side by side (Xorg's
// dummy driver), with the primary one on the left and on the right: only the primary output
// changes mode, the other keeps its picture and place, the text sits on the lowered monitor,
// and afterwards every output is exactly as it was.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "host_window_support.h"
#include "saver_process.h"
#include "support/private_x_server.h"

namespace tavro::testing {
namespace {

constexpr milliseconds kStartUp{30000};

struct Layout {
    const char* name;
    const char* primary;
    const char* other;
    int primaryX;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

std::string LayoutName(const ::testing::TestParamInfo<Layout>& info) { return info.param.name; }

// RandR's full account of the screen, without the times of the last changes.
QString RandrState(const QString& display) {
    QString state = xtest::ToolOutput("xrandr", {"--verbose"}, display) +
                    xtest::ToolOutput("xrandr", {"--listmonitors"}, display);
    state.remove(QRegularExpression("[^\\n]*[Tt]imestamp[^\\n]*\\n"));
    return state;
}

// "WxH+X+Y" of an output that shows a picture, or empty.
QString OutputGeometry(const QString& display, const QString& output) {
    const QRegularExpression line("^" + output + " connected (?:primary )?(\\d+x\\d+\\+\\d+\\+\\d+)",
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(xtest::ToolOutput("xrandr", {"--query"}, display));
    return match.hasMatch() ? match.captured(1) : QString();
}

class TwoOutputs : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        if (!XorgDummyServer::available()) GTEST_SKIP() << "no Xorg dummy driver";
        server = std::make_unique<XorgDummyServer>();
        ASSERT_TRUE(server->ready()) << "Xorg did not start";
        display = QString::fromStdString(server->display());
        const Layout& layout = GetParam();
        ASSERT_EQ(xtest::RunTool("xrandr", {"--addmode", "DUMMY1", "1280x720"}, display), 0);
        ASSERT_EQ(xtest::RunTool("xrandr", {"--output", "DUMMY0", "--mode", "1280x720", "--pos", "0x0",
                                            "--output", "DUMMY1", "--mode", "1280x720", "--pos", "1280x0",
                                            "--output", layout.primary, "--primary"},
                                 display),
                  0);
        ASSERT_EQ(OutputGeometry(display, layout.primary),
                  QString("1280x720+%1+0").arg(layout.primaryX));
    }

    std::unique_ptr<XorgDummyServer> server;
    QString display;
};

TEST_P(TwoOutputs, LoweringChangesThePrimaryOutputAloneAndPutsEverythingBack) {
    const Layout& layout = GetParam();
    const QString before = RandrState(display);
    const QString otherBefore = OutputGeometry(display, layout.other);
    XConnection x(server->display().c_str());
    ASSERT_TRUE(x.ok());

    xtest::SaverProcess saver("[Orvanel Tavro SS - Settings - Advanced]\nAuto%20Res=1\n", display);
    saver.start();
    ASSERT_TRUE(xtest::SaverWindowAppears(static_cast<int>(kStartUp.count()), display));
    const QString lowered = QString("800x600+%1+0").arg(layout.primaryX);
    ASSERT_TRUE(WaitUntil([&] { return OutputGeometry(display, layout.primary) == lowered; },
                          milliseconds(5000)))
        << "primary output: " << OutputGeometry(display, layout.primary).toStdString();
    EXPECT_EQ(OutputGeometry(display, layout.other).toStdString(), otherBefore.toStdString())
        << "the other output changed";
    EXPECT_EQ(xtest::RootSize(display), QSize(2560, 720)) << "the screen changed its size";

    const QRect monitor(layout.primaryX, 0, 800, 600);
    QImage shot;
    WaitUntil(
        [&] {
            shot = x.grab(x.root());
            return CountLitPixels(shot.copy(monitor)) > 1000 || !saver.running();
        },
        kStartUp, milliseconds(200));
    SaveScreenshot(shot, std::string("two_outputs_lowered_") + layout.name + ".png");
    const QRect lit = LitBounds(shot);
    std::printf("%s: text %dx%d+%d+%d, centre (%d, %d); lowered monitor centre (%d, %d)\n",
                layout.name, lit.width(), lit.height(), lit.x(), lit.y(), lit.center().x(),
                lit.center().y(), monitor.center().x(), monitor.center().y());
    const int w = 800 * 60 / 100;
    const int h = 600 * 60 / 100;
    const QRect box(monitor.x() + (800 - w) / 2, (600 - h) / 2, w, h);
    // Turned or near, the text may reach past its place, never off its monitor.
    EXPECT_TRUE(monitor.contains(lit)) << "text off the lowered monitor";
    EXPECT_LE(std::abs(lit.center().x() - box.center().x()), box.width() / 8);
    EXPECT_LE(std::abs(lit.center().y() - box.center().y()), box.height() / 8);

    xtest::RunTool("xdotool", {"key", "space"}, display);
    ASSERT_TRUE(saver.finishesWithin(5000));
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_EQ(RandrState(display).toStdString(), before.toStdString()) << "not put back exactly";
}

INSTANTIATE_TEST_SUITE_P(Primary, TwoOutputs,
                         ::testing::Values(Layout{"Left", "DUMMY0", "DUMMY1", 0},
                                           Layout{"Right", "DUMMY1", "DUMMY0", 1280}),
                         LayoutName);

}  // namespace
}  // namespace tavro::testing
