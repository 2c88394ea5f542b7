#pragma once

namespace tavro {

// Suspends the calling thread.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int milliseconds) = 0;
};

}  // namespace tavro
