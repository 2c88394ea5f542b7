/*
 * Counts show and hide requests and touches Qt's cursor only when the count crosses between 0 and
 * -1.
 */
#include "platform/qt/qt_pointer_display.h"

#include <QCursor>
#include <QGuiApplication>

namespace tavro {

QtPointerDisplay::~QtPointerDisplay() {
    if (pushed_ && qGuiApp) QGuiApplication::restoreOverrideCursor();
}

void QtPointerDisplay::showCursor(bool show) {
    count_ += show ? 1 : -1;
    // Two hides from 0 give -2, so the cursor returns only after two shows.
    const bool hide = count_ < 0;
    if (hide && !pushed_) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        pushed_ = true;
    } else if (!hide && pushed_) {
        QGuiApplication::restoreOverrideCursor();
        pushed_ = false;
    }
}

}  // namespace tavro
