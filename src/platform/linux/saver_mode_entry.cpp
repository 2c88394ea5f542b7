#include <QApplication>

#include "platform/linux/mode_entry.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/saver_window_qt.h"
#include "platform/x11/x11_window_search.h"
#include "platform/x11/x_display_check.h"

namespace tavro::modes {

void RunSaver(ProgramArguments args) {
    if (!UseXcbPlatform()) return;
    UseDevicePixels();
    QApplication application(args.argc, args.argv);
    SaverWindowQt window;
    window.load();
    QApplication::exec();
}

bool NoWindowWithCaption(ProgramArguments, const char* caption) {
    // Without a display there is no window at all, and the saver's own start then ends quietly.
    return !X11WindowWithTitleExists(caption).value_or(false);
}

}  // namespace tavro::modes
