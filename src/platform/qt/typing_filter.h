#pragma once

#include <QObject>

namespace tavro::dialog {

// Discards every typed character that reaches a list, so that its value changes only by
// choosing from it (arrow keys, the mouse). Keys without text pass.
class TypingFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavro::dialog
