/*
 * Takes messages off the thread's queue, offers each to the filter and dispatches the rest.
 * processEvents returns once the queue is empty, while runUntilQuit waits for more. They share the
 * quit state, so a WM_QUIT met by the first makes the second return its code at once.
 */
#include "platform/win32/win32_event_pump.h"

namespace tavro {

void Win32EventPump::dispatch(const MSG& message) {
    if (filter_ && filter_(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32EventPump::processEvents() {
    MSG message{};
    while (!quit_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit_ = true;
            quitCode_ = static_cast<int>(message.wParam);
            break;
        }
        dispatch(message);
    }
}

int Win32EventPump::runUntilQuit() {
    MSG message{};
    while (!quit_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // 0 means WM_QUIT; -1 is an error, which ends the loop with code 0.
        if (got == 0 || got == -1) {
            quitCode_ = got == 0 ? static_cast<int>(message.wParam) : 0;
            break;
        }
        dispatch(message);
    }
    quit_ = true;
    return quitCode_;
}

}  // namespace tavro
