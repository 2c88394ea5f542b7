#include <QApplication>

#include "display/display_state.h"
#include "platform/linux/linux_mode_host.h"
#include "platform/qt/device_pixels.h"
#include "platform/x11/preview_form_qt.h"
#include "platform/x11/x_display_check.h"
#include "startup/preview_state.h"

namespace tavro {

void LinuxModeHost::runPreview(std::int32_t previewParent) {
    // The host's window is an X window, so the preview must be on X whatever the session.
    if (!xServerAnswers()) return;
    UseDevicePixels();
    QApplication application(argc_, argv_);
    PreviewState state;
    state.previewParent = previewParent;
    state.firstTick = true;
    DisplayState display;
    PreviewFormQt form(state, display);
    form.load();
    QApplication::exec();
    // The host destroyed our windows with its own. Tearing down a GL context whose window is
    // gone corrupts the heap of Mesa's software renderer, and a preview has nothing to save.
    if (form.pictureWindowLost()) LostWindowGuard::EndNow();
}

}  // namespace tavro
