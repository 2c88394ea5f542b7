/*
 * Filters the key events of watched objects, turns each into a page step through Direction() and
 * passes a nonzero step to the turn_ callback.
 */
#include "platform/qt/page_keys.h"

#include <QKeyEvent>

namespace tavro::dialog {

int PageKeys::Direction(int key, Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier)) return 0;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
        case Qt::Key_Tab: return shift ? -1 : +1;
        // Qt usually reports Shift+Tab as Key_Backtab, so both forms give -1.
        case Qt::Key_Backtab: return -1;
        case Qt::Key_PageDown: return shift ? 0 : +1;
        case Qt::Key_PageUp: return shift ? 0 : -1;
        default: return 0;
    }
}

bool PageKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (press || event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int direction = Direction(key->key(), key->modifiers());
        if (direction != 0) {
            // Claiming the override keeps a shortcut from taking the key first.
            event->accept();
            // Qt sends ShortcutOverride ahead of the KeyPress for the same stroke; turning on the
            // press alone moves one page, not two.
            if (press) turn_(direction);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavro::dialog
