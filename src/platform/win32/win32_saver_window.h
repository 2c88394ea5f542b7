#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/ports/saver_services.h"
#include "platform/ports/saver_window_frame.h"
#include "platform/win32/thread_timer.h"
#include "platform/win32/win32_event_pump.h"
#include "platform/win32/win32_pointer_display.h"
#include "platform/win32/win32_sleeper.h"
#include "startup/saver_window.h"

namespace tavro {

// frmSaver on Win32: a topmost WS_POPUP window with the saver's caption that covers the primary
// monitor, where the show's text control goes, and black windows over every other monitor.
// Keys, clicks and pointer movements over any of them (the text control's window included) go
// to the saver window's rules, as do its exit-timer ticks and close requests. It keeps the
// message pump that takes that input and the sleeper of the show loop; the run itself is the
// saver's run sequence (startup/saver_run.h), which the composition root calls.
class Win32SaverWindow final : public SaverWindowFrame {
public:
    explicit Win32SaverWindow(const SaverServices& services);
    ~Win32SaverWindow() override;
    Win32SaverWindow(const Win32SaverWindow&) = delete;
    Win32SaverWindow& operator=(const Win32SaverWindow&) = delete;

    // False when the window could not be made; then there is nothing to run.
    bool created() const { return window_ != nullptr; }
    HWND handle() const { return window_; }

    void makeTopmost() override;
    void setBackgroundColour(std::int32_t colour) override;
    void coverScreen() override;
    void show() override;
    void requestClose() override;
    void waitUntilClosed() override;

    SaverWindow& rules() { return *rules_; }
    PointerDisplay& pointer() { return pointer_; }
    Timer& exitTimer() { return tmrExitNotify_; }
    EventPump& pump() { return pump_; }
    Sleeper& sleeper() { return sleeper_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool takeInput(const MSG& message);
    bool isOwnWindow(HWND window) const;
    void close();
    void coverOtherMonitors();
    void removeCovers();

    HWND window_ = nullptr;
    std::vector<HWND> covers_;
    HBRUSH background_ = nullptr;
    double twipsPerPixelX_;
    double twipsPerPixelY_;
    Win32EventPump pump_;
    Win32Sleeper sleeper_{pump_};
    Win32PointerDisplay pointer_;
    ThreadTimer tmrExitNotify_{SaverWindow::kExitTimerMs};
    std::unique_ptr<SaverWindow> rules_;
    bool unloaded_ = false;
};

}  // namespace tavro
