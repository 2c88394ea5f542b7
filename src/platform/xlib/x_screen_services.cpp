/*
 * Answers questions about size, scale and refresh rate from the X server, with sizes converted
 * from pixels to twips. The scale is worked out by XTwipsPerPixel() and handed to the metrics
 * classes when they are built, so a later change of the resource does not reach them.
 */
#include "platform/xlib/x_screen_services.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>

#include "platform/xlib/x_monitors.h"

namespace tavro {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kDefaultDpi = 96.0;

// Rounds to the nearest twip: 1920 pixels at 15 twips each give 28800.
std::int32_t ToTwips(int pixels, double twipsPerPixel) {
    return static_cast<std::int32_t>(std::lround(pixels * twipsPerPixel));
}

XArea ShowArea(Display* display) {
    const XArea monitor = PrimaryMonitorArea(display);
    return monitor.empty() ? RootArea(display) : monitor;
}

XArea WindowArea(Display* display, Window window) {
    XWindowAttributes attributes{};
    // A failed query yields an empty area, which the callers report as 0 twips.
    if (!display || !XGetWindowAttributes(display, window, &attributes)) return {};
    return {0, 0, attributes.width, attributes.height};
}

}  // namespace

double XTwipsPerPixel(Display* display) {
    const char* resources = display ? XResourceManagerString(display) : nullptr;
    double dpi = kDefaultDpi;
    if (resources) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
                const double asked = std::atof(value.addr);
                // Text that is not a number reads as 0 and leaves the default. 96 gives 15 twips
                // per pixel, 144 gives 10.
                if (asked > 0) dpi = asked;
            }
            XrmDestroyDatabase(database);
        }
    }
    return kTwipsPerInch / dpi;
}

std::int32_t XScreenMetrics::screenWidthTwips() { return ToTwips(ShowArea(display_).width, twipsPerPixel_); }

std::int32_t XScreenMetrics::screenHeightTwips() { return ToTwips(ShowArea(display_).height, twipsPerPixel_); }

std::int32_t XWindowMetrics::screenWidthTwips() { return ToTwips(WindowArea(display_, window_).width, twipsPerPixel_); }

std::int32_t XWindowMetrics::screenHeightTwips() {
    return ToTwips(WindowArea(display_, window_).height, twipsPerPixel_);
}

std::optional<double> XScreenRefresh::refreshRateHz() {
    // A separate flag is needed because rate_ may stay empty, and an empty answer is kept too, not
    // asked for again.
    if (!asked_) {
        rate_ = PrimaryRefreshRateHz(display_);
        asked_ = true;
    }
    return rate_;
}

}  // namespace tavro
