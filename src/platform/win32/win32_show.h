#pragma once

#include <windows.h>

#include <memory>

#include "display/display_engine.h"
#include "display/display_state.h"
#include "platform/ports/saver_display.h"
#include "platform/ports/show_services.h"
#include "platform/win32/thread_timer.h"
#include "platform/win32/wgl_text_control.h"
#include "platform/win32/win32_event_pump.h"
#include "platform/win32/win32_sleeper.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"

namespace tavro {

// The full-screen show inside its window: the display engine with its three timers, the 3D text
// control, and the run loop's message pump and sleeper, which live and die with the window. The
// settings, the machine, the clocks and the resolution are the composition root's services.
class Win32Show final : public SaverDisplay {
public:
    Win32Show(HWND window, const ShowServices& services);

    void setUpDisplay() override;
    void animateFrame() override;

    DisplayState& state() { return state_; }
    const SaverSettings& settings() const { return settings_; }
    Win32Sleeper& sleeper() { return sleeper_; }
    Win32EventPump& pump() { return pump_; }
    WglTextControl& textControl() { return *control_; }
    DisplayEngine& engine() { return *engine_; }

private:
    SaverSettings settings_;
    DisplayState state_;
    SettingsStore store_;
    std::unique_ptr<WglTextControl> control_;
    ThreadTimer tmrText_{2000};
    ThreadTimer tmrColor_{2000};
    ThreadTimer trmReduce_{60000};
    std::unique_ptr<DisplayEngine> engine_;
    Win32EventPump pump_;
    Win32Sleeper sleeper_{pump_};
};

}  // namespace tavro
