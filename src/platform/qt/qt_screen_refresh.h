#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/ports/screen_refresh.h"

namespace tavro {

// The refresh rate of the screen a widget's window is on, or of the primary screen (on X11, Qt
// has it from XRandR). Asked only while a Qt application exists.
class QtScreenRefresh final : public ScreenRefresh {
public:
    explicit QtScreenRefresh(QWidget* window = nullptr) : window_(window) {}
    std::optional<double> refreshRateHz() override;

private:
    QPointer<QWidget> window_;
};

}  // namespace tavro
