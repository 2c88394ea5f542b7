/*
 * Wires settings, display state, text control and three timers into one display engine and passes
 * set-up and frame calls on to it. The engine reads the settings through a callback, so it gets
 * them with this run's options applied. After set-up, resizes of a followed host place the text
 * anew.
 */
#include "platform/qt/saver_show.h"

#include <QEvent>

#include "platform/qt/twips.h"

namespace tavro {

SaverShow::SaverShow(const SaverShowOptions& options, const ShowServices& services)
    : options_(options),
      host_(options.host),
      store_(services.settings, settings_, services.system) {
    const double twipsPerPixel = TwipsPerPixel();
    control_ = std::make_unique<GlTextControl>(
        options.host, TextControlOptions{{"Arial Black", true}, twipsPerPixel, twipsPerPixel});
    engine_ = std::make_unique<DisplayEngine>(DisplayEngineParts{
        settings_, state_, *control_, tmrText_, tmrColor_, trmReduce_, services.resolution,
        services.screen, services.clock, services.timeOfDay, services.random,
        [this] { return loadSettings(); }});
    tmrText_.onTick([this] { engine_->MessageTimerTick(); });
    tmrColor_.onTick([this] { engine_->ColourTimerTick(); });
    trmReduce_.onTick([this] { engine_->SlowDownTimerTick(); });
    if (options.show.text) engine_->UseOwnText(*options.show.text);
    if (options.followHostSize && options.host) options.host->installEventFilter(this);
}

SaverShow::~SaverShow() {
    if (host_) host_->removeEventFilter(this);
}

bool SaverShow::loadSettings() {
    const bool loaded = LoadShowSettings(store_, options_.show, settings_);
    // Applied after each load, failed or not, so a stored choice cannot come back on a later load.
    if (!options_.allowResolutionChange) settings_.autoRes = 0;
    return loaded;
}

void SaverShow::setUpDisplay() {
    engine_->SetUpDisplay();
    setUp_ = true;
}

void SaverShow::animateFrame() { engine_->AnimateFrame(); }

bool SaverShow::eventFilter(QObject* watched, QEvent* event) {
    // setUp_ turns true only after SetUpDisplay returns, so a resize during set-up is skipped too.
    if (watched == host_ && event->type() == QEvent::Resize && setUp_ && !state_.setupFailed) {
        engine_->PlaceTextControl();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavro
