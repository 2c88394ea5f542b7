#include "platform/qt/saver_input_filter.h"

#include <QMouseEvent>
#include <QWindow>

namespace tavro {

bool SaverInputFilter::eventFilter(QObject* watched, QEvent* event) {
    // Input from the X server reaches a QWindow first; Qt then forwards it to widgets, so
    // watching windows only sees each event once.
    if (!window_ || !qobject_cast<QWindow*>(watched)) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        rules_.Form_KeyDown();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:  // X buttons 4 to 7: a turn of the wheel wakes the screen like a click
        rules_.Form_Click();
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF local = window_->mapFromGlobal(mouse->globalPosition());
        rules_.Form_MouseMove(local.x() * twipsPerPixel_, local.y() * twipsPerPixel_);
        break;
    }
    default:
        break;
    }
    return false;
}

}  // namespace tavro
