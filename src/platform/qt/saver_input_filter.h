#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "startup/saver_window.h"

namespace tavro {

// Hands every key press, click (a turn of the wheel included) and pointer movement of the program to the saver window's
// handlers, whichever of our windows it reached first (the 3D text's own GL window included),
// with positions in twips relative to the saver window.
class SaverInputFilter final : public QObject {
public:
    SaverInputFilter(SaverWindow& rules, QWidget& window, double twipsPerPixel)
        : rules_(rules), window_(&window), twipsPerPixel_(twipsPerPixel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SaverWindow& rules_;
    QPointer<QWidget> window_;
    double twipsPerPixel_;
};

}  // namespace tavro
