/*
 * Checks how show options are merged into saver settings: ApplyShowOptions changes the settings
 * passed to it in place, and each test compares the result with the baseline built by Stored().
 */
#include "settings/show_options.h"

#include <gtest/gtest.h>


namespace tavro {
namespace {

// The scalars are all non-zero and the colour flags are mixed, so a field wrongly cleared to zero
// fails the comparisons.
SaverSettings Stored() {
    SaverSettings s;
    s.textIntervalSeconds = 600;
    s.colourEnabled = {0, 1, 0, 1, 0, 0, 0};
    s.colourIntervalSeconds = 45;
    s.speed = 3;
    s.viewport = 4;
    s.autoRes = 2;
    s.reduceWindow = 6;
    s.effect = 1;
    return s;
}

TEST(ApplyShowOptions, NothingGivenKeepsEveryStoredSetting) {
    SaverSettings settings = Stored();
    ApplyShowOptions(ShowOptions{}, settings);
    const SaverSettings stored = Stored();
    EXPECT_EQ(settings.textIntervalSeconds, stored.textIntervalSeconds);
    EXPECT_EQ(settings.colourEnabled, stored.colourEnabled);
    EXPECT_EQ(settings.colourIntervalSeconds, stored.colourIntervalSeconds);
    EXPECT_EQ(settings.speed, stored.speed);
    EXPECT_EQ(settings.viewport, stored.viewport);
    EXPECT_EQ(settings.autoRes, stored.autoRes);
    EXPECT_EQ(settings.reduceWindow, stored.reduceWindow);
    EXPECT_EQ(settings.effect, stored.effect);
}

TEST(ApplyShowOptions, EachGivenOptionWinsAndTheOthersStay) {
    ShowOptions options;
    options.colourIntervalSeconds = 5;
    options.colours[0] = true;   // Blue on
    options.colours[3] = false;  // White off; Green is not named and stays on
    options.speed = 9;
    // Zero counts as a given value: it must replace the stored 6, not read as unset.
    options.reduceWindow = 0;
    SaverSettings settings = Stored();
    ApplyShowOptions(options, settings);
    EXPECT_EQ(settings.colourIntervalSeconds, 5);
    // From the stored {0, 1, 0, 1, 0, 0, 0}, index 0 turns on, index 3 turns off, and index 1
    // keeps its 1.
    EXPECT_EQ(settings.colourEnabled, (std::array<std::int16_t, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(settings.speed, 9);
    EXPECT_EQ(settings.reduceWindow, 0);
    EXPECT_EQ(settings.textIntervalSeconds, 600);
    EXPECT_EQ(settings.viewport, 4);
    EXPECT_EQ(settings.effect, 1);
    EXPECT_EQ(settings.autoRes, 2);
}

}  // namespace
}  // namespace tavro
