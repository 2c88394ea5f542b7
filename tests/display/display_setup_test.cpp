/*
 * Runs the engine's display set-up through EngineRig and checks the writes that reached the
 * recorded control, the engine's state and the timers. Stored settings and fakes are changed
 * before setUpDisplay, because that call copies the stored settings and hands the load's result to
 * the engine. Expected sizes come from the rig's screen of 1280 x 720 pixels at 15 twips each,
 * which is 19200 x 10800 twips. A failure anywhere shows as setupFailed in the shared state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_rig.h"

namespace tavro::testing {
namespace {

using ::testing::ElementsAre;

TEST(DisplaySetUp, DefaultSettingsConfigureControlInOrder) {
    EngineRig rig;
    rig.state.setupFailed = true;  // cleared by a successful load
    rig.setUpDisplay();

    ASSERT_FALSE(rig.state.setupFailed);
    EXPECT_EQ(rig.loads, 1);
    // The sequence is part of the check: text and colour first, then the placement, and Visible
    // last, so every other property is set before the control is shown.
    EXPECT_THAT(rig.control.trace(),
                ElementsAre("w:Text", "w:TextColor", "w:Height", "w:Width", "w:Left", "w:Top", "w:BackgroundColor",
                            "w:AutoMotion", "w:ZOrder", "w:Visible"));
    // 1280 x 720 pixels at 15 twips per pixel, 60% of it, centred.
    EXPECT_EQ(rig.control.text(), "Orvanel");
    // Blue sits in the high byte of these colour values, so 0xFF0000 is blue and 0x0000FF is red.
    EXPECT_EQ(rig.control.integer(property::TextColor), 0xFF0000);
    EXPECT_EQ(rig.control.integer(property::Height), 6480);
    EXPECT_EQ(rig.control.integer(property::Width), 11520);
    // Centring halves the free space: (19200 - 11520) / 2 = 3840 across and (10800 - 6480) / 2 =
    // 2160 down.
    EXPECT_EQ(rig.control.integer(property::Left), 3840);
    EXPECT_EQ(rig.control.integer(property::Top), 2160);
    EXPECT_EQ(rig.control.integer(property::BackgroundColor), 0);
    EXPECT_EQ(rig.control.value(property::AutoMotion), PropertyValue{false});
    EXPECT_EQ(rig.control.integer(property::ZOrder), 1);
    EXPECT_EQ(rig.control.value(property::Visible), PropertyValue{true});

    const DisplayState& s = rig.state;
    EXPECT_EQ(s.messageCount, 20);
    // Message 0 is already on the control, so the index stands at the next one to show.
    EXPECT_EQ(s.messageIndex, 1);
    EXPECT_EQ(s.messageText, "Orvanel");
    EXPECT_TRUE(s.randomColour);
    EXPECT_EQ(s.colourIndex, 1);
    EXPECT_FALSE(s.firstColourPending);
    EXPECT_EQ(s.baseDelayMs, 1);
    EXPECT_EQ(s.frameDelayMs, 1);
    EXPECT_DOUBLE_EQ(s.zoomStep, -0.3);
    EXPECT_DOUBLE_EQ(s.zoomOutStep, -0.3);
    EXPECT_DOUBLE_EQ(s.rotationStep, 5.1);
    EXPECT_TRUE(s.rotateX && s.rotateY && s.rotateZ);
    EXPECT_EQ(s.zoomMin, -10);
    EXPECT_EQ(s.zoomMax, -1);
    EXPECT_FLOAT_EQ(s.sizeFraction, 0.6f);
    EXPECT_FALSE(s.resolutionChanged);
    EXPECT_TRUE(rig.resolution.changes.empty());

    // Equal intervals: the colour follows the message and its own timer stays off.
    EXPECT_TRUE(s.colourWithMessage);
    EXPECT_FALSE(rig.tmrColor.enabled());
    EXPECT_TRUE(rig.tmrText.enabled());
    // A 30-second interval is polled every 30 / 10 + 1 = 4 seconds.
    EXPECT_EQ(rig.tmrText.intervalMs(), 4000);
    // The interval is measured from the fake clock, which the rig starts at 5000 ms.
    EXPECT_EQ(s.textStartMs, 5000u);
    EXPECT_TRUE(rig.trmReduce.enabled());
    EXPECT_EQ(rig.trmReduce.intervalMs(), 60000);
}

// The rig still copies the stored settings and only reports false, so it is the load's result, not
// a missing value, that has to stop the engine.
TEST(DisplaySetUp, FailedSettingsLoadStopsBeforeTouchingAnything) {
    EngineRig rig;
    rig.loadSucceeds = false;
    rig.setUpDisplay();
    EXPECT_TRUE(rig.state.setupFailed);
    EXPECT_EQ(rig.state.messageCount, 20);
    EXPECT_TRUE(rig.control.accesses().empty());
    EXPECT_FALSE(rig.tmrText.enabled() || rig.tmrColor.enabled() || rig.trmReduce.enabled());
}

TEST(DisplaySetUp, FirstColourFollowsTheEnabledColours) {
    struct Case {
        const char* name;
        // Position picks the colour: 0 is blue, 1 green, 2 red, 3 white and 6 magenta. Only a flag
        // of exactly 1 enables its colour.
        std::array<std::int16_t, 7> flags;
        // Random draws for the choice of the first colour. No draw is due when at most one colour
        // is enabled, or when blue is among several, since blue then comes first.
        std::vector<double> draws;
        std::int32_t colour;
        bool random;
    };
    const Case cases[] = {
        {"green only", {0, 1, 0, 0, 0, 0, 0}, {}, 0x00FF00, false},
        {"magenta only", {0, 0, 0, 0, 0, 0, 1}, {}, 0xFF00FF, false},
        {"none enabled shows blue", {0, 0, 0, 0, 0, 0, 0}, {}, 0xFF0000, false},
        {"flags of 2 and -1 do not count", {2, -1, 0, 1, 0, 0, 0}, {}, 0xFFFFFF, false},
        {"blue and red start blue", {1, 0, 1, 0, 0, 0, 0}, {}, 0xFF0000, true},
        {"all seven start blue", {1, 1, 1, 1, 1, 1, 1}, {}, 0xFF0000, true},
        {"green and red draw", {0, 1, 1, 0, 0, 0, 0}, {ScriptedRandom::forColour(3)}, 0x0000FF, true},
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.stored = WithColours(SaverDefaults(), c.flags);
        rig.stored.colourIntervalSeconds = 60;  // differs from the text interval
        rig.random = ScriptedRandom(c.draws);
        rig.setUpDisplay();
        ASSERT_FALSE(rig.state.setupFailed) << c.name;
        EXPECT_EQ(rig.control.integer(property::TextColor), c.colour) << c.name;
        EXPECT_EQ(rig.state.textColour, c.colour) << c.name;
        EXPECT_EQ(rig.state.randomColour, c.random) << c.name;
        // A single colour has nothing to change to, so the colour timer runs only when colours are
        // chosen at random.
        EXPECT_EQ(rig.tmrColor.enabled(), c.random) << c.name;
        EXPECT_FALSE(rig.state.colourWithMessage) << c.name;
        // A draw left over would mean that the colour was picked without asking the random source.
        EXPECT_EQ(rig.random.drawsLeft(), 0u) << c.name;
    }
}

// The poll period is a tenth of the interval in whole seconds plus one, at most a minute: 300 s
// gives 30 + 1 = 31 s, while 600 s gives 61 and is cut to 60.
TEST(DisplaySetUp, TimerPeriodsFollowTheIntervals) {
    struct Case {
        std::int32_t seconds;
        int periodMs;
    };
    for (const Case c : {Case{1800, 60000}, Case{600, 60000}, Case{300, 31000}, Case{60, 7000}, Case{5, 1000}}) {
        EngineRig rig;
        rig.stored.textIntervalSeconds = c.seconds;
        // The two intervals have to differ, because equal ones make the colour follow the message
        // and leave its timer off.
        rig.stored.colourIntervalSeconds = c.seconds == 5 ? 60 : 5;
        rig.clock.set(123456);
        rig.setUpDisplay();
        EXPECT_EQ(rig.tmrText.intervalMs(), c.periodMs) << c.seconds;
        EXPECT_TRUE(rig.tmrText.enabled());
        EXPECT_TRUE(rig.tmrColor.enabled());
        EXPECT_EQ(rig.tmrColor.intervalMs(), c.seconds == 5 ? 7000 : 1000) << c.seconds;
        EXPECT_EQ(rig.state.textStartMs, 123456u);
        EXPECT_EQ(rig.state.colourStartMs, 123456u);
        EXPECT_FALSE(rig.state.colourWithMessage);
    }
}

TEST(DisplaySetUp, SlowDownTimerOnlyForAWindow) {
    EngineRig rig;
    rig.stored.reduceWindow = 0;
    rig.setUpDisplay();
    EXPECT_FALSE(rig.trmReduce.enabled());
}

// Out-of-range codes act like the default settings: speed 9 (1 ms), effect 7 (zoom -10 to -1) and
// viewport 1 (60%, so 11520 of 19200 twips).
TEST(DisplaySetUp, SpeedSetsTheFrameDelayAndBadCodesGetDefaults) {
    EngineRig rig;
    rig.stored.speed = 0;      // a stored "abc"
    rig.stored.effect = 12;
    rig.stored.viewport = -1;
    rig.setUpDisplay();
    ASSERT_FALSE(rig.state.setupFailed);
    EXPECT_EQ(rig.state.frameDelayMs, 1);
    EXPECT_EQ(rig.state.zoomMin, -10);
    EXPECT_EQ(rig.state.zoomMax, -1);
    EXPECT_GT(rig.control.integer(property::Width), 0);
    EXPECT_EQ(rig.control.integer(property::Width), 11520);

    EngineRig slow;
    slow.stored.speed = 1;
    slow.stored.viewport = 4;
    slow.setUpDisplay();
    EXPECT_EQ(slow.state.frameDelayMs, 1000);
    EXPECT_EQ(slow.state.baseDelayMs, 1000);
    EXPECT_EQ(slow.control.integer(property::Height), 9720);  // 90% of 10800
}

// The products must come out whole although the shares are floats. 0.7f lies slightly below 0.7,
// so 10800 times it, cut to an integer in double precision, would be 7559 and not 7560.
TEST(DisplaySetUp, ViewportGivesAnExactShareOfTheScreen) {
    const std::int32_t heights[] = {5400, 6480, 7560, 8640, 9720};  // of 10800 twips
    const std::int32_t widths[] = {9600, 11520, 13440, 15360, 17280};  // of 19200 twips
    for (std::int16_t viewport = 0; viewport <= 4; ++viewport) {
        EngineRig rig;
        rig.stored.viewport = viewport;
        rig.setUpDisplay();
        EXPECT_EQ(rig.control.integer(property::Height), heights[viewport]) << viewport;
        EXPECT_EQ(rig.control.integer(property::Width), widths[viewport]) << viewport;
        EXPECT_EQ(rig.control.integer(property::Top), (10800 - heights[viewport]) / 2) << viewport;
        EXPECT_EQ(rig.control.integer(property::Left), (19200 - widths[viewport]) / 2) << viewport;
    }
}

// Width alone decides. With code 1, 800 x 1200 stays as it is although it is taller than 600, and
// with code 2, 641 x 400 changes although it is lower than 480. Codes 0 and 3 ask for no change.
TEST(DisplaySetUp, LowersTheResolutionOnlyForAWiderScreen) {
    struct Case {
        std::int16_t autoRes;
        std::int32_t width, height;
        bool change;
    };
    const Case cases[] = {
        {1, 1280, 720, true}, {1, 801, 600, true},  {1, 800, 1200, false}, {2, 641, 400, true},
        {2, 640, 480, false}, {2, 1920, 1080, true}, {0, 1920, 1080, false}, {3, 1920, 1080, false},
    };
    for (const Case& c : cases) {
        EngineRig rig;
        rig.stored.autoRes = c.autoRes;
        rig.resolution.width = c.width;
        rig.resolution.height = c.height;
        rig.setUpDisplay();
        ASSERT_FALSE(rig.state.setupFailed);
        EXPECT_EQ(rig.state.resolutionChanged, c.change) << c.autoRes << " " << c.width;
        // The current size is saved for both active codes, even when the screen is already narrow
        // enough to stay.
        if (c.autoRes == 1 || c.autoRes == 2) {
            EXPECT_EQ(rig.state.savedWidth, c.width);
            EXPECT_EQ(rig.state.savedHeight, c.height);
        }
        if (!c.change) {
            EXPECT_TRUE(rig.resolution.changes.empty());
            continue;
        }
        const auto target = c.autoRes == 1 ? std::pair{800, 600} : std::pair{640, 480};
        EXPECT_THAT(rig.resolution.changes, ElementsAre(target));
        // The placement measures the screen after the change.
        EXPECT_EQ(rig.control.integer(property::Width), target.first * 15 * 6 / 10);
        // For 800 x 600 the control becomes 7200 x 5400 twips; sizes taken before the change would
        // still be 11520 x 6480.
        EXPECT_EQ(rig.control.integer(property::Height), target.second * 15 * 6 / 10);
    }
}

TEST(DisplaySetUp, FailingResolutionChangerFailsSetUpBeforePlacement) {
    // One pass fails the reading of the current size, the other lets that succeed and fails the
    // change itself. The rig's 1280 pixels exceed 800, so the change is really attempted.
    for (bool failReads : {true, false}) {
        EngineRig rig;
        rig.stored.autoRes = 1;
        rig.resolution.failReads = failReads;
        rig.resolution.failChanges = !failReads;
        rig.setUpDisplay();
        EXPECT_TRUE(rig.state.setupFailed);
        EXPECT_FALSE(rig.state.resolutionChanged);
        // No read of the screen metrics shows that the placement was never reached.
        EXPECT_EQ(rig.screen.reads, 0);
        EXPECT_FALSE(rig.tmrText.enabled());
    }
}

// The ten positions match the ten writes of a default set-up. The failed access is itself
// recorded, so a log exactly as long as its position proves that nothing followed it.
TEST(DisplaySetUp, AnyControlFailureEndsSetUpAtOnce) {
    for (std::size_t failing = 1; failing <= 10; ++failing) {
        EngineRig rig;
        rig.control.failAtAccess(failing);
        rig.setUpDisplay();
        EXPECT_TRUE(rig.state.setupFailed) << "access " << failing;
        EXPECT_EQ(rig.control.accesses().size(), failing) << "access " << failing;
        EXPECT_FALSE(rig.control.accesses().back().succeeded);
        EXPECT_FALSE(rig.tmrText.enabled()) << "access " << failing;
        EXPECT_FALSE(rig.tmrColor.enabled()) << "access " << failing;
    }
}

// Calls the placement without set-up, so the size share has to be put into the state by hand.
// Visible is the last write, which is why size and position are already in place when it fails:
// 19200 x 0.5 = 9600, and (19200 - 9600) / 2 = 4800.
TEST(DisplaySetUp, PlaceTextControlAloneReportsFailure) {
    EngineRig rig;
    rig.state.sizeFraction = 0.5f;
    rig.control.failProperty(property::Visible);
    rig.engine.PlaceTextControl();
    EXPECT_TRUE(rig.state.setupFailed);
    EXPECT_EQ(rig.control.integer(property::Width), 9600);
    EXPECT_EQ(rig.control.integer(property::Left), 4800);
}

}  // namespace
}  // namespace tavro::testing
