/*
 * Sets the primary monitor to an asked size and later restores it. changeResolution compares the
 * asked size with the present one, then picks between putBack, a mode change on one CRTC
 * (changePrimaryOutput) and, before RandR 1.2, a change of the whole screen (changeWholeScreen).
 * They share saved_: the first CRTC change fills it, later ones leave it alone, and putBack
 * empties it. Requests that alter the configuration run under IgnoredErrors, whose closing sync
 * completes before waitForScreenSize starts polling.
 */
#include "platform/x11/xrandr_resolution_changer.h"

#include "platform/x11/screen_size_after.h"
#include "platform/xlib/x_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace tavro {

namespace {

// A size change is applied by the server at once, but a slow server may report the old size
// for a moment; the placement that follows must see the new one.
constexpr auto kSettleTimeout = std::chrono::seconds(2);
constexpr auto kSettlePoll = std::chrono::milliseconds(10);

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A refused request (another client changed the configuration meanwhile) must not end the
// program through the default error handler.
class IgnoredErrors {
public:
    // Xlib keeps one error handler for the whole process, not one per connection, so the scope of
    // this object should stay short.
    explicit IgnoredErrors(Display* display) : display_(display), previous_(XSetErrorHandler(IgnoreXError)) {}
    ~IgnoredErrors() {
        // Errors arrive asynchronously. The sync brings in those of requests still under way while
        // IgnoreXError is installed; restoring the handler first would hand them to the previous
        // one.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    IgnoredErrors(const IgnoredErrors&) = delete;
    IgnoredErrors& operator=(const IgnoredErrors&) = delete;

private:
    Display* display_;
    XErrorHandler previous_;
};

// The free function is a template argument, so the deleter holds no state and the unique_ptr needs
// no pointer to it.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* value) const {
        if (value) Free(value);
    }
};
using Resources = std::unique_ptr<XRRScreenResources, Freer<XRRScreenResources, XRRFreeScreenResources>>;
using OutputInfo = std::unique_ptr<XRROutputInfo, Freer<XRROutputInfo, XRRFreeOutputInfo>>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, Freer<XRRCrtcInfo, XRRFreeCrtcInfo>>;

// Tests single bits because a Rotation can carry reflection flags beside the angle.
bool Sideways(Rotation rotation) { return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0; }

// Pixel clock over pixels per frame, blanking included: 148,500,000 / (2200 x 1125) = 60 Hz. A
// mode with a zero total gives 0 instead of a division by zero.
double RefreshOf(const XRRModeInfo& mode) {
    const double dots = static_cast<double>(mode.hTotal) * mode.vTotal;
    return dots > 0 ? mode.dotClock / dots : 0.0;
}

// The result points into `resources` and is valid only as long as that is.
const XRRModeInfo* ModeById(const XRRScreenResources& resources, RRMode id) {
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id) return &resources.modes[i];
    }
    return nullptr;
}

// The primary output, or the first output showing a picture when none is marked primary.
RROutput PrimaryOutput(Display* display, Window root, const XRRScreenResources& resources) {
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary != 0) {
        OutputInfo info(XRRGetOutputInfo(display, const_cast<XRRScreenResources*>(&resources), primary));
        // An output without a CRTC shows nothing, so a primary mark on it is passed over and the
        // search below decides.
        if (info && info->crtc != 0) return primary;
    }
    for (int i = 0; i < resources.noutput; ++i) {
        OutputInfo info(XRRGetOutputInfo(display, const_cast<XRRScreenResources*>(&resources),
                                         resources.outputs[i]));
        if (info && info->crtc != 0) return resources.outputs[i];
    }
    return 0;
}

// Whether a CRTC other than `crtc` shows a picture.
bool OthersActive(Display* display, XRRScreenResources& resources, RRCrtc crtc) {
    for (int i = 0; i < resources.ncrtc; ++i) {
        if (resources.crtcs[i] == crtc) continue;
        CrtcInfo info(XRRGetCrtcInfo(display, &resources, resources.crtcs[i]));
        // Mode 0 (None) marks a CRTC that is switched off.
        if (info && info->mode != 0) return true;
    }
    return false;
}

}  // namespace

XrandrResolutionChanger::XrandrResolutionChanger(const char* displayName)
    : display_(XOpenDisplay(displayName)) {
    if (!display_) return;
    int eventBase = 0;
    int errorBase = 0;
    hasRandr_ = XRRQueryExtension(display_, &eventBase, &errorBase) != 0;
    int major = 0;
    int minor = 0;
    // The version is asked for only when the extension exists. 1.1 gives false, 1.2 and 2.0 give
    // true.
    hasOutputs_ = hasRandr_ && XRRQueryVersion(display_, &major, &minor) != 0 &&
                  (major > 1 || (major == 1 && minor >= 2));
}

XrandrResolutionChanger::~XrandrResolutionChanger() {
    if (display_) XCloseDisplay(display_);
}

