#include "platform/win32/settings_form.h"

#include <commctrl.h>

#include <exception>
#include <string>

#include "platform/win32/control_layout_rules.h"

// The form's messages: what the controls report, turned into the logic's user events, and the
// keys that the dialog manager does not handle as this dialog needs.
namespace tavro::win32 {

namespace {

using dialog::ControlId;
using dialog::ControlKind;
using dialog::ControlLayout;
using dialog::Tab;
using C = ControlId;

int ResolutionIndex(ControlId id) {
    for (int i = 0; i < 3; ++i) {
        if (dialog::kResolutionOptions[i] == id) return i;
    }
    return -1;
}

// Draws what lies beneath a control that paints itself: the tab's texture where the system has
// themes, else nothing (false).
bool DrawParentBackground(HWND control, HDC dc, const RECT& area) {
    using DrawThemeParentBackgroundFn = HRESULT(WINAPI*)(HWND, HDC, const RECT*);
    static const auto draw = [] {
        HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
        return uxtheme ? reinterpret_cast<DrawThemeParentBackgroundFn>(reinterpret_cast<void*>(
                             GetProcAddress(uxtheme, "DrawThemeParentBackground")))
                       : nullptr;
    }();
    return draw && SUCCEEDED(draw(control, dc, &area));
}

}  // namespace

template <typename Action>
void SettingsForm::guarded(Action action) {
    // No fault of a handler may end the dialog or leave through the system's message dispatch.
    try {
        action();
    } catch (const std::exception&) {}
}

INT_PTR CALLBACK SettingsForm::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return FALSE;
    }
    auto* form = reinterpret_cast<SettingsForm*>(GetWindowLongPtrW(window, DWLP_USER));
    return form ? form->handle(window, message, wParam, lParam) : FALSE;
}

INT_PTR CALLBACK SettingsForm::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return FormProc(window, message, wParam, lParam);
}

