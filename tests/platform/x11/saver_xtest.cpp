// The full-screen saver as a user meets it: `tavro /s` on a 1280 x 720 X server.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <array>
#include <chrono>
#include <csignal>
#include <map>

#include "saver_process.h"

namespace tavro::xtest {
namespace {

// Starts as "nothing found": a null rectangle and no pixels, which FindText then grows pixel by
// pixel.
struct TextPixels {
    QRect bounds;
    int count = 0;
    // Share of the text pixels whose lit channels make up the most common of the seven colours.
    double commonColourShare = 0;
};

// Lit channels of a pixel as a mask: 1 red, 2 green, 4 blue.
int ChannelMask(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const int top = std::max({r, g, b});
    // A channel counts as lit from half the brightest one upwards, so shading keeps the mask:
    // (120, 110, 10) has a top of 120, 240 and 220 reach it but 20 does not, giving 1 + 2 = 3, the
    // same as (255, 255, 0). Pure black would give 7, which is why FindText drops dark pixels
    // first.
    return (r * 2 >= top ? 1 : 0) | (g * 2 >= top ? 2 : 0) | (b * 2 >= top ? 4 : 0);
}

TextPixels FindText(const QImage& image) {
    TextPixels text;
    std::map<int, int> masks;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Pixels whose brightest channel is below 60 count as background, so faint edges
            // neither widen the bounds nor blur the colour count.
            if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 60) continue;
            // Uniting with the initial null rectangle yields the pixel's own rectangle, so the
            // first hit needs no special case.
            text.bounds = text.bounds.united(QRect(x, y, 1, 1));
            ++text.count;
            ++masks[ChannelMask(pixel)];
        }
    }
    int most = 0;
    for (const auto& [mask, count] : masks) most = std::max(most, count);
    // With no text pixels the share stays 0 instead of dividing by zero.
    text.commonColourShare = text.count ? static_cast<double>(most) / text.count : 0;
    return text;
}

bool IsBlack(const QImage& image) { return FindText(image).count == 0; }

TEST(Saver, DefaultSettingsShowMessageOneCentredInTheMiddleSixtyPercentOnBlack) {
    // The pointer's position lives in the X server and carries over from earlier tests, so it is
    // put at the centre first.
    RunTool("xdotool", {"mousemove", "640", "360"});
    SaverProcess saver;  // no settings file: a first run
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(1000));
    Pause(700);
    const QImage shot = Screenshot("saver_default_settings");
    // Fatal because the rectangle and coordinates below only hold for a 1280x720 image.
    ASSERT_EQ(shot.size(), QSize(1280, 720));
    const TextPixels text = FindText(shot);
    ASSERT_GT(text.count, 500) << "no text on screen";
    // A fifth of each side is left as margin: 1280 / 5 = 256 and 720 / 5 = 144, leaving 768 x 432.
    const QRect middle(256, 144, 768, 432);  // the control: 60 % of each side, centred
    EXPECT_TRUE(middle.contains(text.bounds))
        << "text at " << text.bounds.x() << "," << text.bounds.y() << " size "
        << text.bounds.width() << "x" << text.bounds.height();
    EXPECT_NEAR(text.bounds.center().x(), 640, 80);
    EXPECT_NEAR(text.bounds.center().y(), 360, 80);
    // Compares channel masks rather than exact colours, so lit and shaded parts of the letters
    // count as one colour.
    EXPECT_GT(text.commonColourShare, 0.8) << "one colour, lit and shaded";
    const QRgb corner = shot.pixel(5, 5);
    EXPECT_EQ(qRed(corner) + qGreen(corner) + qBlue(corner), 0) << "black around the text";
    EXPECT_TRUE(saver.running());
}

enum class Input { PointerMove, Key, ShiftAlone, Click, WheelUp, WheelRight };

struct InputCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    Input input;
};

class SaverEndsOnInput : public ::testing::TestWithParam<InputCase> {};

// Runs once per input kind. The initial one-pixel move must be survived in all of them, which
// separates recording the pointer's position from reacting to input.
TEST_P(SaverEndsOnInput, WithinASecondAndStatusZero) {
    RunTool("xdotool", {"mousemove", "640", "360"});
    SaverProcess saver;
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(1000));
    Pause(500);
    // The first movement only records where the pointer is.
    RunTool("xdotool", {"mousemove", "641", "360"});
    Pause(300);
    ASSERT_TRUE(saver.running()) << "the first pointer event must not end the show";
    switch (GetParam().input) {
    case Input::PointerMove:
        // Differs from the recorded (641, 360), so this counts as real movement.
        RunTool("xdotool", {"mousemove", "700", "400"});
        break;
    case Input::Key:
        RunTool("xdotool", {"key", "space"});
        break;
    case Input::ShiftAlone:
        // A modifier pressed alone, with no character produced, must end the show too.
        RunTool("xdotool", {"key", "Shift_L"});
        break;
    case Input::Click:
        RunTool("xdotool", {"click", "1"});
        break;
    // The wheel is X buttons 4 to 7: up, down, left, right.
    case Input::WheelUp:
        RunTool("xdotool", {"click", "4"});
        break;
    case Input::WheelRight:
        RunTool("xdotool", {"click", "7"});
        break;
    }
    // The one-second limit is part of what is tested, not just a guard against hanging.
    ASSERT_TRUE(saver.finishesWithin(1000));
    EXPECT_TRUE(saver.exitedNormally());
    EXPECT_EQ(saver.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Input, SaverEndsOnInput,
                         ::testing::Values(InputCase{"PointerMove", Input::PointerMove},
                                           InputCase{"Key", Input::Key},
                                           InputCase{"ShiftAlone", Input::ShiftAlone},
                                           InputCase{"Click", Input::Click},
                                           InputCase{"WheelUp", Input::WheelUp},
                                           InputCase{"WheelRight", Input::WheelRight}),
                         [](const auto& test) { return std::string(test.param.name); });

