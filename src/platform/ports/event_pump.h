#pragma once

namespace tavro {

// One pass of the window message pump: every waiting event and timer tick runs here.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processEvents() = 0;
};

}  // namespace tavro
