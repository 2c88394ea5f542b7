#pragma once

#include <span>

namespace tavro {

// The signals that would end the process by their default action, caught for as long as an
// object of this class lives, so that a show can put the screen back before it ends. A handler
// only notes the signal and writes a byte into a pipe: the owner's event loop watches readFd()
// and, when it turns readable, calls take() and ends the show through its usual path, which
// restores the resolution and releases the grabs. Once that is done, EndAsCaught() ends the
// process by the caught signal with its default action, so whoever started it learns the true
// cause of its end.
//
// The faults a process raises on itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS,
// SIGABRT) keep their default action: their handler could not return to a loop, and nothing
// that puts a screen back is safe to run inside a signal handler.
//
// One object at a time; a signal ignored when it is made (nohup's SIGHUP) stays ignored.
class EndingSignals {
public:
    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // Readable once a signal has come; -1 when no pipe could be made (then nothing is caught).
    int readFd() const;
    // Empties the pipe; whether a signal has come.
    bool take();

    // The first signal caught in this process, 0 when none.
    static int Caught();
    // Ends the process by the caught signal, with its default action; returns at once when
    // none was caught.
    static void EndAsCaught();
    // Ends the process by `signalNumber` with its default action, leaving no core dump.
    [[noreturn]] static void EndBy(int signalNumber);
    // Every signal an object catches.
    static std::span<const int> Numbers();

private:
    bool installed_[128] = {};
};

}  // namespace tavro
