// Every drawing mode on a 2560 x 1440 screen at the scales desktops use: 100 %, 150 % and
// 200 % asked the X11 way (the server's dots per inch and Xft.dpi), and 200 % asked of Qt alone
// (QT_SCALE_FACTOR). Whatever the scale, each window is exactly as large as the screen or the
// host's window in the X server's pixels, the text sits in its middle, and it is drawn at the
// screen's full resolution.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host_window_support.h"
#include "support/private_x_server.h"

namespace tavro::testing {
namespace {

constexpr milliseconds kFirstPicture{30000};
constexpr int kScreenWidth = 2560;
constexpr int kScreenHeight = 1440;
const QRect kScreen(0, 0, kScreenWidth, kScreenHeight);

struct Scale {
    const char* name;
    int dpi;
    int xftDpi;                  // 0: no Xft.dpi resource
    const char* qtScaleFactor;   // null: QT_SCALE_FACTOR not set
    bool doubled;                // two device pixels to each of Qt's logical pixels
};

const Scale kScales[] = {
    {"Percent100", 96, 0, nullptr, false},
    {"Percent150", 144, 144, nullptr, false},
    {"Percent200", 192, 192, nullptr, true},
    {"QtScaleFactor2", 96, 0, "2", true},
};

std::string ScaleName(const ::testing::TestParamInfo<Scale>& info) { return info.param.name; }

// A picture scaled up from fewer pixels is made of whole blocks: at twice the size, every
// aligned 2 x 2 block is of one colour for one of the four alignments. Drawn at full
// resolution, the edges of the letters cut through many blocks whatever the alignment.
int FewestMixedBlocks(const QImage& image, const QRect& area) {
    const auto lit = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 60;
    };
    int fewest = -1;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            int mixed = 0;
            for (int y = area.top() + dy; y + 1 <= area.bottom(); y += 2) {
                for (int x = area.left() + dx; x + 1 <= area.right(); x += 2) {
                    const int count = lit(x, y) + lit(x + 1, y) + lit(x, y + 1) + lit(x + 1, y + 1);
                    if (count != 0 && count != 4) ++mixed;
                }
            }
            if (fewest < 0 || mixed < fewest) fewest = mixed;
        }
    }
    return fewest;
}

// The show's text centred in `box` (the text control's place), which it may reach past as it
// turns and zooms near.
void ExpectTextCentredIn(const QImage& shot, const QRect& area, const QRect& box) {
    const QImage inside = shot.copy(area);
    const QRect lit = LitBounds(inside).translated(area.topLeft());
    ASSERT_FALSE(lit.isEmpty()) << "nothing drawn";
    std::printf("text %dx%d+%d+%d, centre (%d, %d); expected inside %dx%d+%d+%d, centre (%d, %d)\n",
                lit.width(), lit.height(), lit.x(), lit.y(), lit.center().x(), lit.center().y(),
                box.width(), box.height(), box.x(), box.y(), box.center().x(), box.center().y());
    // The text turns and swings about the middle of its place; its bounds stay near it.
    EXPECT_LE(std::abs(lit.center().x() - box.center().x()), box.width() / 8);
    EXPECT_LE(std::abs(lit.center().y() - box.center().y()), box.height() / 8);
}

class ScaledScreen : public ::testing::TestWithParam<Scale> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ready()) << "Xvfb did not start";
        if (GetParam().xftDpi) {
            ASSERT_TRUE(server.xftDpiSet()) << "xrdb failed";
        }
        ASSERT_TRUE(x.ok());
    }

    std::vector<std::pair<std::string, std::string>> environment() const {
        std::vector<std::pair<std::string, std::string>> variables{{"DISPLAY", server.display()}};
        if (GetParam().qtScaleFactor) variables.emplace_back("QT_SCALE_FACTOR", GetParam().qtScaleFactor);
        return variables;
    }

    // The screen once the program has drawn at least `pixels` lit pixels into `area` and no
    // pixel of the desktop's colour is left there.
    QImage WaitForPicture(ChildProgram& program, const QRect& area, int pixels) {
        QImage shot;
        WaitUntil(
            [&] {
                shot = x.grab(x.root());
                const QImage inside = shot.copy(area);
                return (CountLitPixels(inside) > pixels && CountDesktopPixels(inside) == 0) ||
                       !program.running();
            },
            kFirstPicture, milliseconds(200));
        return shot;
    }

    XvfbServer server{"2560x1440", GetParam().dpi, GetParam().xftDpi};
    XConnection x{server.display().c_str()};
};

