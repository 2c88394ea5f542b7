/*
 * Checks the pure functions that turn stored setting codes and intervals into delays, motion,
 * screen shares, resolutions and timer periods. They need no rig, since each result depends on the
 * argument alone. Besides the valid codes, the tests pass values just outside each table and
 * extreme integers, because settings can be edited by hand.
 */
#include <gtest/gtest.h>

#include "display/display_tables.h"

namespace tavro {
namespace {

TEST(DisplayTables, SpeedStepsGiveTheirFrameDelays) {
    // Speeds count from 1, so speed n is found at index n - 1; a higher speed means a shorter
    // delay.
    const std::int16_t delays[] = {1000, 700, 400, 200, 150, 100, 50, 25, 1};
    for (std::int16_t speed = 1; speed <= 9; ++speed) EXPECT_EQ(BaseDelayForSpeed(speed), delays[speed - 1]);
}

TEST(DisplayTables, CodesOutsideTheTablesGetTheSettingsDefault) {
    // 0 is what a stored "abc" reads as.
    for (std::int16_t speed : {0, -1, 10, 32767}) EXPECT_EQ(BaseDelayForSpeed(speed), 1) << speed;
    // Valid effects run from 0 to 8, so -1 and 9 are the nearest codes outside. The expected
    // motion is that of effect 7.
    for (std::int16_t effect : {-1, 9, 12}) {
        const EffectMotion m = MotionForEffect(effect);
        EXPECT_TRUE(m.rotateX && m.rotateY && m.rotateZ) << effect;
        EXPECT_EQ(m.zoomMin, -10) << effect;
        EXPECT_EQ(m.zoomMax, -1) << effect;
    }
    for (std::int16_t viewport : {-1, 5, 100}) EXPECT_FLOAT_EQ(SizeFractionForViewport(viewport), 0.6f);
}

TEST(DisplayTables, EffectsChooseAxesAndZoomRange) {
    struct Case {
        std::int16_t effect;
        bool x, y, z;
        double min, max;
    };
    // Effects 0 to 6 differ only in their axes and share the range -8 to -4. Effects 7 and 8 turn
    // about all three axes and differ from 6 only in their wider zoom.
    const Case cases[] = {
        {0, true, false, false, -8, -4}, {1, false, true, false, -8, -4}, {2, false, false, true, -8, -4},
        {3, true, true, false, -8, -4},  {4, true, false, true, -8, -4},  {5, false, true, true, -8, -4},
        {6, true, true, true, -8, -4},   {7, true, true, true, -10, -1},  {8, true, true, true, -20, 1},
    };
    for (const Case& c : cases) {
        const EffectMotion m = MotionForEffect(c.effect);
        EXPECT_EQ(m.rotateX, c.x) << c.effect;
        EXPECT_EQ(m.rotateY, c.y) << c.effect;
        EXPECT_EQ(m.rotateZ, c.z) << c.effect;
        EXPECT_EQ(m.zoomMin, c.min) << c.effect;
        EXPECT_EQ(m.zoomMax, c.max) << c.effect;
    }
}

TEST(DisplayTables, ViewportsGiveFiftyToNinetyPercent) {
    const float shares[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    for (std::int16_t v = 0; v <= 4; ++v) EXPECT_FLOAT_EQ(SizeFractionForViewport(v), shares[v]);
}

// A code without a target gives an empty result, so callers must test it before reading width or
// height.
TEST(DisplayTables, TargetResolutions) {
    EXPECT_FALSE(TargetResolution(0));
    EXPECT_FALSE(TargetResolution(3));
    EXPECT_FALSE(TargetResolution(-1));
    EXPECT_EQ(TargetResolution(1)->width, 800);
    EXPECT_EQ(TargetResolution(1)->height, 600);
    EXPECT_EQ(TargetResolution(2)->width, 640);
    EXPECT_EQ(TargetResolution(2)->height, 480);
}

TEST(DisplayTables, TimerPeriodIsATenthPlusOneSecondCappedAtAMinute) {
    struct Case {
        std::int32_t intervalSeconds;
        int periodMs;
    };
    // The division drops the remainder, so 589 gives 58 + 1 = 59 s and 590 gives 59 + 1 = 60 s. At
    // the low end -100 gives -10 + 1 = -9 s, which is raised to one second.
    const Case cases[] = {
        {1800, 60000}, {600, 60000}, {590, 60000}, {589, 59000}, {300, 31000}, {60, 7000},
        {30, 4000},    {5, 1000},    {9, 1000},    {10, 2000},
        // Hand-edited values: never a period of zero or less, never an overflow.
        {0, 1000},     {-5, 1000},   {-100, 1000}, {2147483647, 60000}, {-2147483647 - 1, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(TimerPeriodMs(c.intervalSeconds), c.periodMs) << c.intervalSeconds;
}

// The result needs 64 bits: the largest 32-bit number of seconds times 1000 is far beyond a 32-bit
// integer.
TEST(DisplayTables, IntervalsInMillisecondsDoNotOverflow) {
    EXPECT_EQ(IntervalMs(1800), 1800000);
    EXPECT_EQ(IntervalMs(2147483647), 2147483647000LL);
}

}  // namespace
}  // namespace tavro
