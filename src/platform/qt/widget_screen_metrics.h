#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/ports/screen_metrics.h"

namespace tavro {

// The size of a host's window, for a show drawn into a window it was given.
class WidgetScreenMetrics final : public ScreenMetrics {
public:
    WidgetScreenMetrics(QWidget* widget, double twipsPerPixel)
        : widget_(widget), twipsPerPixel_(twipsPerPixel) {}
    std::int32_t screenWidthTwips() override;
    std::int32_t screenHeightTwips() override;

private:
    QPointer<QWidget> widget_;
    double twipsPerPixel_;
};

}  // namespace tavro
