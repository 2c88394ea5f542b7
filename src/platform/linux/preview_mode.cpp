#include <chrono>

#include "display/display_state.h"
#include "platform/linux/linux_mode_host.h"
#include "platform/xlib/x_connection.h"
#include "platform/xlib/x_event_loop.h"
#include "platform/xlib/x_preview_form.h"
#include "platform/xlib/x_screen_services.h"
#include "startup/preview_state.h"

namespace tavro {

// The host's window is an X window, so the preview is on X whatever the session; it runs on X
// and GLX directly, with no Qt application.
void LinuxModeHost::runPreview(std::int32_t previewParent) {
    XConnection connection;
    if (!showConnected(connection)) return;
    XEventLoop loop(connection.display());
    PreviewState state;
    state.previewParent = previewParent;
    state.firstTick = true;
    DisplayState display;
    XPreviewForm form(loop, state, display, XTwipsPerPixel(connection.display()));
    form.load();
    const auto unloaded = [&form] { return form.unloaded(); };
    while (!unloaded()) loop.runUntil(XEventLoop::Clock::now() + std::chrono::hours(1), unloaded);
    // The host destroyed our windows with its own. Tearing down a GL context whose window is
    // gone corrupts the heap of Mesa's software renderer, and a preview has nothing to save.
    if (form.pictureWindowLost()) XEndWithLostWindow();
}

}  // namespace tavro
