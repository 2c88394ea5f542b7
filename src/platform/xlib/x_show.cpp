/*
 * Wires the display engine to its text control, timers and settings, and passes frame and resize
 * calls on to it. The control is built before the engine, which is given a reference to it, and
 * the ticks are connected once the engine exists.
 */
#include "platform/xlib/x_show.h"

namespace tavro {

XShow::XShow(XEventLoop& loop, const XShowOptions& options, const ShowServices& services)
    : options_(options),
      store_(services.settings, settings_, services.system),
      tmrText_(loop, 2000),
      tmrColor_(loop, 2000),
      trmReduce_(loop, 60000),
      pump_(loop),
      clock_(services.clock) {
    control_ = std::make_unique<GlxTextControl>(
        loop, options.parent, GlxTextControlOptions{{"Arial Black", true}, options.twipsPerPixel});
    engine_ = std::make_unique<DisplayEngine>(DisplayEngineParts{
        settings_, state_, *control_, tmrText_, tmrColor_, trmReduce_, services.resolution, services.screen,
        services.clock, services.timeOfDay, services.random, [this] { return loadSettings(); }});
    tmrText_.onTick([this] { engine_->MessageTimerTick(); });
    tmrColor_.onTick([this] { engine_->ColourTimerTick(); });
    trmReduce_.onTick([this] { engine_->SlowDownTimerTick(); });
    if (options.show.text) engine_->UseOwnText(*options.show.text);
}

bool XShow::loadSettings() {
    const bool loaded = LoadShowSettings(store_, options_.show, settings_);
    // Done after every load, since loading may fill in the stored choice again.
    if (!options_.allowResolutionChange) settings_.autoRes = 0;
    return loaded;
}

void XShow::setUpDisplay() {
    engine_->SetUpDisplay();
    setUp_ = true;
}

void XShow::animateFrame() {
    engine_->AnimateFrame();
    // The meter is fed only when the rate is wanted, and the corner text changes only when
    // frameShown() returns true.
    if (options_.show.showFrameRate && frameRate_.frameShown(clock_.nowMs())) {
        control_->setCornerText(frameRate_.text());
    }
}

void XShow::parentResized() {
    // A resize before setup, or after a failed one, places nothing.
    if (setUp_ && !state_.setupFailed) engine_->PlaceTextControl();
}

}  // namespace tavro