std::optional<XrandrResolutionChanger::Size> XrandrResolutionChanger::screenSize() {
    const XArea monitor = PrimaryMonitorArea(display_);
    if (monitor.empty()) return std::nullopt;
    return Size{monitor.width, monitor.height};
}

std::optional<std::int32_t> XrandrResolutionChanger::currentWidth() {
    const auto size = screenSize();
    if (!size) return std::nullopt;
    return size->width;
}

std::optional<std::int32_t> XrandrResolutionChanger::currentHeight() {
    const auto size = screenSize();
    if (!size) return std::nullopt;
    return size->height;
}

// Polls until the monitor reports the size or the timeout passes, about 200 looks at most. The
// callers here ignore the result, so a timeout does not turn a change into a failure.
bool XrandrResolutionChanger::waitForScreenSize(std::int32_t width, std::int32_t height) {
    const auto deadline = std::chrono::steady_clock::now() + kSettleTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto size = screenSize();
        if (size && size->width == width && size->height == height) return true;
        std::this_thread::sleep_for(kSettlePoll);
    }
    return false;
}

// False means only that there is no display or its size can't be read; a size that could not be
// set still returns true.
bool XrandrResolutionChanger::changeResolution(std::int32_t width, std::int32_t height) {
    if (!display_) return false;
    const auto current = screenSize();
    if (!current) return false;
    if (current->width == width && current->height == height) return true;
    if (!hasRandr_) return true;
    // Tested before any search for a mode, since a search by size could settle on another mode.
    // After 1920 x 1080 became 800 x 600, asking for 1920 x 1080 again comes here.
    if (saved_ && saved_->size.width == width && saved_->size.height == height) {
        putBack();
    } else if (!hasOutputs_ || !changePrimaryOutput(width, height)) {
        // Does its own waiting. With RandR 1.2 or later, a false from changePrimaryOutput means no
        // request was sent, so there is nothing to wait for.
        if (!hasOutputs_) changeWholeScreen(width, height);
        return true;
    }
    waitForScreenSize(width, height);
    return true;
}

// A mode of the asked size on the primary output's CRTC, the one nearest the present refresh
// rate; false when the output offers none.
bool XrandrResolutionChanger::changePrimaryOutput(std::int32_t width, std::int32_t height) {
    const Window root = DefaultRootWindow(display_);
    Resources resources(XRRGetScreenResourcesCurrent(display_, root));
    if (!resources) return false;
    const RROutput output = PrimaryOutput(display_, root, *resources);
    if (output == 0) return false;
    OutputInfo outputInfo(XRRGetOutputInfo(display_, resources.get(), output));
    if (!outputInfo || outputInfo->crtc == 0) return false;
    CrtcInfo crtc(XRRGetCrtcInfo(display_, resources.get(), outputInfo->crtc));
    if (!crtc || crtc->mode == 0) return false;

    const XRRModeInfo* present = ModeById(*resources, crtc->mode);
    // With the present mode unknown this is 0, and the comparison below then favours the lowest
    // rate.
    const double presentRefresh = present ? RefreshOf(*present) : 0.0;
    const bool sideways = Sideways(crtc->rotation);
    const XRRModeInfo* chosen = nullptr;
    for (int i = 0; i < outputInfo->nmode; ++i) {
        const XRRModeInfo* mode = ModeById(*resources, outputInfo->modes[i]);
        if (!mode) continue;
        // Modes are listed unrotated: on an output turned by 90 degrees, a 1920 x 1080 mode shows
        // as 1080 x 1920.
        const int shownWidth = static_cast<int>(sideways ? mode->height : mode->width);
        const int shownHeight = static_cast<int>(sideways ? mode->width : mode->height);
        if (shownWidth != width || shownHeight != height) continue;
        // With 60 Hz present, 59.94 beats 75 (0.06 against 15). The strict comparison keeps the
        // earlier mode on a tie.
        if (!chosen || std::abs(RefreshOf(*mode) - presentRefresh) <
                           std::abs(RefreshOf(*chosen) - presentRefresh)) {
            chosen = mode;
        }
    }
    if (!chosen) return false;

    const int screenNumber = DefaultScreen(display_);
    const ScreenSize screenBefore{DisplayWidth(display_, screenNumber), DisplayHeight(display_, screenNumber)};
    // Filled once, so going from 1920 x 1080 to 1024 x 768 and then 800 x 600 still leads back to
    // 1920 x 1080.
    if (!saved_) {
        SavedOutput saved;
        saved.crtc = outputInfo->crtc;
        saved.mode = crtc->mode;
        saved.rotation = crtc->rotation;
        saved.x = crtc->x;
        saved.y = crtc->y;
        // Copied, because the array belongs to `crtc` and is freed with it.
        saved.outputs.assign(crtc->outputs, crtc->outputs + crtc->noutput);
        saved.size = Size{static_cast<std::int32_t>(crtc->width), static_cast<std::int32_t>(crtc->height)};
        saved.screen = Size{screenBefore.width, screenBefore.height};
        saved.screenWidthMm = DisplayWidthMM(display_, screenNumber);
        saved.screenHeightMm = DisplayHeightMM(display_, screenNumber);
        saved_ = saved;
    }
    const ScreenSize screenAfter = ScreenSizeAfter(
        screenBefore,
        OutputPlace{crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height)},
        OthersActive(display_, *resources, outputInfo->crtc), ScreenSize{width, height});

    IgnoredErrors ignored(display_);
    const auto setScreen = [&] {
        if (screenAfter == screenBefore) return;
        // Millimetres scale with the pixels to keep the dots per inch: 508 mm at 1920 wide becomes
        // 339 mm at 1280 (338.67 rounded).
        const int mmWidth = static_cast<int>(std::lround(
            DisplayWidthMM(display_, screenNumber) * double(screenAfter.width) / screenBefore.width));
        const int mmHeight = static_cast<int>(std::lround(
            DisplayHeightMM(display_, screenNumber) * double(screenAfter.height) / screenBefore.height));
        XRRSetScreenSize(display_, root, screenAfter.width, screenAfter.height, mmWidth, mmHeight);
    };
    // A screen grows before the output needs the room, and shrinks once it no longer does.
    const bool grows = screenAfter.width > screenBefore.width || screenAfter.height > screenBefore.height;
    if (grows) setScreen();
    // Only the mode differs from what the CRTC has now. The status is not looked at, so a refused
    // request also ends in true.
    XRRSetCrtcConfig(display_, resources.get(), outputInfo->crtc, CurrentTime, crtc->x, crtc->y,
                     chosen->id, crtc->rotation, crtc->outputs, crtc->noutput);
    if (!grows) {
        // Returns once the server has handled the requests before it, so the CRTC has been dealt
        // with when the smaller screen is asked for.
        XSync(display_, False);
        setScreen();
    }
    return true;
}