// Walks through the pointer rule: (0, 0) counts as no position yet, (10, 10) is recorded, (10, 10)
// again changes nothing, and (11, 10) ends the show.
TEST(Saver, PointerStartingAtTheOriginRecordsItsFirstRealPositionInstead) {
    RunTool("xdotool", {"mousemove", "0", "0"});
    SaverProcess saver;
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(1000));
    Pause(500);
    RunTool("xdotool", {"mousemove", "0", "0"});
    Pause(200);
    RunTool("xdotool", {"mousemove", "10", "10"});
    Pause(400);
    EXPECT_TRUE(saver.running()) << "(0, 0) records nothing, so (10, 10) is the first position";
    RunTool("xdotool", {"mousemove", "10", "10"});
    Pause(300);
    EXPECT_TRUE(saver.running()) << "the recorded position again is no movement";
    // A single pixel on one axis is enough; there is no tolerance around the recorded position.
    RunTool("xdotool", {"mousemove", "11", "10"});
    ASSERT_TRUE(saver.finishesWithin(1000));
    EXPECT_EQ(saver.exitCode(), 0);
}

// Speed=99999 makes the settings load fail. The screen is sampled repeatedly for as long as the
// saver lives, since text shown only briefly would be gone by the time of a single screenshot at
// the end.
TEST(Saver, SettingsThatFailToLoadCloseAtOnceWithNothingDrawn) {
    RunTool("xdotool", {"mousemove", "640", "360"});
    SaverProcess saver("[Orvanel Tavro SS - Settings - Advanced]\nSpeed=99999\n");
    const auto started = std::chrono::steady_clock::now();
    saver.start();
    bool sawText = false;
    // The three-second limit ends the loop if the saver stays open, and the assertion after it
    // then reports that.
    while (saver.running() && std::chrono::steady_clock::now() - started < std::chrono::seconds(3)) {
        if (!IsBlack(Screenshot("saver_failed_settings"))) sawText = true;
        // Besides pacing the loop, this lets QProcess notice the exit: no event loop runs here, so
        // running() would otherwise stay true until the limit.
        saver.finishesWithin(50);
    }
    ASSERT_FALSE(saver.running()) << "the window should close at once";
    EXPECT_EQ(saver.exitCode(), 1) << "the failed load is reported with status 1";
    EXPECT_FALSE(sawText);
}

// The second process must leave by itself with status 0, so finding a running saver is not treated
// as an error, and the first must be undisturbed.
TEST(Saver, ASecondStartWhileOneRunsOpensNothing) {
    RunTool("xdotool", {"mousemove", "640", "360"});
    SaverProcess first;
    first.start();
    ASSERT_TRUE(SaverWindowAppears(1000));
    SaverProcess second;
    second.start();
    ASSERT_TRUE(second.finishesWithin(3000));
    EXPECT_EQ(second.exitCode(), 0);
    const QString windows =
        ToolOutput("xdotool", {"search", "--name", "^Calderin Tavro Main$"}).trimmed();
    // xdotool prints one window id per line, so the number of lines is the number of saver
    // windows.
    EXPECT_EQ(windows.split('\n').size(), 1) << windows.toStdString();
    EXPECT_TRUE(first.running());
}

// The parameter is the signal number passed to ::kill.
class SaverEndsOnSignal : public ::testing::TestWithParam<int> {};

TEST_P(SaverEndsOnSignal, PromptlyAndCleanly) {
    RunTool("xdotool", {"mousemove", "640", "360"});
    SaverProcess saver;
    saver.start();
    ASSERT_TRUE(SaverWindowAppears(1000));
    Pause(300);
    ::kill(static_cast<pid_t>(saver.pid()), GetParam());
    // Must end within 1.5 seconds without any input, so the signal alone has to stop the show.
    ASSERT_TRUE(saver.finishesWithin(1500));
    // Ended by the signal itself, which QProcess counts as a crash.
    EXPECT_FALSE(saver.exitedNormally());
}

INSTANTIATE_TEST_SUITE_P(Signal, SaverEndsOnSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& test) {
                             // Names the tests by signal rather than by index; a further signal in
                             // the list would need its own name here, as anything but SIGTERM
                             // becomes SIGINT.
                             return std::string(test.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
}  // namespace tavro::xtest
