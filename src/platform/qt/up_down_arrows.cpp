/*
 * Lays two child buttons one above the other and turns their clicks into stepped signals.
 */
#include "platform/qt/up_down_arrows.h"

#include <QToolButton>

namespace tavro::dialog {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // An arrow held down repeats clicked, so stepping continues until release.
    button->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), up_(MakeArrow(this, Qt::UpArrow)), down_(MakeArrow(this, Qt::DownArrow)) {
    connect(up_, &QToolButton::clicked, this, [this] { emit stepped(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void UpDownArrows::resizeEvent(QResizeEvent*) {
    const int upperHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upperHeight);
    // The lower arrow takes the odd pixel: height 25 splits into 12 and 13.
    down_->setGeometry(0, upperHeight, width(), height() - upperHeight);
}

}  // namespace tavro::dialog
