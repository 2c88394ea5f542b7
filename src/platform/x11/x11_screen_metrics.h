#pragma once

#include <QSize>

#include "platform/ports/screen_metrics.h"

namespace tavro {

// The screen the show is placed on: the primary monitor's present size (the whole X screen
// where there are no monitors), asked of the server each time, so that a resolution change made
// just before shows at once (Qt's own screen list follows it only later).
class X11ScreenMetrics final : public ScreenMetrics {
public:
    explicit X11ScreenMetrics(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}
    std::int32_t screenWidthTwips() override;
    std::int32_t screenHeightTwips() override;

private:
    static QSize primarySize();
    double twipsPerPixel_;
};

// The X root window's size in pixels, or Qt's primary screen when X cannot be asked.
QSize X11RootSize();

}  // namespace tavro
