/*
 * Runs a callback on each resize event of one widget, through an event filter put on in the
 * constructor and taken off in the destructor.
 */
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace tavro {

// Calls `resized` after each resize of a widget, for as long as both live.
class ResizeWatch final : public QObject {
public:
    ResizeWatch(QWidget& widget, std::function<void()> resized)
        : widget_(&widget), resized_(std::move(resized)) {
        widget.installEventFilter(this);
    }
    ~ResizeWatch() override {
        if (widget_) widget_->removeEventFilter(this);
    }
    ResizeWatch(const ResizeWatch&) = delete;
    ResizeWatch& operator=(const ResizeWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter runs before the widget's own resize handling, and the event is passed on, not
        // consumed.
        if (watched == widget_ && event->type() == QEvent::Resize) resized_();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> widget_;
    std::function<void()> resized_;
};

}  // namespace tavro
