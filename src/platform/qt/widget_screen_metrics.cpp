/*
 * Measures the widget anew on each call, and gives 0 once the QPointer has gone null with the
 * widget's destruction.
 */
#include "platform/qt/widget_screen_metrics.h"

#include <cmath>

namespace tavro {

namespace {

// 800 pixels at 15 twips each give 12000.
std::int32_t ToTwips(int pixels, double twipsPerPixel) {
    return static_cast<std::int32_t>(std::lround(pixels * twipsPerPixel));
}

}  // namespace

std::int32_t WidgetScreenMetrics::screenWidthTwips() {
    return widget_ ? ToTwips(widget_->width(), twipsPerPixel_) : 0;
}

std::int32_t WidgetScreenMetrics::screenHeightTwips() {
    return widget_ ? ToTwips(widget_->height(), twipsPerPixel_) : 0;
}

}  // namespace tavro
