/*
 * Shows the picture inside a window that another program owns, under a Qt application made for
 * this run; it returns 1 with a line on standard error when the X display or that window cannot be
 * had.
 */
#include <QApplication>

#include <iostream>

#include "platform/linux/mode_entry.h"
#include "platform/qt/device_pixels.h"
#include "platform/x11/hosted_show.h"
#include "platform/x11/x_display_check.h"

namespace tavro::modes {

int RunHostedShow(ProgramArguments args, unsigned long windowId, const ShowOptions& showOptions) {
    if (!UseXcbPlatform()) {
        std::cerr << "tavro: cannot open the X display to draw into window 0x" << std::hex
                  << windowId << std::dec << "\n";
        return 1;
    }
    // Comes before the application object, because Qt settles its screen scaling while that object
    // is constructed.
    UseDevicePixels();
    QApplication application(args.argc, args.argv);
    HostedShow show(static_cast<xcb_window_t>(windowId), showOptions);
    if (!show.run()) {
        std::cerr << "tavro: there is no window 0x" << std::hex << windowId << std::dec
                  << " to draw into\n";
        return 1;
    }
    // As in the preview: GL state whose window the host destroyed is not torn down.
    if (show.windowLost()) LostWindowGuard::EndNow();
    return 0;
}

}  // namespace tavro::modes
