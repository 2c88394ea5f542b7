#pragma once

#include <windows.h>

#include <memory>

#include "display/display_engine.h"
#include "display/display_state.h"
#include "platform/portable/process_random_source.h"
#include "platform/portable/steady_frame_clock.h"
#include "platform/ports/saver_display.h"
#include "platform/win32/display_refresh.h"
#include "platform/win32/display_settings_resolution_changer.h"
#include "platform/win32/multimedia_clock.h"
#include "platform/win32/primary_screen_metrics.h"
#include "platform/win32/registry_settings_service.h"
#include "platform/win32/thread_timer.h"
#include "platform/win32/win32_event_pump.h"
#include "platform/win32/win32_local_time.h"
#include "platform/win32/win32_sleeper.h"
#include "platform/win32/win32_system_layer.h"
#include "platform/win32/wgl_text_control.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"

namespace tavro {

// Everything the full-screen show needs besides its window's rules: the user's settings from
// the registry, the display engine with its three timers, the 3D text control inside the
// window, the resolution changer, and the run loop's sleeper and message pump.
class Win32Show final : public SaverDisplay {
public:
    explicit Win32Show(HWND window);

    void setUpDisplay() override;
    void animateFrame() override;

    DisplayState& state() { return state_; }
    const SaverSettings& settings() const { return settings_; }
    DisplaySettingsResolutionChanger& resolution() { return resolution_; }
    Win32Sleeper& sleeper() { return sleeper_; }
    Win32EventPump& pump() { return pump_; }
    SteadyFrameClock& frameClock() { return frameClock_; }
    DisplayRefresh& refresh() { return refresh_; }
    Win32SystemLayer& system() { return system_; }
    WglTextControl& textControl() { return *control_; }
    DisplayEngine& engine() { return *engine_; }

private:
    RegistrySettingsService settingsService_;
    Win32SystemLayer system_;
    SaverSettings settings_;
    DisplayState state_;
    SettingsStore store_;
    std::unique_ptr<WglTextControl> control_;
    ThreadTimer tmrText_{2000};
    ThreadTimer tmrColor_{2000};
    ThreadTimer trmReduce_{60000};
    DisplaySettingsResolutionChanger resolution_;
    PrimaryScreenMetrics screen_;
    MultimediaClock clock_;
    Win32LocalTime timeOfDay_;
    ProcessRandomSource random_;
    std::unique_ptr<DisplayEngine> engine_;
    Win32EventPump pump_;
    Win32Sleeper sleeper_{pump_};
    SteadyFrameClock frameClock_;
    DisplayRefresh refresh_;
};

}  // namespace tavro
