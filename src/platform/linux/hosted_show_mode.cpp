#include <QApplication>

#include <iostream>

#include "platform/linux/linux_mode_host.h"
#include "platform/qt/device_pixels.h"
#include "platform/posix/ini_settings_service.h"
#include "platform/qt/qt_screen_refresh.h"
#include "platform/qt/twips.h"
#include "platform/qt/widget_screen_metrics.h"
#include "platform/x11/fixed_resolution.h"
#include "platform/x11/hosted_show.h"

namespace tavro {

int LinuxModeHost::runHostedShow(unsigned long windowId, const ShowOptions& showOptions) {
    if (!xServerAnswers()) return exitStatus_;
    UseDevicePixels();
    QApplication application(argc_, argv_);
    HostedShow show(static_cast<xcb_window_t>(windowId), showOptions);
    IniSettingsService settings(IniSettingsService::UserSettingsPath());
    // The screen is the host's: its size is reported and never changed.
    FixedResolution resolution;
    WidgetScreenMetrics screen(&show.canvas(), TwipsPerPixel());
    QtScreenRefresh refresh(&show.canvas());
    if (!show.run({settings, system_, resolution, screen, clock_, frameClock_, refresh, timeOfDay_, random_})) {
        std::cerr << "tavro: there is no window 0x" << std::hex << windowId << std::dec
                  << " to draw into\n";
        return 1;
    }
    // As in the preview: GL state whose window the host destroyed is not torn down.
    if (show.windowLost()) LostWindowGuard::EndNow();
    return 0;
}

}  // namespace tavro
