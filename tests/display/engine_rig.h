#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "display/display_engine.h"
#include "display/display_state.h"
#include "settings/saver_settings.h"
#include "support/fake_clock.h"
#include "support/fake_resolution_changer.h"
#include "support/fake_screen_metrics.h"
#include "support/fake_time_of_day.h"
#include "support/fake_timer.h"
#include "support/recording_text_control.h"
#include "support/scripted_random.h"

namespace tavro::testing {

// What the saver's load gives for a settings file with no keys at all.
inline SaverSettings SaverDefaults() {
    SaverSettings s;
    s.textIntervalSeconds = 30;
    s.colourEnabled = {1, 1, 1, 0, 1, 1, 1};
    s.colourIntervalSeconds = 30;
    s.speed = 9;
    s.viewport = 1;
    s.effect = 7;
    s.reduceWindow = 1;
    s.autoRes = 0;
    return s;
}

inline SaverSettings WithColours(SaverSettings s, std::array<std::int16_t, 7> flags) {
    s.colourEnabled = flags;
    return s;
}

// Uniform draws in [0, 1) from a fixed seed, for a ScriptedRandom that must last a long run.
inline std::vector<double> UniformDraws(std::size_t count, unsigned seed = 7) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> draws(count);
    for (auto& d : draws) d = uniform(generator);
    return draws;
}

// A timer the simulated message pump fires: every whole period since it was enabled.
struct PumpedTimer {
    FakeTimer& timer;
    std::function<void()> tick;
    bool wasEnabled = false;
    std::uint32_t lastFireMs = 0;
};

// The display engine with every part it drives faked, on a 1280 x 720 screen at 15 twips per
// pixel. The settings are filled by the "load" that comes before the engine's set-up, as the
// show's store would.
struct EngineRig {
    SaverSettings stored = SaverDefaults();  // what the load puts into `settings`
    bool loadSucceeds = true;
    int loads = 0;
    // When set, the settings load that runs instead of copying `stored`.
    std::function<bool()> load;

    SaverSettings settings;
    DisplayState state;
    RecordingTextControl control;
    FakeTimer tmrText{2000, false};
    FakeTimer tmrColor{2000, false};
    FakeTimer trmReduce{60000, false};
    FakeResolutionChanger resolution{1280, 720};
    FakeScreenMetrics screen{resolution, 15};
    FakeClock clock{5000};
    FakeTimeOfDay timeOfDay{12, 0, 0};
    ScriptedRandom random;

    DisplayEngine engine{DisplayEngineParts{
        .settings = settings,
        .state = state,
        .control = control,
        .tmrText = tmrText,
        .tmrColor = tmrColor,
        .trmReduce = trmReduce,
        .resolution = resolution,
        .screen = screen,
        .clock = clock,
        .timeOfDay = timeOfDay,
        .random = random,
    }};

    std::vector<PumpedTimer> pumped{
        {tmrText, [this] { engine.MessageTimerTick(); }},
        {tmrColor, [this] { engine.ColourTimerTick(); }},
        {trmReduce, [this] { engine.SlowDownTimerTick(); }},
    };

    bool loadSettings() {
        ++loads;
        if (load) return load();
        settings = stored;
        return loadSucceeds;
    }

    // The settings load, then the engine's set-up, as the show runs them.
    void setUpDisplay() { engine.SetUpDisplay(loadSettings()); }

    // Set-up, with the timers it enabled counted from this moment.
    void setUp() {
        setUpDisplay();
        pumpTimers();
    }
    // Set-up, then forgets its accesses, so that a test sees only what follows.
    void setUpAndClearLog() {
        setUp();
        control.clearLog();
    }

    // One pass of the run loop: a frame, the sleep, then the message pump with the timers.
    void runPass() {
        engine.AnimateFrame();
        clock.advance(static_cast<std::uint32_t>(state.frameDelayMs));
        pumpTimers();
    }

    // Passes until at least `ms` have gone by on the clock, keeping no log of the frames.
    void runFor(std::uint32_t ms) {
        const std::uint32_t start = clock.nowMs();
        while (clock.nowMs() - start < ms) {
            runPass();
            control.clearLog();
        }
    }

    void pumpTimers() {
        const std::uint32_t now = clock.nowMs();
        for (auto& p : pumped) {
            if (!p.timer.enabled()) {
                p.wasEnabled = false;
                continue;
            }
            if (!p.wasEnabled) {
                p.wasEnabled = true;
                p.lastFireMs = now;
                continue;
            }
            const auto period = static_cast<std::uint32_t>(p.timer.intervalMs());
            while (now - p.lastFireMs >= period) {
                p.lastFireMs += period;
                p.tick();
            }
        }
    }
};

}  // namespace tavro::testing
