// The show as each window layer builds it: its own settings load from the store, the options of
// a host's run over them, and the timers it is lent.
#include "display/show.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine_rig.h"
#include "settings/default_settings.h"
#include "settings/settings_keys.h"
#include "support/fake_clock.h"
#include "support/fake_frame_pacing.h"
#include "support/fake_resolution_changer.h"
#include "support/fake_screen_metrics.h"
#include "support/fake_system_layer.h"
#include "support/fake_time_of_day.h"
#include "support/fake_timer.h"
#include "support/memory_settings_service.h"
#include "support/recording_text_control.h"
#include "support/scripted_random.h"

namespace tavro::testing {
namespace {

const std::string kAdvanced(keys::kAdvancedSection);

struct RecordingLabel : CornerLabel {
    std::vector<std::string> texts;
    // The view is copied into a string of its own, since the characters behind it need not outlive
    // the call.
    void setCornerText(std::string_view text) override { texts.emplace_back(text); }
};
const std::string kGeneral(keys::kGeneralSection);

// Every service and control a show is lent, on a 1280 x 720 screen at 15 twips per pixel.
struct ShowRig {
    // Members are built in the order written, and some are handed to later ones, so resolution has
    // to stay above screen.
    MemorySettingsService store;
    FakeSystemLayer system;
    FakeResolutionChanger resolution{1280, 720};
    // Follows the resolution object rather than copying its size: a test that sets
    // resolution.width to 1000 gets a screen of 15000 twips at the next placement.
    FakeScreenMetrics screen{resolution, 15};
    FakeClock clock{5000};
    FakeFrameClock frameClock;
    FakeScreenRefresh refresh;
    FakeTimeOfDay timeOfDay{12, 0, 0};
    ScriptedRandom random{UniformDraws(256)};
    RecordingTextControl text;
    // Started enabled at periods of their own: the show puts its design state on them.
    FakeTimer tmrText{1, true};
    FakeTimer tmrColor{1, true};
    FakeTimer trmReduce{1, true};
    RecordingLabel label;

