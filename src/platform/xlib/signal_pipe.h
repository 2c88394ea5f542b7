#pragma once

#include <functional>

namespace tavro {

class XEventLoop;

// Turns SIGTERM and SIGINT into a call on the show's loop: the handler only writes a byte into
// a pipe, and the loop, which watches the pipe, runs `onSignal` at its next pass (at once when
// it sleeps). The default dispositions come back when this goes.
class SignalPipe {
public:
    SignalPipe(XEventLoop& loop, std::function<void()> onSignal);
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

private:
    void drain();

    std::function<void()> onSignal_;
};

}  // namespace tavro
