#pragma once

#include <cstdint>
#include <optional>

#include "platform/ports/resolution_changer.h"

struct _XDisplay;

namespace tavro {

// The screen resolution through XRandR, on a connection of its own. A size the screen offers no
// mode for, or a server without RandR, leaves the screen as it is and is not a failure.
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
    std::optional<Size> rootSize();
    bool waitForRootSize(std::int32_t width, std::int32_t height);

    _XDisplay* display_ = nullptr;
    bool hasRandr_ = false;
};

}  // namespace tavro
