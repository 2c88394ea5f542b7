#include "settings/show_options.h"

#include <gtest/gtest.h>

#include "support/memory_settings_service.h"
#include "settings/default_settings.h"
#include "support/fake_system_layer.h"

namespace tavro {
namespace {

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
    options.reduceWindow = 0;
    SaverSettings settings = Stored();
    ApplyShowOptions(options, settings);
    EXPECT_EQ(settings.colourIntervalSeconds, 5);
    EXPECT_EQ(settings.colourEnabled, (std::array<std::int16_t, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(settings.speed, 9);
    EXPECT_EQ(settings.reduceWindow, 0);
    EXPECT_EQ(settings.textIntervalSeconds, 600);
    EXPECT_EQ(settings.viewport, 4);
    EXPECT_EQ(settings.effect, 1);
    EXPECT_EQ(settings.autoRes, 2);
}

// A show a host started on a user who stored Green alone, speed 3 and 90 %.
class ShowSettingsLoad : public ::testing::Test {
protected:
    ShowSettingsLoad() {
        for (const char* colour : {"Blue", "Red", "White", "Yellow", "Cyan", "Magenta"})
            service.put("Settings - General", colour, "0");
        service.put("Settings - General", "Green", "1");
        service.put("Settings - Advanced", "Speed", "3");
        service.put("Settings - Advanced", "Viewport", "4");
    }
    testing::MemorySettingsService service;
    testing::FakeSystemLayer system;
    SaverSettings settings;
    SettingsStore store{service, settings, system};
};

TEST_F(ShowSettingsLoad, WithoutDefaultsTheStoredSettingsRunUnderTheGivenOptions) {
    ShowOptions options;
    options.colours[2] = true;  // Red
    ASSERT_TRUE(LoadShowSettings(store, options, settings));
    EXPECT_EQ(settings.colourEnabled, (std::array<std::int16_t, 7>{0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(settings.speed, 3);
    EXPECT_EQ(settings.viewport, 4);
}

// What a host's panel shows for the options it does not pass is the dialog's defaults, and
// those are what runs: Green stored alone must not turn six ticked colours into green.
TEST_F(ShowSettingsLoad, WithDefaultsTheStoredSettingsAreNotReadAndTheDialogsDefaultsRun) {
    ShowOptions options;
    options.fromDefaults = true;
    options.colours[0] = false;  // Blue unticked
    options.speed = 5;
    ASSERT_TRUE(LoadShowSettings(store, options, settings));
    EXPECT_TRUE(service.sectionsRead.empty());
    SaverSettings expected = DialogDefaultSettings();
    expected.colourEnabled[0] = 0;
    expected.speed = 5;
    EXPECT_EQ(settings.colourEnabled, expected.colourEnabled);
    EXPECT_EQ(settings.speed, 5);
    EXPECT_EQ(settings.viewport, 2) << "70 %, the dialog's size, not the saver's 60 % for a file without one";
    EXPECT_EQ(settings.textIntervalSeconds, 30);
    EXPECT_EQ(settings.colourIntervalSeconds, 30);
    EXPECT_EQ(settings.effect, 7);
    EXPECT_EQ(settings.reduceWindow, 1);
    EXPECT_EQ(settings.autoRes, 0);
}

}  // namespace
}  // namespace tavro
