#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "display/display_engine.h"
#include "display/display_state.h"
#include "platform/ports/resolution_changer.h"
#include "platform/qt/ini_settings_service.h"
#include "platform/posix/linux_system_layer.h"
#include "platform/posix/local_time_of_day.h"
#include "platform/portable/process_random_source.h"
#include "platform/portable/steady_millisecond_clock.h"
#include "platform/portable/thread_sleeper.h"
#include "platform/qt/gl_text_control.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_timer.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
#include "platform/ports/saver_display.h"
#include "settings/show_options.h"

namespace tavro {

struct SaverShowOptions {
    // The widget the show draws in: the saver's own full-screen window, or a window embedded
    // in a screen-saver host's window.
    QWidget* host = nullptr;
    // False for a show inside a host's window: the user's "lower the resolution" choice is
    // then ignored, since the screen is not ours to change.
    bool allowResolutionChange = true;
    // True: the text is sized from the host widget and placed anew whenever it is resized.
    // False: from the X screen, as the full-screen saver covers it.
    bool followHostSize = false;
    // The settings file; empty for the user's own.
    std::string settingsPath;
    // Settings given for this run only, over the stored ones, and the user's own text.
    ShowOptions show;
};

// Everything a show needs besides its window's rules: the user's settings and their store, the
// display engine with its three timers, the 3D text control inside the host widget, the
// resolution changer and the run loop's sleeper and event pump.
class SaverShow final : public QObject, public SaverDisplay {
public:
    explicit SaverShow(const SaverShowOptions& options);
    ~SaverShow() override;

    void setUpDisplay() override;
    void animateFrame() override;

    DisplayState& state() { return state_; }
    const SaverSettings& settings() const { return settings_; }
    ResolutionChanger& resolution() { return *resolution_; }
    Sleeper& sleeper() { return sleeper_; }
    EventPump& pump() { return pump_; }
    SystemLayer& system() { return system_; }
    GlTextControl& textControl() { return *control_; }
    DisplayEngine& engine() { return *engine_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool loadSettings();

    SaverShowOptions options_;
    QPointer<QWidget> host_;
    IniSettingsService settingsService_;
    LinuxSystemLayer system_;
    SaverSettings settings_;
    DisplayState state_;
    SettingsStore store_;
    std::unique_ptr<GlTextControl> control_;
    QtTimer tmrText_{2000};
    QtTimer tmrColor_{2000};
    QtTimer trmReduce_{60000};
    std::unique_ptr<ResolutionChanger> resolution_;
    std::unique_ptr<ScreenMetrics> screen_;
    SteadyMillisecondClock clock_;
    LocalTimeOfDay timeOfDay_;
    ProcessRandomSource random_;
    std::unique_ptr<DisplayEngine> engine_;
    ThreadSleeper sleeper_;
    QtEventPump pump_;
    bool setUp_ = false;
};

}  // namespace tavro
