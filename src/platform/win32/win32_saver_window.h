#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/ports/password_service.h"
#include "platform/ports/registry_layer.h"
#include "platform/ports/saver_window_frame.h"
#include "platform/ports/screen_saver_flags.h"
#include "platform/ports/show_services.h"
#include "platform/win32/thread_timer.h"
#include "platform/win32/win32_pointer_display.h"
#include "platform/win32/win32_show.h"
#include "startup/saver_window.h"

namespace tavro {

// What the saver window needs besides its show's services, lent by the composition root.
struct Win32SaverServices {
    ShowServices show;
    PasswordService& passwords;
    ScreenSaverFlags& flags;
    RegistryLayer& registry;
};

// frmSaver on Win32: a topmost WS_POPUP window with the saver's caption that covers the primary
// monitor, where the show runs, and black windows over every other monitor. Keys, clicks and
// pointer movements over any of them (the text control's window included) go to the saver
// window's rules, as do its timer ticks and close requests.
class Win32SaverWindow final : public SaverWindowFrame {
public:
    explicit Win32SaverWindow(const Win32SaverServices& services);
    ~Win32SaverWindow() override;
    Win32SaverWindow(const Win32SaverWindow&) = delete;
    Win32SaverWindow& operator=(const Win32SaverWindow&) = delete;

    // The load step, which runs the whole show, then the message loop until the window has
    // closed.
    void run();

    void makeTopmost() override;
    void setBackgroundColour(std::int32_t colour) override;
    void coverScreen() override;
    void show() override;
    void requestClose() override;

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
    std::unique_ptr<Win32Show> show_;
    Win32PointerDisplay pointer_;
    ThreadTimer tmrExitNotify_{SaverWindow::kExitTimerMs};
    std::unique_ptr<SaverWindow> rules_;
    bool unloaded_ = false;
};

}  // namespace tavro
