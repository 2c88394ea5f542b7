#pragma once

#include <cstdint>
#include <optional>

#include "platform/ports/screen_metrics.h"
#include "platform/ports/screen_refresh.h"

struct _XDisplay;

namespace tavro {

// Twips per pixel as desktops on X ask for a scale: 1440 per inch at the Xft.dpi resource, or
// at 96 dots per inch where it is not set (the server's own dots per inch are a guess of the
// monitor's size, and no desktop lays out by them).
double XTwipsPerPixel(_XDisplay* display);

// The screen the show is placed on: the primary monitor's present size (the whole X screen where
// there are no monitors), asked of the server each time, so that a resolution change made just
// before shows at once.
class XScreenMetrics final : public ScreenMetrics {
public:
    XScreenMetrics(_XDisplay* display, double twipsPerPixel) : display_(display), twipsPerPixel_(twipsPerPixel) {}
    std::int32_t screenWidthTwips() override;
    std::int32_t screenHeightTwips() override;

private:
    _XDisplay* display_;
    double twipsPerPixel_;
};

// A host's window as the show's screen: its present size, asked of the server each time.
class XWindowMetrics final : public ScreenMetrics {
public:
    XWindowMetrics(_XDisplay* display, unsigned long window, double twipsPerPixel)
        : display_(display), window_(window), twipsPerPixel_(twipsPerPixel) {}
    std::int32_t screenWidthTwips() override;
    std::int32_t screenHeightTwips() override;

private:
    _XDisplay* display_;
    unsigned long window_;
    double twipsPerPixel_;
};

// The primary output's refresh rate, asked of RandR once: the frames are paced to it.
class XScreenRefresh final : public ScreenRefresh {
public:
    explicit XScreenRefresh(_XDisplay* display) : display_(display) {}
    std::optional<double> refreshRateHz() override;

private:
    _XDisplay* display_;
    bool asked_ = false;
    std::optional<double> rate_;
};

}  // namespace tavro
