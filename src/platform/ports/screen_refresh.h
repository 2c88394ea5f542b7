#pragma once

#include <optional>

namespace tavro {

// How often the screen that the show is on refreshes, as the platform reports it; nothing when
// it does not know. Asked once per frame, so it must be cheap.
class ScreenRefresh {
public:
    virtual ~ScreenRefresh() = default;
    virtual std::optional<double> refreshRateHz() = 0;
};

}  // namespace tavro
