#pragma once

#include <QWidget>

#include "platform/ports/show_controls.h"
#include "platform/qt/gl_text_control.h"
#include "platform/qt/qt_timer.h"

namespace tavro {

// The show's 3D text control inside a Qt widget, and its three display timers on Qt.
class QtShowControls {
public:
    explicit QtShowControls(QWidget* host);
    QtShowControls(const QtShowControls&) = delete;
    QtShowControls& operator=(const QtShowControls&) = delete;

    ShowControls ports() { return {text_, tmrText_, tmrColor_, trmReduce_}; }
    GlTextControl& text() { return text_; }

private:
    GlTextControl text_;
    QtTimer tmrText_{0};
    QtTimer tmrColor_{0};
    QtTimer trmReduce_{0};
};

}  // namespace tavro