    // The show works on the rig's own members and still touches the timers when it is destroyed,
    // so the rig has to outlive it. The tests ensure this by declaring the rig first.
    std::unique_ptr<Show> make(ShowSetup setup = {}) {
        return std::make_unique<Show>(
            ShowControls{text, tmrText, tmrColor, trmReduce, &label},
            ShowServices{store, system, resolution, screen, clock, frameClock, refresh, timeOfDay,
                         random},
            std::move(setup));
    }
};

TEST(Show, LoadsTheStoredSettingsItselfAndSetsUpFromThem) {
    ShowRig rig;
    // Both values have visible results: speed 1 gives a frame delay of 1000 ms, and Auto Res 2
    // takes the 1280-pixel-wide screen down to 640.
    rig.store.put(kAdvanced, std::string(keys::kSpeed), "1");
    rig.store.put(kAdvanced, std::string(keys::kAutoRes), "2");
    auto show = rig.make();
    // Construction must not read the store, so settings stored between make() and set-up would
    // still count.
    EXPECT_TRUE(rig.store.sectionsRead.empty()) << "nothing is read before set-up";

    show->setUpDisplay();
    ASSERT_FALSE(show->state().setupFailed);
    EXPECT_EQ(rig.store.sectionsRead, (std::set<std::string>{kGeneral, kAdvanced}));
    EXPECT_EQ(show->settings().speed, 1);
    EXPECT_EQ(show->state().frameDelayMs, 1000);
    EXPECT_TRUE(show->state().resolutionChanged);
    EXPECT_EQ(rig.resolution.width, 640);
    EXPECT_EQ(rig.text.text(), "Orvanel");
    EXPECT_TRUE(rig.tmrText.enabled());
}

TEST(Show, AnUnreadableSettingFailsTheSetUpBeforeTheControlIsTouched) {
    ShowRig rig;
    rig.store.put(kAdvanced, std::string(keys::kSpeed), "99999");  // beyond 16 bits
    auto show = rig.make();
    show->setUpDisplay();
    EXPECT_TRUE(show->state().setupFailed);
    EXPECT_TRUE(rig.text.trace().empty());
    // The rig hands this timer over enabled, so false means that the show stopped it and the
    // failed set-up did not start it again.
    EXPECT_FALSE(rig.tmrText.enabled());
}

TEST(Show, AHostsRunTakesItsOptionsOverTheStoreAndNeverChangesTheResolution) {
    ShowRig rig;
    rig.store.put(kAdvanced, std::string(keys::kSpeed), "1");
    rig.store.put(kAdvanced, std::string(keys::kAutoRes), "2");
    ShowSetup setup;
    setup.allowResolutionChange = false;
    setup.options.speed = 9;
    setup.options.text = std::string("Our\rwords");
    auto show = rig.make(setup);
    show->setUpDisplay();

    ASSERT_FALSE(show->state().setupFailed);
    EXPECT_EQ(show->settings().speed, 9);
    // The store holds 2, but forbidding the change puts 0 over it in the loaded settings, and the
    // screen keeps its 1280 pixels.
    EXPECT_EQ(show->settings().autoRes, 0);
    EXPECT_FALSE(show->state().resolutionChanged);
    EXPECT_EQ(rig.resolution.width, 1280);
    // The own text takes the title's place from set-up on, without waiting for a message tick.
    EXPECT_EQ(rig.text.text(), "Our\rwords");
}

// A host's run on a user who stored Green alone, speed 3 and 90 %.
void StoreGreenAloneAtSpeed3(MemorySettingsService& store) {
    // The other six are stored as 0 explicitly, so that no default can switch one on beside Green.
    for (const char* colour : {"Blue", "Red", "White", "Yellow", "Cyan", "Magenta"})
        store.put(kGeneral, colour, "0");
    store.put(kGeneral, "Green", "1");
    store.put(kAdvanced, std::string(keys::kSpeed), "3");
    store.put(kAdvanced, std::string(keys::kViewport), "4");
}

TEST(Show, AHostsOptionsGoOverTheStoredSettingsAndLeaveTheOthers) {
    ShowRig rig;
    StoreGreenAloneAtSpeed3(rig.store);
    ShowSetup setup;
    setup.allowResolutionChange = false;
    // Colour options work one by one: index 2 adds Red, while Green, for which no option is given,
    // keeps its stored 1.
    setup.options.colours[2] = true;  // Red
    auto show = rig.make(setup);
    show->setUpDisplay();
    ASSERT_FALSE(show->state().setupFailed);
    EXPECT_EQ(show->settings().colourEnabled, (std::array<std::int16_t, 7>{0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(show->settings().speed, 3);
    EXPECT_EQ(show->settings().viewport, 4);
}

// What a host's panel shows for the options it does not pass is the dialog's defaults, and
// those are what runs: Green stored alone must not turn six ticked colours into green.
TEST(Show, AHostsRunFromTheDefaultsReadsNoStoredSettingAndRunsTheDialogsDefaults) {
    ShowRig rig;
    StoreGreenAloneAtSpeed3(rig.store);
    ShowSetup setup;
    setup.allowResolutionChange = false;
    setup.options.fromDefaults = true;
    // An option of false differs from one left unset: it switches Blue off, where an unset one
    // would leave the default standing.
    setup.options.colours[0] = false;  // Blue unticked
    setup.options.speed = 5;
    auto show = rig.make(setup);
    show->setUpDisplay();
    ASSERT_FALSE(show->state().setupFailed);
    // Still empty after set-up, so the defaults replace the load altogether and are not merely
    // laid over the stored Green, speed 3 and viewport 4.
    EXPECT_TRUE(rig.store.sectionsRead.empty());
    const SaverSettings& settings = show->settings();
    SaverSettings expected = DialogDefaultSettings();
    // Blue is the only colour that departs from the dialog's defaults, so the whole array can be
    // compared at once.
    expected.colourEnabled[0] = 0;
    EXPECT_EQ(settings.colourEnabled, expected.colourEnabled);
    EXPECT_EQ(settings.speed, 5);
    EXPECT_EQ(settings.viewport, 2) << "70 %, the dialog's size, not the saver's 60 % for a file without one";
    EXPECT_EQ(settings.textIntervalSeconds, 30);
    EXPECT_EQ(settings.colourIntervalSeconds, 30);
    EXPECT_EQ(settings.effect, 7);
    EXPECT_EQ(settings.reduceWindow, 1);
    EXPECT_EQ(settings.autoRes, 0);
}

TEST(Show, TimersGetTheirDesignStateAndTheirTicksRunTheEngineUntilTheShowGoes) {
    ShowRig rig;
    auto show = rig.make();
    // The timers came in enabled with a period of 1, so these periods and the stopped state are
    // the constructor's doing.
    EXPECT_EQ(rig.tmrText.intervalMs(), 2000);
    EXPECT_EQ(rig.tmrColor.intervalMs(), 2000);
    EXPECT_EQ(rig.trmReduce.intervalMs(), 60000);
    EXPECT_FALSE(rig.tmrText.enabled() || rig.tmrColor.enabled() || rig.trmReduce.enabled());

    show->setUpDisplay();
    // The timer's period is shorter than the message interval, so a tick alone changes nothing;
    // the clock must have moved the full 30 seconds before it fires.
    rig.clock.advance(30'000);  // the default message interval
    rig.tmrText.fire();
    EXPECT_EQ(show->state().messageIndex, 2);
    EXPECT_EQ(rig.text.text(), "Love");

    // The borrowed timers live on after the show, so it has to take its handlers off them. A
    // handler left behind would call into a destroyed object.
    show.reset();
    EXPECT_FALSE(rig.tmrText.hasTick() || rig.tmrColor.hasTick() || rig.trmReduce.hasTick());
    EXPECT_FALSE(rig.tmrText.enabled());
}

TEST(Show, TheTextIsPlacedAnewOnlyAfterASuccessfulSetUp) {
    ShowRig rig;
    auto show = rig.make();
    show->placeTextControl();
    EXPECT_TRUE(rig.text.trace().empty()) << "before set-up";

    show->setUpDisplay();
    // The placement has to use the screen as it is at the call, not as it was at set-up: 1000 x 15
    // = 15000 twips, of which 60% is 9000.
    rig.resolution.width = 1000;
    rig.text.clearLog();
    show->placeTextControl();
    EXPECT_EQ(rig.text.integer(property::Width), 9000) << "60% of 1000 pixels at 15 twips";

    ShowRig failing;
    failing.store.put(kAdvanced, std::string(keys::kSpeed), "99999");
    auto failed = failing.make();
    failed->setUpDisplay();
    // Having run set-up is not enough; the failure must hold the placement back as well.
    failed->placeTextControl();
    EXPECT_TRUE(failing.text.trace().empty()) << "after a failed set-up";
}

TEST(Show, TheFrameRateGoesIntoTheCornerOnlyWhenTheRunAsksForIt) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        ShowRig rig;
        ShowSetup setup;
        // The label is lent in both runs, so the option alone decides whether anything is written
        // to it.
        setup.options.showFrameRate = asked;
        auto show = rig.make(setup);
        show->setUpDisplay();
        for (int frame = 0; frame < 50; ++frame) {  // 25 frames a second for two seconds
            show->animateFrame();
            // Moving the clock after each frame sets the frames 40 ms apart, and 1000 / 40 gives
            // the 25.0 in the last text.
            rig.clock.advance(40);
        }
        if (asked) {
            ASSERT_FALSE(rig.label.texts.empty());
            EXPECT_EQ(rig.label.texts.back(), "FPS: 25.0");
        } else {
            EXPECT_TRUE(rig.label.texts.empty());
        }
    }
}

}  // namespace
}  // namespace tavro::testing
