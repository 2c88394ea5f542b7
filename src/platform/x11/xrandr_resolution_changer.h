#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ports/resolution_changer.h"

struct _XDisplay;

namespace tavro {

// The screen resolution through XRandR, on a connection of its own. "The screen" is the
// primary monitor: its present size is read, and a change sets a mode of the asked size on the
// primary output alone, keeping its place, rotation and the other monitors as they are. The
// screen's own size follows only where that output is the whole screen. Asked for the size it
// had before the first change, the changer puts back exactly what was there: the same mode (so
// the same refresh rate), place and screen size. A size the output offers no mode for, or a
// server without RandR, leaves the screen as it is and is not a failure.
class XrandrResolutionChanger final : public ResolutionChanger {
public:
    // Opens the named display, or $DISPLAY when null.
    explicit XrandrResolutionChanger(const char* displayName = nullptr);
    ~XrandrResolutionChanger() override;
    XrandrResolutionChanger(const XrandrResolutionChanger&) = delete;
    XrandrResolutionChanger& operator=(const XrandrResolutionChanger&) = delete;

    std::optional<std::int32_t> currentWidth() override;
    std::optional<std::int32_t> currentHeight() override;
    bool changeResolution(std::int32_t width, std::int32_t height) override;

private:
    struct Size {
        std::int32_t width;
        std::int32_t height;
    };
    // The primary output's CRTC as it was before the first change.
    // X ids held as Xlib does (XID), without Xlib's header here: it defines macros that
    // clash with Qt's.
    struct SavedOutput {
        unsigned long crtc = 0;
        unsigned long mode = 0;
        unsigned short rotation = 1;
        int x = 0;
        int y = 0;
        std::vector<unsigned long> outputs;
        Size size{};
        Size screen{};
        int screenWidthMm = 0;
        int screenHeightMm = 0;
    };

    std::optional<Size> screenSize();
    bool waitForScreenSize(std::int32_t width, std::int32_t height);
    bool changePrimaryOutput(std::int32_t width, std::int32_t height);
    void putBack();
    void changeWholeScreen(std::int32_t width, std::int32_t height);

    _XDisplay* display_ = nullptr;
    bool hasRandr_ = false;
    bool hasOutputs_ = false;  // RandR 1.2 or later: outputs and CRTCs
    std::optional<SavedOutput> saved_;
};

}  // namespace tavro