INT_PTR SettingsForm::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (lParam) {
                command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            } else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                command(control(LOWORD(wParam) == IDOK ? C::cmdOk : C::cmdCancel), BN_CLICKED);
            }
            return TRUE;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (!notify(*reinterpret_cast<const NMHDR*>(lParam), result)) return FALSE;
            SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
            return TRUE;
        }
        case WM_HSCROLL:
            if (lParam) slid(reinterpret_cast<HWND>(lParam));
            return TRUE;
        case WM_DRAWITEM: drawLink(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_CTLCOLORSTATIC:
            if (HBRUSH brush = colourStatic(reinterpret_cast<HWND>(lParam),
                                            reinterpret_cast<HDC>(wParam))) {
                return reinterpret_cast<INT_PTR>(brush);
            }
            return FALSE;
        case WM_SETCURSOR:
            if (linkCursor(reinterpret_cast<HWND>(wParam))) {
                SetWindowLongPtrW(window, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        case WM_DPICHANGED:
            if (window == window_) {
                changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
                return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            if (window == window_) {
                // The close box ends the dialog as Cancel does: nothing is written.
                guarded([this] { logic_->cmdCancel_Click(); });
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

void SettingsForm::command(HWND from, int code) {
    if (pushing_ > 0 || !logic_) return;
    const ControlId id = idOf(from);
    if (id == C::frmSettings) return;
    const ControlLayout& entry = dialog::LayoutOf(id);
    guarded([&] {
        switch (entry.kind) {
            case ControlKind::Button:
                if (code != BN_CLICKED) return;
                switch (id) {
                    case C::cmdHelp: logic_->cmdHelp_Click(); break;
                    case C::cmdOk: logic_->cmdOK_Click(); break;
                    case C::cmdCancel: logic_->cmdCancel_Click(); break;
                    case C::cmdApply: logic_->cmdApply_Click(); break;
                    case C::cmdGenDef: logic_->cmdGenDef_Click(); break;
                    case C::cmdAdvDef: logic_->cmdAdvDef_Click(); break;
                    default: break;
                }
                return;
            case ControlKind::CheckBox:
                if (code == BN_CLICKED) logic_->userClicksCheckBox(id);
                return;
            case ControlKind::OptionButton:
                if (code == BN_CLICKED) logic_->userSelectsOption(ResolutionIndex(id));
                return;
            case ControlKind::LinkLabel:
                if (code != BN_CLICKED) return;
                if (id == C::lblWeb) logic_->lblWeb_Click();
                if (id == C::lblEmail) logic_->lblEmail_Click();
                return;
            case ControlKind::ComboBox:
                // A list that is open only shows where the user is; the choice counts when it
                // closes on an item, and an open list left without choosing changes nothing.
                if (code == CBN_SELCHANGE && !SendMessageW(from, CB_GETDROPPEDSTATE, 0, 0)) {
                    listClosed(id, true);
                } else if (code == CBN_SELENDOK || code == CBN_CLOSEUP) {
                    listClosed(id, true);
                } else if (code == CBN_SELENDCANCEL) {
                    listClosed(id, false);
                }
                return;
            default: return;
        }
    });
}

void SettingsForm::listClosed(ControlId id, bool chosen) {
    HWND list = control(id);
    const int shown = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
    const int held = logic_->listIndex(id);
    if (shown == held) return;
    if (chosen && shown >= 0) {
        logic_->userChoosesItem(id, shown);
    } else {
        showListIndex(id, held);
    }
}

bool SettingsForm::notify(const NMHDR& header, LRESULT& result) {
    if (!logic_) return false;
    const ControlId id = idOf(header.hwndFrom);
    if (id == C::SSTab && header.code == static_cast<UINT>(TCN_SELCHANGE)) {
        if (pushing_ > 0) return true;
        const int index = TabCtrl_GetCurSel(header.hwndFrom);
        if (index < 0) return true;
        showPage(static_cast<Tab>(index));
        guarded([&] { logic_->userSelectsTab(static_cast<Tab>(index)); });
        return true;
    }
    if ((id == C::udText || id == C::udColor) && header.code == static_cast<UINT>(UDN_DELTAPOS)) {
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        if (pushing_ == 0 && change.iDelta != 0) {
            guarded([&] { logic_->userStepsUpDown(id, change.iDelta > 0 ? +1 : -1); });
        }
        result = TRUE;  // the up-down's own position never moves
        return true;
    }
    return false;
}

void SettingsForm::slid(HWND from) {
    if (pushing_ > 0 || !logic_ || idOf(from) != C::sldSpeed) return;
    const int position = static_cast<int>(SendMessageW(from, TBM_GETPOS, 0, 0));
    guarded([&] { logic_->userMovesSlider(position); });
}

HBRUSH SettingsForm::colourStatic(HWND from, HDC dc) {
    const ControlId id = idOf(from);
    if (id == C::frmSettings) return nullptr;
    const ControlLayout& entry = dialog::LayoutOf(id);
    if (!Coloured(entry)) return nullptr;
    SetTextColor(dc, RGB(entry.colour.red, entry.colour.green, entry.colour.blue));
    SetBkMode(dc, TRANSPARENT);
    // Transparent text on the parent's own background, themed or plain; showText repaints the
    // parent beneath whenever the text changes.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void SettingsForm::drawLink(const DRAWITEMSTRUCT& item) {
    const ControlId id = idOf(item.hwndItem);
    if (id == C::frmSettings) return;
    const ControlLayout& entry = dialog::LayoutOf(id);
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    if (!DrawParentBackground(item.hwndItem, dc, area)) {
        FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    }
    const int length = GetWindowTextLengthW(item.hwndItem);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(item.hwndItem, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    HGDIOBJ old = SelectObject(dc, fonts_->font(entry.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(entry.colour.red, entry.colour.green, entry.colour.blue));
    const UINT align = entry.centredText ? DT_CENTER : DT_LEFT;
    RECT drawn = area;
    DrawTextW(dc, text.c_str(), length, &drawn, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    const int shift = entry.centredText
                          ? ((area.right - area.left) - (drawn.right - drawn.left)) / 2
                          : 0;
    OffsetRect(&drawn, shift, 0);
    DrawTextW(dc, text.c_str(), length, &area, align | DT_NOPREFIX | DT_SINGLELINE | DT_TOP);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        InflateRect(&drawn, 1, 0);
        IntersectRect(&drawn, &drawn, &area);
        DrawFocusRect(dc, &drawn);
    }
    SelectObject(dc, old);
}

bool SettingsForm::linkCursor(HWND over) {
    const ControlId id = idOf(over);
    if (id != C::lblWeb && id != C::lblEmail) return false;
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649) /* IDC_HAND */));
    return true;
}

// Ctrl+Tab and Ctrl+Page Down show the next tab, Ctrl+Shift+Tab and Ctrl+Page Up the one
// before, from any control of the dialog; the key never reaches the control.
bool SettingsForm::keyboardShortcut(const MSG& message) {
    if (message.message != WM_KEYDOWN || !window_) return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    const ControlId focused = idOf(message.hwnd);
    if (message.wParam == VK_RETURN && focused != C::frmSettings &&
        dialog::LayoutOf(focused).kind == ControlKind::LinkLabel) {
        // Enter opens the link that has the focus, where it would otherwise press OK.
        command(message.hwnd, BN_CLICKED);
        return true;
    }
    if (message.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) return tabIntoPage(message.hwnd);
    if (GetKeyState(VK_CONTROL) >= 0) return false;
    int direction = 0;
    if (message.wParam == VK_TAB) direction = GetKeyState(VK_SHIFT) < 0 ? -1 : +1;
    if (message.wParam == VK_NEXT) direction = +1;
    if (message.wParam == VK_PRIOR) direction = -1;
    if (direction == 0) return false;
    switchTabByKey(direction);
    return true;
}

// The dialog manager steps over the pages, which the tab control holds: Tab from the tab row
// goes to the first control of the page showing, Shift+Tab from there back to the tab row, and
// Tab from the last button round to the tab row.
bool SettingsForm::tabIntoPage(HWND focus) {
    HWND tabs = control(C::SSTab);
    const int shown = TabCtrl_GetCurSel(tabs);
    if (shown < 0 || shown > 3) return false;
    HWND page = pages_[shown];
    HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    if (!first || !IsChild(page, first)) return false;
    const bool backwards = GetKeyState(VK_SHIFT) < 0;
    HWND next = nullptr;
    if (!backwards && focus == tabs) next = first;
    if (backwards && focus == first) next = tabs;
    // From the last button the way round leads to the tab row, not past it into the page.
    const bool inPage = IsChild(page, focus);
    if (!backwards && !next && !inPage && focus != tabs &&
        IsChild(page, GetNextDlgTabItem(window_, focus, FALSE))) {
        next = tabs;
    }
    if (!next) return false;
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    return true;
}

void SettingsForm::switchTabByKey(int direction) {
    HWND tabs = control(C::SSTab);
    const int next = (TabCtrl_GetCurSel(tabs) + direction + 4) % 4;
    TabCtrl_SetCurSel(tabs, next);
    showPage(static_cast<Tab>(next));
    guarded([&] { logic_->userSelectsTab(static_cast<Tab>(next)); });
}

}  // namespace tavro::win32
