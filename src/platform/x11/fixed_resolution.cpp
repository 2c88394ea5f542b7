#include "platform/x11/fixed_resolution.h"

#include "platform/x11/x11_screen_metrics.h"

namespace tavro {

std::optional<std::int32_t> FixedResolution::currentWidth() { return X11RootSize().width(); }

std::optional<std::int32_t> FixedResolution::currentHeight() { return X11RootSize().height(); }

}  // namespace tavro
