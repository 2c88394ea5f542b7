/*
 * Reads the size afresh on each call, from the root window of display_ when that is set, otherwise
 * from X11RootSize().
 */
#include "platform/x11/fixed_resolution.h"

#include "platform/x11/x11_screen_metrics.h"
#include "platform/xlib/x_monitors.h"

namespace tavro {

std::optional<std::int32_t> FixedResolution::currentWidth() {
    return display_ ? RootArea(display_).width : X11RootSize().width();
}

std::optional<std::int32_t> FixedResolution::currentHeight() {
    return display_ ? RootArea(display_).height : X11RootSize().height();
}

}  // namespace tavro
