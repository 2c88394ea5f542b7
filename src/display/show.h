#pragma once

#include "display/display_engine.h"
#include "display/display_state.h"
#include "display/frame_rate_meter.h"
#include "platform/ports/saver_display.h"
#include "platform/ports/show_controls.h"
#include "platform/ports/show_services.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
#include "settings/show_options.h"

namespace tavro {

// How one run takes the stored settings.
struct ShowSetup {
    // False for a show inside a host's window: the screen is not ours to change, so the user's
    // "lower the resolution" choice is ignored.
    bool allowResolutionChange = true;
    // Settings given for this run only, over the stored ones, and the user's own text.
    ShowOptions options;
};

// One show of the saver, in its full-screen window or in a host's window alike: the user's
// settings and their store, the display state and the display engine, driving the text control
// and the three display timers that the window layer lends it. It loads its settings itself
// and takes the timers' ticks; the run around it (window, input, pace) is the caller's.
class Show final : public SaverDisplay {
public:
    static constexpr int kTextTimerDesignMs = 2000;
    static constexpr int kColourTimerDesignMs = 2000;
    static constexpr int kReduceTimerDesignMs = 60000;

    Show(ShowControls controls, const ShowServices& services, ShowSetup setup = {});
    ~Show() override;
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // The settings load, then the display engine's SetUpDisplay; a failure of either leaves
    // state().setupFailed set.
    void setUpDisplay() override;
    // One frame, and the frame rate in the corner when this run's options ask for it.
    void animateFrame() override;
    // Places the text anew after the window it is measured on changed size; nothing before
    // set-up or after a failure.
    void placeTextControl();

    DisplayState& state() { return state_; }
    const SaverSettings& settings() const { return settings_; }
    DisplayEngine& engine() { return engine_; }
    // The stored key whose value stopped the settings load, "" when none did.
    std::string_view unreadSetting() const { return store_.unreadKey(); }

private:
    // The stored settings (or, when a host's panel says so, the dialog's defaults) with this
    // run's options over them; false when one could not be read.
    bool LoadSaverSettings();

    ShowControls controls_;
    ShowSetup setup_;
    SaverSettings settings_;
    DisplayState state_;
    SettingsStore store_;
    DisplayEngine engine_;
    MillisecondClock& clock_;
    FrameRateMeter frameRate_;
    bool setUp_ = false;
};

}  // namespace tavro
