/*
 * Waits out a delay while still processing the thread's messages, checking for a stop or a quit
 * before each wait.
 */
#include "platform/win32/win32_sleeper.h"

#include <windows.h>

#include <chrono>

namespace tavro {

void Win32Sleeper::sleepMs(int milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() +
                          std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0);
    for (;;) {
        if ((stopped_ && stopped_()) || pump_.quitting()) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        // MWMO_INPUTAVAILABLE ends the wait even for queued input that was already seen, which
        // could otherwise sit until the deadline.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        pump_.processEvents();
    }
}

}  // namespace tavro
