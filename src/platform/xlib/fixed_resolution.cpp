/*
 * Asks RootArea on each call, so no size is kept from one call to the next.
 */
#include "platform/xlib/fixed_resolution.h"

#include "platform/xlib/x_monitors.h"

namespace tavro {

std::optional<std::int32_t> FixedResolution::currentWidth() { return RootArea(display_).width; }

std::optional<std::int32_t> FixedResolution::currentHeight() { return RootArea(display_).height; }

}  // namespace tavro
