#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "display/display_engine.h"
#include "display/display_state.h"
#include "platform/ports/saver_display.h"
#include "platform/ports/show_services.h"
#include "platform/qt/gl_text_control.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_timer.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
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
    // Settings given for this run only, over the stored ones, and the user's own text.
    ShowOptions show;
};

// Everything a show needs besides its window's rules and the services it is lent: the user's
// settings and their store, the display engine with its three timers, the 3D text control
// inside the host widget and the run loop's event pump.
class SaverShow final : public QObject, public SaverDisplay {
public:
    SaverShow(const SaverShowOptions& options, const ShowServices& services);
    ~SaverShow() override;

    void setUpDisplay() override;
    void animateFrame() override;

    DisplayState& state() { return state_; }
    const SaverSettings& settings() const { return settings_; }
    EventPump& pump() { return pump_; }
    GlTextControl& textControl() { return *control_; }
    DisplayEngine& engine() { return *engine_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool loadSettings();

    SaverShowOptions options_;
    QPointer<QWidget> host_;
    SaverSettings settings_;
    DisplayState state_;
    SettingsStore store_;
    std::unique_ptr<GlTextControl> control_;
    QtTimer tmrText_{2000};
    QtTimer tmrColor_{2000};
    QtTimer trmReduce_{60000};
    std::unique_ptr<DisplayEngine> engine_;
    QtEventPump pump_;
    bool setUp_ = false;
};

}  // namespace tavro
