#include "platform/qt/saver_show.h"

#include <QEvent>

#include "platform/x11/x11_screen_metrics.h"
#include "platform/qt/twips.h"
#include "platform/x11/xrandr_resolution_changer.h"

namespace tavro {

namespace {

// A changer for a screen that is not ours: it reports the size and changes nothing.
class FixedResolution final : public ResolutionChanger {
public:
    std::optional<std::int32_t> currentWidth() override { return X11RootSize().width(); }
    std::optional<std::int32_t> currentHeight() override { return X11RootSize().height(); }
    bool changeResolution(std::int32_t, std::int32_t) override { return true; }
};

std::string SettingsPathOr(const std::string& path) {
    return path.empty() ? IniSettingsService::UserSettingsPath() : path;
}

}  // namespace

SaverShow::SaverShow(const SaverShowOptions& options)
    : options_(options),
      host_(options.host),
      settingsService_(SettingsPathOr(options.settingsPath)),
      store_(settingsService_, settings_, system_) {
    const double twipsPerPixel = TwipsPerPixel();
    control_ = std::make_unique<GlTextControl>(
        options.host, TextControlOptions{{"Arial Black", true}, twipsPerPixel, twipsPerPixel});
    if (options.allowResolutionChange) {
        resolution_ = std::make_unique<XrandrResolutionChanger>();
    } else {
        resolution_ = std::make_unique<FixedResolution>();
    }
    if (options.followHostSize) {
        screen_ = std::make_unique<WidgetScreenMetrics>(options.host, twipsPerPixel);
    } else {
        screen_ = std::make_unique<X11ScreenMetrics>(twipsPerPixel);
    }
    engine_ = std::make_unique<DisplayEngine>(DisplayEngineParts{
        settings_, state_, *control_, tmrText_, tmrColor_, trmReduce_, *resolution_, *screen_,
        clock_, timeOfDay_, random_, [this] { return loadSettings(); }});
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
    const bool loaded = store_.LoadSaverSettings();
    ApplyShowOptions(options_.show, settings_);
    if (!options_.allowResolutionChange) settings_.autoRes = 0;
    return loaded;
}

void SaverShow::setUpDisplay() {
    engine_->SetUpDisplay();
    setUp_ = true;
}

void SaverShow::animateFrame() { engine_->AnimateFrame(); }

bool SaverShow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize && setUp_ && !state_.setupFailed) {
        engine_->PlaceTextControl();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavro
