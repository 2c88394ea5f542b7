#include <QApplication>

#include "platform/linux/linux_mode_host.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/ini_settings_service.h"
#include "platform/qt/qt_screen_refresh.h"
#include "platform/x11/saver_window_qt.h"
#include "platform/qt/twips.h"
#include "platform/x11/x11_screen_metrics.h"
#include "platform/x11/x11_window_search.h"
#include "platform/x11/x_display_check.h"
#include "platform/x11/xrandr_resolution_changer.h"

namespace tavro {

void LinuxModeHost::runSaver() {
    if (!xServerAnswers()) return;
    UseDevicePixels();
    QApplication application(argc_, argv_);
    IniSettingsService settings(IniSettingsService::UserSettingsPath());
    XrandrResolutionChanger resolution;
    X11ScreenMetrics screen(TwipsPerPixel());
    // The text is shown on the primary monitor, and so is paced to its refresh.
    QtScreenRefresh refresh;
    const SaverServices services{
        {settings, system_, resolution, screen, clock_, frameClock_, refresh, timeOfDay_, random_},
        sleeper_, passwords_, flags_, registry_};
    SaverWindowQt window(services);
    window.load();
    QApplication::exec();
}

bool LinuxModeHost::noWindowWithCaption(std::string_view caption) {
    // Without a display there is no window at all, and the saver's own start then ends quietly.
    return !X11WindowWithTitleExists(caption).value_or(false);
}

}  // namespace tavro
