#include "platform/x11/xrandr_resolution_changer.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <thread>

namespace tavro {

namespace {

// A size change is applied by the server at once, but a slow server may report the old root
// size for a moment; the placement that follows must see the new one.
constexpr auto kSettleTimeout = std::chrono::seconds(2);
constexpr auto kSettlePoll = std::chrono::milliseconds(10);

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XrandrResolutionChanger::XrandrResolutionChanger(const char* displayName)
    : display_(XOpenDisplay(displayName)) {
    if (!display_) return;
    int eventBase = 0;
    int errorBase = 0;
    hasRandr_ = XRRQueryExtension(display_, &eventBase, &errorBase) != 0;
}

XrandrResolutionChanger::~XrandrResolutionChanger() {
    if (display_) XCloseDisplay(display_);
}

std::optional<XrandrResolutionChanger::Size> XrandrResolutionChanger::rootSize() {
    if (!display_) return std::nullopt;
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(display_, DefaultRootWindow(display_), &root, &x, &y, &width, &height,
                      &border, &depth)) {
        return std::nullopt;
    }
    return Size{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

std::optional<std::int32_t> XrandrResolutionChanger::currentWidth() {
    const auto size = rootSize();
    if (!size) return std::nullopt;
    return size->width;
}

std::optional<std::int32_t> XrandrResolutionChanger::currentHeight() {
    const auto size = rootSize();
    if (!size) return std::nullopt;
    return size->height;
}

bool XrandrResolutionChanger::waitForRootSize(std::int32_t width, std::int32_t height) {
    const auto deadline = std::chrono::steady_clock::now() + kSettleTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto size = rootSize();
        if (size && size->width == width && size->height == height) return true;
        std::this_thread::sleep_for(kSettlePoll);
    }
    return false;
}

bool XrandrResolutionChanger::changeResolution(std::int32_t width, std::int32_t height) {
    if (!display_) return false;
    const auto current = rootSize();
    if (!current) return false;
    if (current->width == width && current->height == height) return true;
    if (!hasRandr_) return true;

    const Window root = DefaultRootWindow(display_);
    XRRScreenConfiguration* config = XRRGetScreenInfo(display_, root);
    if (!config) return true;
    int sizeCount = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(config, &sizeCount);
    int match = -1;
    for (int i = 0; i < sizeCount; ++i) {
        if (sizes[i].width == width && sizes[i].height == height) {
            match = i;
            break;
        }
    }
    if (match >= 0) {
        Rotation rotation = 0;
        XRRConfigCurrentConfiguration(config, &rotation);
        // A refused change (another client changed the configuration meanwhile) must not end
        // the program through the default error handler.
        auto* previous = XSetErrorHandler(IgnoreXError);
        XRRSetScreenConfig(display_, config, root, match, rotation, CurrentTime);
        XSync(display_, False);
        XSetErrorHandler(previous);
    }
    XRRFreeScreenConfigInfo(config);
    if (match >= 0) waitForRootSize(width, height);
    return true;
}

}  // namespace tavro
