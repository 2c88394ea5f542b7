#include <iostream>

#include "platform/linux/linux_mode_host.h"
#include "platform/posix/ini_settings_service.h"
#include "platform/xlib/fixed_resolution.h"
#include "platform/xlib/x_connection.h"
#include "platform/xlib/x_event_loop.h"
#include "platform/xlib/x_hosted_show.h"
#include "platform/xlib/x_screen_services.h"
#include "startup/unread_setting_line.h"

namespace tavro {

// As the saver, on X and GLX directly with no Qt application.
int LinuxModeHost::runHostedShow(unsigned long windowId, const ShowOptions& showOptions) {
    XConnection connection;
    if (!showConnected(connection)) return exitStatus_;
    XEventLoop loop(connection.display());
    IniSettingsService settings(IniSettingsService::UserSettingsPath());
    // The screen is the host's: its size is reported and never changed.
    FixedResolution resolution(connection.display());
    const double twipsPerPixel = XTwipsPerPixel(connection.display());
    XWindowMetrics screen(connection.display(), windowId, twipsPerPixel);
    XScreenRefresh refresh(connection.display());
    XHostedShow show(loop, windowId, showOptions, twipsPerPixel);
    if (!show.run({settings, system_, resolution, screen, clock_, frameClock_, refresh, timeOfDay_, random_})) {
        std::cerr << "tavro: there is no window 0x" << std::hex << windowId << std::dec << " to draw into\n";
        return 1;
    }
    // GL state whose window the host destroyed is not torn down.
    if (show.windowLost()) XEndWithLostWindow();
    if (!show.unreadSetting().empty()) {
        std::cerr << UnreadSettingLine(show.unreadSetting(), settings.filePath()) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace tavro
