/*
 * Swallows key presses whose text starts with a printable character and passes other events on.
 */
#include "platform/qt/typing_filter.h"

#include <QKeyEvent>

namespace tavro::dialog {

bool TypingFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter and Backspace carry control characters as text, so they still pass.
        const bool typesCharacter = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (typesCharacter) return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavro::dialog
