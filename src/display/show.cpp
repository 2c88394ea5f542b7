/*
 * Ties one run together: it loads the settings, hands them to the display engine and routes the
 * three timers' ticks to it. The engine works on the settings and state records held here, so what
 * the load writes is what set-up reads. Ticks can arrive from construction until the destructor
 * removes the handlers.
 */
#include "display/show.h"

#include <utility>

#include "settings/default_settings.h"

namespace tavro {

// The engine keeps references to settings_ and state_, which are declared before it and so are
// built earlier and destroyed later.
Show::Show(ShowControls controls, const ShowServices& services, ShowSetup setup)
    : controls_(controls),
      setup_(std::move(setup)),
      store_(services.settings, settings_, services.system),
      engine_(DisplayEngineParts{settings_, state_, controls.text, controls.tmrText,
                                 controls.tmrColor, controls.trmReduce, services.resolution,
                                 services.screen, services.clock, services.timeOfDay,
                                 services.random}),
      clock_(services.clock) {
    const struct {
        Timer& timer;
        int designMs;
        void (DisplayEngine::*tick)();
    } timers[] = {
        {controls_.tmrText, kTextTimerDesignMs, &DisplayEngine::MessageTimerTick},
        {controls_.tmrColor, kColourTimerDesignMs, &DisplayEngine::ColourTimerTick},
        {controls_.trmReduce, kReduceTimerDesignMs, &DisplayEngine::SlowDownTimerTick},
    };
    for (const auto& t : timers) {
        t.timer.setEnabled(false);
        // Set-up replaces the text and colour periods; the slow-down timer keeps this one.
        t.timer.setIntervalMs(t.designMs);
        // The handler captures `this`, so the show must stay at one address while it is attached.
        t.timer.onTick([this, tick = t.tick] { (engine_.*tick)(); });
    }
    if (setup_.options.text) engine_.UseOwnText(*setup_.options.text);
}

// The timers may outlive the show; a tick after it must not reach it.
Show::~Show() {
    for (Timer* timer : {&controls_.tmrText, &controls_.tmrColor, &controls_.trmReduce}) {
        timer->setEnabled(false);
        timer->onTick({});
    }
}

// The stored settings (or, for a host's run from the dialog's defaults, those, without reading the
// file) with the run's options put over them.
bool Show::LoadSaverSettings() {
    bool loaded = true;
    if (setup_.options.fromDefaults) {
        settings_ = DialogDefaultSettings();
    } else {
        loaded = store_.LoadSaverSettings();
    }
    ApplyShowOptions(setup_.options, settings_);
    // Comes after the options, so that they cannot bring a resolution change back.
    if (!setup_.allowResolutionChange) settings_.autoRes = 0;
    return loaded;
}

void Show::setUpDisplay() {
    engine_.SetUpDisplay(LoadSaverSettings());
    // Set even after a failure, which is why placeTextControl also checks setupFailed.
    setUp_ = true;
}

void Show::animateFrame() {
    engine_.AnimateFrame();
    // Frames are counted only when the rate is wanted and there is a label, and the label is
    // rewritten only when the text changed.
    if (setup_.options.showFrameRate && controls_.cornerLabel &&
        frameRate_.frameShown(clock_.nowMs())) {
        controls_.cornerLabel->setCornerText(frameRate_.text());
    }
}

void Show::placeTextControl() {
    if (setUp_ && !state_.setupFailed) engine_.PlaceTextControl();
}

}  // namespace tavro
