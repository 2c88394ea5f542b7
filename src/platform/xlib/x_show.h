#pragma once

#include <memory>

#include "display/display_engine.h"
#include "display/display_state.h"
#include "display/frame_rate_meter.h"
#include "platform/ports/saver_display.h"
#include "platform/ports/show_services.h"
#include "platform/xlib/glx_text_control.h"
#include "platform/xlib/loop_sleeper.h"
#include "platform/xlib/loop_timer.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
#include "settings/show_options.h"

namespace tavro {

struct XShowOptions {
    // The X window the show draws in: the saver's stage, or a screen-saver host's window.
    unsigned long parent = 0;
    double twipsPerPixel = 15;
    // False for a show inside a host's window: the user's "lower the resolution" choice is then
    // ignored, since the screen is not ours to change.
    bool allowResolutionChange = true;
    // Settings given for this run only, over the stored ones, and the user's own text.
    ShowOptions show;
};

// Everything a show on the native X layer needs besides its window's rules and the services it
// is lent: the user's settings and their store, the display engine with its three timers on the
// show's event loop, and the GLX text control inside the parent window.
class XShow final : public SaverDisplay {
public:
    XShow(XEventLoop& loop, const XShowOptions& options, const ShowServices& services);

    void setUpDisplay() override;
    void animateFrame() override;
    // The parent changed size: the text is placed anew on it.
    void parentResized();

    DisplayState& state() { return state_; }
    const SaverSettings& settings() const { return settings_; }
    EventPump& pump() { return pump_; }
    GlxTextControl& textControl() { return *control_; }

private:
    bool loadSettings();

    XShowOptions options_;
    SaverSettings settings_;
    DisplayState state_;
    SettingsStore store_;
    std::unique_ptr<GlxTextControl> control_;
    LoopTimer tmrText_;
    LoopTimer tmrColor_;
    LoopTimer trmReduce_;
    std::unique_ptr<DisplayEngine> engine_;
    LoopPump pump_;
    MillisecondClock& clock_;
    FrameRateMeter frameRate_;
    bool setUp_ = false;
};

}  // namespace tavro
