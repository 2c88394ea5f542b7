/*
 * Puts the saver's main window over the primary monitor and black covers over the others, and
 * turns their input into calls on the SaverWindow rules. takeInput(), set as the pump's filter,
 * passes on keys, clicks and pointer moves, while WindowProc handles the main window's own
 * messages. A close request arrives as WM_CLOSE and goes to close(), where the rules may refuse
 * it. Once they agree, unloaded_ stops further input, the windows are destroyed, and WM_DESTROY
 * posts the quit that ends waitUntilClosed().
 */
#include "platform/win32/win32_saver_window.h"

#include <windowsx.h>

#include "startup/password_flag.h"
#include "startup/registry_reader.h"
#include "startup/saver_caption.h"
#include "platform/win32/display_settings_resolution_changer.h"
#include "platform/win32/twips.h"
#include "platform/win32/wide_text.h"

namespace tavro {

namespace {

constexpr wchar_t kSaverClass[] = L"TavroSaverWindow";
constexpr wchar_t kCoverClass[] = L"TavroMonitorCover";

// The cover class is a copy with the default window procedure, so cover messages do not reach
// handle(); their input is picked up by takeInput() instead.
void RegisterClasses(WNDPROC saverProc) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW saver{};
    saver.lpfnWndProc = saverProc;
    saver.hInstance = GetModuleHandleW(nullptr);
    saver.hCursor = LoadCursor(nullptr, IDC_ARROW);
    saver.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saver.lpszClassName = kSaverClass;
    saver.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    RegisterClassW(&saver);
    WNDCLASSW cover = saver;
    cover.lpfnWndProc = &DefWindowProcW;
    cover.lpszClassName = kCoverClass;
    RegisterClassW(&cover);
    registered = true;
}

bool IsClick(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        // The wheel, both ways, wakes the screen as a click does.
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: return true;
        default: return false;
    }
}

// Returns TRUE even when a monitor is skipped, since FALSE would end the enumeration.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY)) {
        reinterpret_cast<std::vector<RECT>*>(data)->push_back(info.rcMonitor);
    }
    return TRUE;
}

}  // namespace

Win32SaverWindow::Win32SaverWindow(const SaverServices& services)
    : twipsPerPixelX_(TwipsPerPixelX()),
      twipsPerPixelY_(TwipsPerPixelY()) {
    RegisterClasses(&Win32SaverWindow::WindowProc);
    const std::wstring caption = WideFromUtf8(kSaverWindowCaption);
    // Out of the task bar and the task switcher: nothing is to be switched to while it runs.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kSaverClass, caption.c_str(), WS_POPUP, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                              nullptr, GetModuleHandleW(nullptr), this);
    pump_.setFilter([this](const MSG& message) { return takeInput(message); });
    tmrExitNotify_.onTick([this] { rules_->tmrExitNotify_Timer(); });
    // The check for rules_ is needed because the condition is set before the rules exist.
    sleeper_.stopWhen([this] { return rules_ && rules_->stopRequested(); });
    // The password setting is read through a reference to the registry each time the callback
    // runs, so the registry must outlive the rules.
    rules_ = std::make_unique<SaverWindow>(SaverWindowParts{
        *this, pointer_, services.passwords, services.flags, services.show.system, tmrExitNotify_,
        [&registry = services.registry] {
            return ReadRegistryValue(registry, kHkeyCurrentUser, kDesktopSettingsKey,
                                     kUsePasswordValueName);
        },
        reinterpret_cast<std::uintptr_t>(window_)});
}

