#pragma once

#include <QCoreApplication>

#include "platform/ports/event_pump.h"

namespace tavro {

// One pass of Qt's event loop: input, timer ticks and the text control's repaint.
class QtEventPump final : public EventPump {
public:
    void processEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
};

}  // namespace tavro
