/*
 * Takes the rate from the widget's screen, or from the primary one when the widget is gone, and
 * gives nullopt without a screen.
 */
#include "platform/qt/qt_screen_refresh.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavro {

std::optional<double> QtScreenRefresh::refreshRateHz() {
    QScreen* screen = window_ ? window_->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->refreshRate();
}

}  // namespace tavro
