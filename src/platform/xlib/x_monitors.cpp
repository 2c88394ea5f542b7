/*
 * Finds the area the show is placed on and its refresh rate by asking the X server anew on each
 * call; nothing is cached. When RandR is too old or yields nothing usable, the monitor's area
 * falls back to the whole root window and the rate to no value.
 */
#include "platform/xlib/x_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace tavro {
namespace {

// Compares the version as a pair: for a wanted minor of 5, both 1.5 and 2.0 pass and 1.4 does not.
bool HasRandr(Display* display, int wantedMinor) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) != 0 &&
           XRRQueryVersion(display, &major, &minor) != 0 && (major > 1 || (major == 1 && minor >= wantedMinor));
}

// Areas that merely touch give an empty one. A monitor at x 1800, 400 wide, on a root 1920 wide
// has left 1800 and right min(2200, 1920) = 1920, which leaves a width of 120.
XArea Intersected(const XArea& a, const XArea& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// Pixels per second over pixels per pass: 148500000 / (2200 * 1125) is 60 Hz. Interlaced modes
// draw half the lines per pass, so 74250000 / (2200 * 562.5) is 60 as well. Zero totals give 0,
// which the caller takes as unknown.
double ModeRate(const XRRModeInfo& mode) {
    if (mode.hTotal == 0 || mode.vTotal == 0) return 0;
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) lines *= 2;
    if (mode.modeFlags & RR_Interlace) lines /= 2;
    return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
}

}  // namespace

XArea RootArea(Display* display) {
    if (display == nullptr) return {};
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth)) {
        return {};
    }
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

XArea PrimaryMonitorArea(Display* display) {
    if (display == nullptr) return {};
    const XArea root = RootArea(display);
    if (!HasRandr(display, 5)) return root;
    int count = 0;
    // True asks for active monitors only.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (monitors == nullptr) return root;
    int chosen = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i) {
        if (monitors[i].primary) {
            chosen = i;
            break;
        }
    }
    XArea primary = root;
    if (chosen >= 0) {
        const XRRMonitorInfo& monitor = monitors[chosen];
        // A monitor reaching past the root (a layout being changed) counts as far as the root.
        primary = Intersected({monitor.x, monitor.y, monitor.width, monitor.height}, root);
        if (primary.empty()) primary = root;
    }
    XRRFreeMonitors(monitors);
    return primary;
}

std::optional<double> PrimaryRefreshRateHz(Display* display) {
    if (display == nullptr || !HasRandr(display, 3)) return std::nullopt;
    const Window root = DefaultRootWindow(display);
    // The Current variant returns what the server already knows, without the slow probing of
    // outputs that the plain call can cause.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) return std::nullopt;
    RROutput output = XRRGetOutputPrimary(display, root);
    if (output == None && resources->noutput > 0) output = resources->outputs[0];
    std::optional<double> rate;
    if (XRROutputInfo* info = output != None ? XRRGetOutputInfo(display, resources, output) : nullptr) {
        if (XRRCrtcInfo* crtc = info->crtc != None ? XRRGetCrtcInfo(display, resources, info->crtc) : nullptr) {
            // The crtc holds only the id of its mode; the timings are in the screen's mode list.
            for (int i = 0; i < resources->nmode; ++i) {
                if (resources->modes[i].id == crtc->mode && ModeRate(resources->modes[i]) > 0) {
                    rate = ModeRate(resources->modes[i]);
                }
            }
            XRRFreeCrtcInfo(crtc);
        }
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(resources);
    return rate;
}

}  // namespace tavro
