#pragma once

namespace tavro {

// The pointer's display count: hidden while the count is below zero.
class PointerDisplay {
public:
    virtual ~PointerDisplay() = default;
    virtual void showCursor(bool show) = 0;
};

}  // namespace tavro
