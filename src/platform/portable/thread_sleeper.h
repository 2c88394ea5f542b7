#pragma once

#include "platform/ports/sleeper.h"

namespace tavro {

class ThreadSleeper : public Sleeper {
public:
    // Returns at once for zero or negative times.
    void sleepMs(int milliseconds) override;
};

}  // namespace tavro
