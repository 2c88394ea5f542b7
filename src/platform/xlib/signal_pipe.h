#pragma once

#include <functional>

#include "platform/posix/ending_signals.h"

namespace tavro {

class XEventLoop;

// Turns every signal that would end the process (EndingSignals) into a call on the show's loop:
// the loop, which watches the signals' pipe, runs `onSignal` at its next pass (at once when it
// sleeps). The process is ended by that signal once the show is over (EndAsCaught in main).
class SignalPipe {
public:
    SignalPipe(XEventLoop& loop, std::function<void()> onSignal);
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

private:
    void drain();

    std::function<void()> onSignal_;
    EndingSignals signals_;
};

}  // namespace tavro
