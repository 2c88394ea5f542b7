// The show's settings given on the hosted show's command line, as XScreenSaver passes them,
// looked at in what the real program draws.

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host_window_support.h"

namespace tavro::testing {
namespace {

constexpr milliseconds kFirstPicture{20000};
constexpr int kWidth = 640;
constexpr int kHeight = 400;

// A stored size of 90 %, so that a run without --size shows the stored setting is used.
void StoredSizeNinety(const std::string& configHome) {
    QSettings file(QString::fromStdString(configHome + "/tavro/tavro.ini"), QSettings::IniFormat);
    file.setValue("Orvanel Tavro SS - Settings - Advanced/Viewport", "4");
    file.sync();
}

std::vector<std::string> InWindow(xcb_window_t window, std::vector<std::string> options) {
    options.insert(options.begin(), {"--window-id", std::to_string(window)});
    return options;
}

class HostedShowOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.ok()) << "no X server"; }

    // The text control's window: the one window inside ours, inside the host's. It covers the
    // host's window, so that text turned or zoomed past its share is not cut.
    std::optional<XConnection::Geometry> textArea(const HostWindow& host) {
        const auto ours = x.children(host.id());
        if (ours.empty()) return std::nullopt;
        const auto inside = x.children(ours.front());
        if (inside.empty()) return std::nullopt;
        return x.geometry(inside.front());
    }

    // Pictures of the running show, `count` of them `gap` apart.
    std::vector<QImage> frames(const HostWindow& host, int count, milliseconds gap) {
        std::vector<QImage> shots;
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(gap);
            shots.push_back(x.grab(host.id()));
        }
        return shots;
    }

    XConnection x;
};

TEST_F(HostedShowOptionsTest, SizeGivesTheTextItsShareOfTheWindowOverTheStoredSize) {
    struct Case {
        std::vector<std::string> options;
        int expectedWidth;
    };
    const Case cases[] = {
        {{"--size", "50"}, kWidth * 50 / 100},
        {{"-size", "70%"}, kWidth * 70 / 100},
        {{}, kWidth * 90 / 100},  // nothing given: the stored 90 %
    };
    std::vector<int> widest;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "stored" : c.options.back());
        HostWindow host(x, 0, 0, kWidth, kHeight);
        ChildProgram program(InWindow(host.id(), c.options), {}, StoredSizeNinety);
        ASSERT_GT(CountLitPixels(WaitForText(x, host, program, kFirstPicture)), 200);
        const auto area = textArea(host);
        ASSERT_TRUE(area);
        EXPECT_EQ(QRect(area->x, area->y, area->width, area->height), QRect(0, 0, kWidth, kHeight));
        // The share is the text's measure: over a few frames its widest reach grows with it,
        // and it turns and swings about the window's middle.
        int reach = 0;
        for (const QImage& shot : frames(host, 8, milliseconds(150))) {
            const QRect lit = LitBounds(shot);
            if (lit.isEmpty()) continue;
            reach = std::max(reach, lit.width());
            EXPECT_LE(std::abs(lit.center().x() - kWidth / 2), c.expectedWidth / 6);
            EXPECT_LE(std::abs(lit.center().y() - kHeight / 2), kHeight * c.expectedWidth / kWidth / 6);
        }
        std::printf("share %d px: widest text %d px\n", c.expectedWidth, reach);
        widest.push_back(reach);
    }
    EXPECT_LT(widest[0], widest[2]) << "a share of 50 % shows the text as wide as one of 90 %";
}

// Lit pixels of the pictures, and how many of them lie outside the hue of `channel` (0 red,
// 1 green, 2 blue), shaded or not.
struct HueCount {
    int lit = 0;
    int offHue = 0;
};