// Exactly what the first change replaced: the mode, place and rotation of the primary CRTC,
// and the screen's size in pixels and millimetres.
void XrandrResolutionChanger::putBack() {
    // A copy, because the reset destroys the original. With saved_ empty, the next change records
    // a new starting point.
    const SavedOutput saved = *saved_;
    saved_.reset();
    const Window root = DefaultRootWindow(display_);
    const int screenNumber = DefaultScreen(display_);
    // Fetched anew, as the CRTC request carries this list's configuration timestamp and the server
    // refuses an outdated one.
    Resources resources(XRRGetScreenResourcesCurrent(display_, root));
    if (!resources) return;
    IgnoredErrors ignored(display_);
    const bool grows = saved.screen.width > DisplayWidth(display_, screenNumber) ||
                       saved.screen.height > DisplayHeight(display_, screenNumber);
    const auto setScreen = [&] {
        // The recorded millimetres are used as they were, so no rounding from the scaling is left
        // behind.
        XRRSetScreenSize(display_, root, saved.screen.width, saved.screen.height,
                         saved.screenWidthMm, saved.screenHeightMm);
    };
    if (grows) setScreen();
    // Xlib wants a pointer to non-const ids, and `saved` is const.
    std::vector<RROutput> outputs(saved.outputs.begin(), saved.outputs.end());
    XRRSetCrtcConfig(display_, resources.get(), saved.crtc, CurrentTime, saved.x, saved.y,
                     saved.mode, saved.rotation, outputs.data(), static_cast<int>(outputs.size()));
    if (!grows) {
        XSync(display_, False);
        setScreen();
    }
}

// RandR before 1.2 knows only the screen's size.
void XrandrResolutionChanger::changeWholeScreen(std::int32_t width, std::int32_t height) {
    // This path leaves saved_ empty, so a return to the first size is another search by size.
    const Window root = DefaultRootWindow(display_);
    XRRScreenConfiguration* config = XRRGetScreenInfo(display_, root);
    if (!config) return;
    int sizeCount = 0;
    // Points into `config`, which therefore is freed only after the last use of the list.
    const XRRScreenSize* sizes = XRRConfigSizes(config, &sizeCount);
    int match = -1;
    for (int i = 0; i < sizeCount; ++i) {
        if (sizes[i].width == width && sizes[i].height == height) {
            // The index itself is kept, since XRRSetScreenConfig names a size by its place in this
            // list.
            match = i;
            break;
        }
    }
    if (match >= 0) {
        Rotation rotation = 0;
        // Read so that the request can pass the present rotation back unchanged.
        XRRConfigCurrentConfiguration(config, &rotation);
        IgnoredErrors ignored(display_);
        XRRSetScreenConfig(display_, config, root, match, rotation, CurrentTime);
    }
    XRRFreeScreenConfigInfo(config);
    if (match >= 0) waitForScreenSize(width, height);
}

}  // namespace tavro
