#include "display/show.h"
#include "platform/linux/linux_mode_host.h"
#include "platform/posix/ini_settings_service.h"
#include "platform/x11/x11_window_search.h"
#include "platform/x11/xrandr_resolution_changer.h"
#include "platform/xlib/x_connection.h"
#include "platform/xlib/x_event_loop.h"
#include "platform/xlib/x_saver_window.h"
#include "platform/xlib/x_screen_services.h"
#include "platform/xlib/x_show_controls.h"
#include "startup/saver_run.h"
#include "startup/unread_setting_line.h"

namespace tavro {

// The saver runs on X and GLX directly, with no Qt application: its window, input, timers and
// text control all live on the show's own event loop.
void LinuxModeHost::runSaver() {
    XConnection connection;
    if (!showConnected(connection)) return;
    XEventLoop loop(connection.display());
    IniSettingsService settings(IniSettingsService::UserSettingsPath());
    XrandrResolutionChanger resolution;
    const double twipsPerPixel = XTwipsPerPixel(connection.display());
    XScreenMetrics screen(connection.display(), twipsPerPixel);
    // The text is shown on the primary monitor, and so is paced to its refresh.
    XScreenRefresh refresh(connection.display());
    const ShowServices showServices{settings,    system_,    resolution, screen, clock_,
                                    frameClock_, refresh,    timeOfDay_, random_};
    XSaverWindow window(loop, {showServices, passwords_, flags_, registry_}, twipsPerPixel);
    XShowControls controls(loop, window.stage(), twipsPerPixel);
    Show show(controls.ports(), showServices);
    RunSaver({window, window.rules(), window.pointer(), window.exitTimer(), show, show.state(),
              show.settings(), resolution, window.sleeper(), window.pump(), frameClock_, refresh});
    if (!show.unreadSetting().empty()) {
        std::fprintf(stderr, "%s\n",
                     UnreadSettingLine(show.unreadSetting(), settings.filePath()).c_str());
        exitStatus_ = 1;
    }
}

bool LinuxModeHost::noWindowWithCaption(std::string_view caption) {
    // Without a display there is no window at all, and the saver's own start then ends quietly.
    return !X11WindowWithTitleExists(caption).value_or(false);
}

}  // namespace tavro