Win32SaverWindow::~Win32SaverWindow() {
    removeCovers();
    if (window_ && IsWindow(window_)) {
        // Without this, WM_DESTROY would reach handle() and post a quit message.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (background_) DeleteObject(background_);
}

void Win32SaverWindow::waitUntilClosed() {
    if (window_ == nullptr) return;
    if (!unloaded_ && !IsWindowVisible(window_)) ShowWindow(window_, SW_SHOW);
    pump_.runUntilQuit();
}

void Win32SaverWindow::makeTopmost() {
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Win32SaverWindow::setBackgroundColour(std::int32_t colour) {
    if (background_) DeleteObject(background_);
    background_ = CreateSolidBrush(static_cast<COLORREF>(colour));  // both 0x00BBGGRR
    InvalidateRect(window_, nullptr, TRUE);
}

void Win32SaverWindow::coverScreen() {
    SetWindowPos(window_, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER | SWP_NOACTIVATE);
    coverOtherMonitors();
}

// Rebuilds the covers from scratch, so a changed monitor layout leaves no stale ones. They are
// created hidden, and show() brings them up. A monitor from x = -1280 to 0 gets a cover 1280
// pixels wide at -1280.
void Win32SaverWindow::coverOtherMonitors() {
    removeCovers();
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    for (const RECT& area : monitors) {
        const HWND cover = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kCoverClass, L"",
                                           WS_POPUP, area.left, area.top, area.right - area.left,
                                           area.bottom - area.top, window_, nullptr,
                                           GetModuleHandleW(nullptr), nullptr);
        if (cover) covers_.push_back(cover);
    }
}

void Win32SaverWindow::removeCovers() {
    for (const HWND cover : covers_) {
        // The covers are owned by window_ and are destroyed along with it, so a handle may already
        // be dead.
        if (IsWindow(cover)) DestroyWindow(cover);
    }
    covers_.clear();
}

void Win32SaverWindow::show() {
    // Covers are shown without activation, so the saver window is the one that gets it.
    for (const HWND cover : covers_) ShowWindow(cover, SW_SHOWNOACTIVATE);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    // The show takes the foreground and the keyboard from whatever window had them, as a screen
    // saver must for a key to end it. Showing already made it the focus, while its window was not
    // yet on the screen; Wine hands the X input focus over only when the focus changes, so the
    // focus is let go and taken again now that the window is there.
    SetForegroundWindow(window_);
    SetFocus(nullptr);
    SetFocus(window_);
}

void Win32SaverWindow::requestClose() {
    if (!unloaded_) SendMessageW(window_, WM_CLOSE, 0, 0);
}

bool Win32SaverWindow::isOwnWindow(HWND window) const {
    if (window == window_ || IsChild(window_, window)) return true;
    for (const HWND cover : covers_) {
        if (window == cover) return true;
    }
    return false;
}

// Returns true for input handed to the rules. Once the unload has begun, input is no longer taken.
bool Win32SaverWindow::takeInput(const MSG& message) {
    if (unloaded_ || !isOwnWindow(message.hwnd)) return false;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        rules_->Form_KeyDown();
        return true;
    }
    if (IsClick(message.message)) {
        rules_->Form_Click();
        return true;
    }
    if (message.message == WM_MOUSEMOVE) {
        POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
        // Positions come relative to the window that got the message and are mapped to the saver
        // window, so crossing between windows causes no jump. With that window at 0,0, x = 10 on a
        // cover that starts at 1920 becomes 1930, or 28950 twips at 15 per pixel.
        MapWindowPoints(message.hwnd, window_, &point, 1);
        rules_->Form_MouseMove(point.x * twipsPerPixelX_, point.y * twipsPerPixelY_);
        return true;
    }
    return false;
}

void Win32SaverWindow::close() {
    if (rules_->Form_QueryUnload()) return;  // refused: the exit timer asks again
    // Set before the teardown, so a second close, more input or a display change during it is
    // ignored.
    unloaded_ = true;
    tmrExitNotify_.setEnabled(false);
    rules_->Form_Unload();
    removeCovers();
    DestroyWindow(window_);
}

LRESULT CALLBACK Win32SaverWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32SaverWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // During creation window_ is still null, so those first messages, which come before rules_
    // exists, get default handling. After WM_DESTROY has cleared window_, the last ones do too.
    if (self == nullptr || self->window_ != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT Win32SaverWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            if (!unloaded_) close();
            return 0;
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        // The class brush is black, so the chosen colour is filled in here; returning 1 tells the
        // system that the background is done.
        case WM_ERASEBKGND: {
            RECT area{};
            GetClientRect(window_, &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area,
                     background_ ? background_ : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            return 1;
        }
        // The covers are rebuilt hidden, so a visible saver must be shown again.
        case WM_DISPLAYCHANGE:
            // The saver's own resolution change, or another's: keep covering the whole screen.
            if (!unloaded_) coverScreen();
            if (!unloaded_ && IsWindowVisible(window_)) show();
            return 0;
        // The system uses the low four bits of wParam itself, so they are masked off: 0xF142
        // compares as 0xF140, SC_SCREENSAVE.
        case WM_SYSCOMMAND:
            // No second saver, and no monitor power-down dialog, while this one runs.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
            break;
        case WM_ENDSESSION:
            // The session ends without another message: put the screen back now.
            if (wParam) DisplaySettingsResolutionChanger::RestoreDisplayMode();
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace tavro