TEST_P(ScaledScreen, SaverWindowIsTheScreenAndTheTextSitsInItsMiddleAtFullResolution) {
    x.paintDesktop(kDesktop & 0xffffff);  // any part of the screen left uncovered shows grey
    ChildProgram saver({"/s"}, environment());
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(WaitUntil([&] { return (window = x.topLevelWithTitle("Calderin Tavro Main")) || !saver.running(); },
                          kFirstPicture));
    ASSERT_TRUE(window) << "no saver window";
    const QImage shot = WaitForPicture(saver, kScreen, 5000);
    SaveScreenshot(shot, std::string("scale_saver_") + GetParam().name + ".png");
    const auto geometry = x.geometry(*window);
    ASSERT_TRUE(geometry);
    std::printf("saver window %dx%d+%d+%d\n", geometry->width, geometry->height, geometry->x,
                geometry->y);
    EXPECT_EQ(QRect(geometry->x, geometry->y, geometry->width, geometry->height), kScreen);

    const QRect box = MiddleShare(kScreen, 60);
    ExpectTextCentredIn(shot, kScreen, box);
    EXPECT_EQ(CountDesktopPixels(shot), 0) << "the desktop shows";
    EXPECT_EQ(CountLitPixels(shot) - CountLitPixels(shot.copy(box)), 0)
        << "lit pixels outside the text's place";
    if (GetParam().doubled) {
        EXPECT_GT(FewestMixedBlocks(shot, box), 100) << "the text was scaled up, not drawn crisp";
    }
    EXPECT_TRUE(saver.running());
}

TEST_P(ScaledScreen, PreviewPictureFillsTheHostsWindowExactly) {
    HostWindow host(x, 40, 40, 304, 224);
    ChildProgram preview({"/p", std::to_string(host.id())}, environment());
    const QRect area(40, 40, 304, 224);
    const QImage shot = WaitForPicture(preview, area, 300);
    SaveScreenshot(shot.copy(area), std::string("scale_preview_") + GetParam().name + ".png");
    const auto children = x.children(host.id());
    ASSERT_FALSE(children.empty()) << "no picture inside the host's window";
    const auto picture = x.geometry(children.front());
    ASSERT_TRUE(picture);
    std::printf("preview picture %dx%d+%d+%d\n", picture->width, picture->height, picture->x,
                picture->y);
    EXPECT_EQ(QRect(picture->x, picture->y, picture->width, picture->height), QRect(0, 0, 304, 224));
    const QRect lit = LitBounds(shot);
    EXPECT_TRUE(area.contains(lit)) << "drawn outside the host's window";
    // The title sits in the picture's upper left part, at its fixed place.
    EXPECT_LT(lit.right(), area.left() + 260);
    EXPECT_LT(lit.bottom(), area.top() + 200);
    EXPECT_TRUE(preview.running());
}

struct HostCase {
    const char* name;
    QRect host;
    bool root;  // --root with XSCREENSAVER_WINDOW, else --window-id
};

TEST_P(ScaledScreen, HostedShowFillsTheHostsWindowWithTheTextInItsMiddle) {
    const HostCase cases[] = {
        {"window_id", QRect(100, 100, 1280, 720), false},
        {"root", kScreen, true},
    };
    for (const HostCase& hostCase : cases) {
        SCOPED_TRACE(hostCase.name);
        HostWindow host(x, hostCase.host.x(), hostCase.host.y(), hostCase.host.width(),
                        hostCase.host.height());
        auto variables = environment();
        std::vector<std::string> arguments{"--window-id", Hex(host.id())};
        if (hostCase.root) {
            variables.emplace_back("XSCREENSAVER_WINDOW", Hex(host.id()));
            arguments = {"--root"};
        }
        ChildProgram show(arguments, variables);
        const QImage shot = WaitForPicture(show, hostCase.host, 3000);
        SaveScreenshot(shot, std::string("scale_hosted_") + hostCase.name + "_" + GetParam().name + ".png");
        const auto children = x.children(host.id());
        ASSERT_FALSE(children.empty()) << "nothing inside the host's window";
        const auto canvas = x.geometry(children.front());
        ASSERT_TRUE(canvas);
        std::printf("%s canvas %dx%d+%d+%d\n", hostCase.name, canvas->width, canvas->height,
                    canvas->x, canvas->y);
        EXPECT_EQ(QRect(canvas->x, canvas->y, canvas->width, canvas->height),
                  QRect(QPoint(0, 0), hostCase.host.size()));
        ExpectTextCentredIn(shot, hostCase.host, MiddleShare(hostCase.host, 60));
        if (GetParam().doubled) {
            EXPECT_GT(FewestMixedBlocks(shot, MiddleShare(hostCase.host, 60)), 100)
                << "the text was scaled up, not drawn crisp";
        }
        EXPECT_TRUE(show.running());
    }
}

INSTANTIATE_TEST_SUITE_P(Scale, ScaledScreen, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace tavro::testing