HueCount CountHue(const std::vector<QImage>& shots, int channel) {
    HueCount count;
    for (const QImage& shot : shots) {
        for (int yy = 0; yy < shot.height(); ++yy) {
            for (int xx = 0; xx < shot.width(); ++xx) {
                const QRgb pixel = shot.pixel(xx, yy);
                const int rgb[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
                if (rgb[0] + rgb[1] + rgb[2] <= 60) continue;
                ++count.lit;
                const int main = rgb[channel];
                const int other1 = rgb[(channel + 1) % 3], other2 = rgb[(channel + 2) % 3];
                if (main < 40 || other1 > main / 3 + 8 || other2 > main / 3 + 8) ++count.offHue;
            }
        }
    }
    return count;
}

// Green alone: every lit pixel, shaded or not, is a green one.
TEST_F(HostedShowOptionsTest, OneColourLightsEveryPixelInThatHue) {
    HostWindow host(x, 0, 0, kWidth, kHeight);
    ChildProgram program(InWindow(host.id(), {"--no-blue", "--no-red", "--no-yellow", "--no-cyan",
                                               "--no-magenta", "--green", "--colour-interval",
                                               "5", "--message-interval", "5"}));
    ASSERT_GT(CountLitPixels(WaitForText(x, host, program, kFirstPicture)), 200);
    const auto shots = frames(host, 8, milliseconds(250));
    SaveScreenshot(shots.back(), "hosted_show_green_only.png");
    const HueCount count = CountHue(shots, 1);
    ASSERT_GT(count.lit, 2000);
    EXPECT_EQ(count.offHue, 0) << "of " << count.lit << " lit pixels";
}

// Green stored alone, and XScreenSaver's panel showing Red alone ticked (the others unticked,
// White at its default): the line it writes runs red. Over the stored Green the same options
// would leave no colour at all, and the text blue.
TEST_F(HostedShowOptionsTest, UnderDefaultsWhatThePanelShowsRunsWhateverIsStored) {
    HostWindow host(x, 0, 0, kWidth, kHeight);
    const auto storedGreenAlone = [](const std::string& configHome) {
        QSettings file(QString::fromStdString(configHome + "/tavro/tavro.ini"), QSettings::IniFormat);
        for (const char* colour : {"Blue", "Red", "White", "Yellow", "Cyan", "Magenta"})
            file.setValue(QString("Orvanel Tavro SS - Settings - General/") + colour, "0");
        file.setValue("Orvanel Tavro SS - Settings - General/Green", "1");
        file.sync();
    };
    ChildProgram program(InWindow(host.id(), {"--defaults", "--no-blue", "--no-green",
                                               "--no-yellow", "--no-cyan", "--no-magenta"}),
                         {}, storedGreenAlone);
    ASSERT_GT(CountLitPixels(WaitForText(x, host, program, kFirstPicture)), 200);
    const auto shots = frames(host, 4, milliseconds(250));
    SaveScreenshot(shots.back(), "hosted_show_panel_red_over_stored_green.png");
    const HueCount count = CountHue(shots, 0);
    ASSERT_GT(count.lit, 1000);
    EXPECT_EQ(count.offHue, 0) << "of " << count.lit << " lit pixels";
}

// White pixels in the bottom left corner, where "Show frame rate" draws: the text itself is lit
// in a colour, never pure white unless White is enabled, which it is not by default.
int WhiteInCorner(const QImage& shot) {
    int white = 0;
    for (int yy = shot.height() * 3 / 4; yy < shot.height(); ++yy) {
        for (int xx = 0; xx < shot.width() / 3; ++xx) {
            const QRgb pixel = shot.pixel(xx, yy);
            if (qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255) ++white;
        }
    }
    return white;
}

// -fps (XScreenSaver's "Show frame rate") draws the frames per second in the bottom left corner
// while the show runs; without it nothing is drawn there.
TEST_F(HostedShowOptionsTest, FpsDrawsTheFrameRateInTheBottomLeftCorner) {
    for (const bool fps : {true, false}) {
        SCOPED_TRACE(fps ? "-fps" : "without -fps");
        HostWindow host(x, 0, 0, kWidth, kHeight);
        ChildProgram program(InWindow(host.id(), fps ? std::vector<std::string>{"-fps"}
                                                     : std::vector<std::string>{}));
        ASSERT_GT(CountLitPixels(WaitForText(x, host, program, kFirstPicture)), 200);
        int white = 0;
        // The first figure comes after the first second of frames.
        for (const QImage& shot : frames(host, 10, milliseconds(300))) {
            white = std::max(white, WhiteInCorner(shot));
            if (fps && white > 0) SaveScreenshot(shot, "hosted_show_fps.png");
        }
        if (fps) {
            EXPECT_GT(white, 40) << "no frame rate in the corner";
        } else {
            EXPECT_EQ(white, 0);
        }
    }
}

// How elongated the lit shape is: the ratio of the long to the short axis of its spread. A turn
// in the plane of the screen and a change of size keep it; a turn about X or Y squeezes the
// letters along one axis and changes it.
double Elongation(const QImage& image) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) <= 60) continue;
            n += 1;
            sx += x;
            sy += y;
            sxx += double(x) * x;
            syy += double(y) * y;
            sxy += double(x) * y;
        }
    }
    if (n < 200) return 0;
    const double cxx = sxx / n - (sx / n) * (sx / n);
    const double cyy = syy / n - (sy / n) * (sy / n);
    const double cxy = sxy / n - (sx / n) * (sy / n);
    const double mean = (cxx + cyy) / 2;
    const double spread = std::sqrt((cxx - cyy) * (cxx - cyy) / 4 + cxy * cxy);
    return std::sqrt((mean + spread) / std::max(mean - spread, 1e-9));
}

