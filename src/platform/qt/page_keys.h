#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace tavro::dialog {

// The keys that turn the pages of a tabbed dialog: Ctrl+Tab and Ctrl+PageDown to the next page,
// Ctrl+Shift+Tab and Ctrl+PageUp to the one before. Installed on every control, it takes these
// keys before the control does, so a list or a slider never reads them as a step.
class PageKeys : public QObject {
    Q_OBJECT
public:
    explicit PageKeys(std::function<void(int)> turn) : turn_(std::move(turn)) {}

    // +1 for the next page, -1 for the one before, 0 for any other key.
    static int Direction(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> turn_;
};

}  // namespace tavro::dialog
