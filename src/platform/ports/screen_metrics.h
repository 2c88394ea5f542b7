#pragma once

#include <cstdint>

namespace tavro {

// The screen's present size in twips. Asked afresh each time: a resolution change made just
// before must show in the answer.
class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    virtual std::int32_t screenWidthTwips() = 0;
    virtual std::int32_t screenHeightTwips() = 0;
};

}  // namespace tavro
