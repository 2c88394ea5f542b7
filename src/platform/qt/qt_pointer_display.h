#pragma once

#include "platform/ports/pointer_display.h"

namespace tavro {

// The pointer's display count on Qt's override-cursor stack: a blank cursor is pushed when the
// count drops below zero and popped when it comes back, so the stack never holds more than one.
class QtPointerDisplay final : public PointerDisplay {
public:
    ~QtPointerDisplay() override;
    void showCursor(bool show) override;
    int displayCount() const { return count_; }

private:
    int count_ = 0;
    bool pushed_ = false;
};

}  // namespace tavro