std::pair<double, double> ElongationRange(const std::vector<QImage>& shots) {
    double low = 1e9, high = 0;
    for (const QImage& shot : shots) {
        const double e = Elongation(shot);
        if (e == 0) continue;
        low = std::min(low, e);
        high = std::max(high, e);
    }
    return {low, high};
}

TEST_F(HostedShowOptionsTest, TheZAxisEffectAloneNeverForeshortensTheLetters) {
    std::pair<double, double> zOnly, xOnly;
    for (const char* effect : {"z", "x"}) {
        SCOPED_TRACE(effect);
        HostWindow host(x, 0, 0, kWidth, kHeight);
        ChildProgram program(InWindow(host.id(), {"--effect", effect, "--size", "50",
                                                   "--speed", "6", "--message-interval", "1800"}));
        ASSERT_GT(CountLitPixels(WaitForText(x, host, program, kFirstPicture)), 200);
        const auto shots = frames(host, 24, milliseconds(120));
        SaveScreenshot(shots.back(), std::string("hosted_show_effect_") + effect + ".png");
        (std::string(effect) == "z" ? zOnly : xOnly) = ElongationRange(shots);
        std::printf("effect %s: elongation %.2f to %.2f\n", effect, ElongationRange(shots).first,
                    ElongationRange(shots).second);
    }
    // "Orvanel" is about four times as wide as it is high, whichever way it turns in the plane.
    EXPECT_GT(zOnly.first, 2.0);
    EXPECT_LT(zOnly.second / zOnly.first, 1.15) << zOnly.first << " to " << zOnly.second;
    EXPECT_GT(xOnly.second / xOnly.first, 1.5) << "the X turn showed no foreshortening either: "
                                               << xOnly.first << " to " << xOnly.second;
}

// The user's own words in four scripts, each from the fonts on the machine: drawn, in the
// window, with the show going on.
TEST_F(HostedShowOptionsTest, OwnTextInLatinGreekCyrillicAndChinese) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"latin", "Grüß Gott\\nÇa va"},
        {"greek", "Καλημέρα\\nκόσμε"},
        {"cyrillic", "Привет\nмир"},
        {"cjk", "你好\\n世界"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostWindow host(x, 0, 0, kWidth, kHeight);
        ChildProgram program(InWindow(host.id(), {"--text", c.text, "--effect", "z", "--size", "90"}));
        const QImage shot = WaitForText(x, host, program, kFirstPicture);
        ASSERT_GT(CountLitPixels(shot), 200) << "nothing drawn";
        std::this_thread::sleep_for(milliseconds(600));
        SaveScreenshot(x.grab(host.id()), std::string("hosted_show_text_") + c.name + ".png");
        EXPECT_TRUE(program.running());
        program.signal(SIGTERM);
        EXPECT_TRUE(program.waitForExit(milliseconds(2000)));
        EXPECT_EQ(program.exitCode(), 128 + SIGTERM);
    }
}

}  // namespace
}  // namespace tavro::testing
