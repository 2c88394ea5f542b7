#include "platform/win32/settings_form.h"

#include <commctrl.h>

#include <cmath>

#include "dialog/support_links.h"
#include "platform/win32/control_layout_rules.h"
#include "platform/win32/shell_open.h"
#include "platform/win32/wide_text.h"

// The form as the dialog's logic sees it: every value the logic shows, and the measures it asks.
namespace tavro::win32 {

namespace {

using dialog::ControlId;
using dialog::ControlKind;
using dialog::ControlLayout;
using dialog::Tab;
using C = ControlId;

// While the form sets a control, the control's notifications are the form's own doing.
class Pushing {
public:
    explicit Pushing(int& depth) : depth_(depth) { ++depth_; }
    ~Pushing() { --depth_; }
    Pushing(const Pushing&) = delete;
    Pushing& operator=(const Pushing&) = delete;

private:
    int& depth_;
};

}  // namespace

void SettingsForm::showText(ControlId id, std::string_view text) {
    HWND made = control(id);
    if (!made) return;
    const Pushing pushing(pushing_);
    setText(id, text);
    const ControlLayout& entry = dialog::LayoutOf(id);
    if (entry.kind == ControlKind::Label || entry.kind == ControlKind::LinkLabel) {
        if (SizesToText(entry) || entry.height == dialog::kAuto) resizeToText(id);
        // Labels draw on their parent's background: repaint it beneath the old and new text.
        HWND parent = GetParent(made);
        RECT area{};
        GetWindowRect(made, &area);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void SettingsForm::showItems(ControlId id, const std::vector<std::string>& items) {
    HWND list = control(id);
    const Pushing pushing(pushing_);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(item).c_str()));
    }
}

void SettingsForm::showListIndex(ControlId id, int index) {
    const Pushing pushing(pushing_);
    SendMessageW(control(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void SettingsForm::showCheckValue(ControlId id, int value) {
    const Pushing pushing(pushing_);
    const WPARAM state = value == 1 ? BST_CHECKED : value == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
    SendMessageW(control(id), BM_SETCHECK, state, 0);
}

void SettingsForm::showSliderPosition(ControlId id, int position) {
    const Pushing pushing(pushing_);
    HWND slider = control(id);
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    // The selection fills the track from "Slow" up to the chosen speed.
    SendMessageW(slider, TBM_SETSELSTART, FALSE, 1);
    SendMessageW(slider, TBM_SETSELEND, TRUE, position);
}

void SettingsForm::showOptionSelected(ControlId id) {
    const Pushing pushing(pushing_);
    for (ControlId option : dialog::kResolutionOptions) {
        SendMessageW(control(option), BM_SETCHECK, option == id ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void SettingsForm::showEnabled(ControlId id, bool enabled) {
    HWND made = control(id);
    const Pushing pushing(pushing_);
    if (!enabled && GetFocus() == made) {
        // A button that greys itself hands the focus to OK, where Enter would have gone anyway,
        // rather than to the start of the tab order.
        SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(C::cmdOk)), TRUE);
    }
    EnableWindow(made, enabled ? TRUE : FALSE);
}

void SettingsForm::showTab(Tab tab) {
    const Pushing pushing(pushing_);
    TabCtrl_SetCurSel(control(C::SSTab), static_cast<int>(tab));
    showPage(tab);
}

void SettingsForm::placeLeftPixels(ControlId id, int left) {
    RECT& rect = controls_.at(id).rect;
    const ControlLayout& entry = dialog::LayoutOf(id);
    const int shift = origin(entry).x + left - rect.left;
    OffsetRect(&rect, shift, 0);
    moveControl(id);
}

void SettingsForm::placeLeftTwips(ControlId id, int left) { placeLeftPixels(id, pixels(left)); }

// The place given centres a form of the designed size, which is the client area here; the
// window is larger by its border and caption, so it moves back by half of what it is larger and
// stands centred by its real outer size.
void SettingsForm::placeForm(int leftTwips, int topTwips) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor_, &info);
    RECT outer{};
    GetWindowRect(window_, &outer);
    const int extraWidth = (outer.right - outer.left) - pixels(formWidthTwips());
    const int extraHeight = (outer.bottom - outer.top) - pixels(formHeightTwips());
    SetWindowPos(window_, nullptr, info.rcMonitor.left + pixels(leftTwips) - extraWidth / 2,
                 info.rcMonitor.top + pixels(topTwips) - extraHeight / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int SettingsForm::widthPixels(ControlId id) {
    const RECT& rect = controls_.at(id).rect;
    return rect.right - rect.left;
}

int SettingsForm::widthTwips(ControlId id) {
    return static_cast<int>(std::lround(widthPixels(id) * twipsPerPixelX()));
}

double SettingsForm::twipsPerPixelX() { return 1440.0 / dpi_; }

double SettingsForm::twipsPerPixelY() { return 1440.0 / dpi_; }

int SettingsForm::desktopWidthTwips() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor_, &info);
    return static_cast<int>(
        std::lround((info.rcMonitor.right - info.rcMonitor.left) * twipsPerPixelX()));
}

int SettingsForm::desktopHeightTwips() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor_, &info);
    return static_cast<int>(
        std::lround((info.rcMonitor.bottom - info.rcMonitor.top) * twipsPerPixelY()));
}

int SettingsForm::formWidthTwips() { return dialog::kFormWidthTwips; }

int SettingsForm::formHeightTwips() { return dialog::kFormHeightTwips; }

bool SettingsForm::openAddress(const std::string& address) {
    if (address.empty()) return false;
    return ShellOpen(window_, WideFromUtf8(address), nullptr);
}

// The help document is the one beside the program, never one of the current folder, where
// anyone may have put a file of that name.
bool SettingsForm::openHelpDocument() {
    const std::wstring& folder = services_.programFolder;
    if (folder.empty()) return false;
    const std::wstring path = folder + L"\\" + WideFromUtf8(dialog::kHelpDocumentName);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    return ShellOpen(window_, path, folder.c_str());
}

void SettingsForm::showWarning(const std::string& title, const std::string& text) {
    MessageBoxW(window_, WideFromUtf8(text).c_str(), WideFromUtf8(title).c_str(),
                MB_OK | MB_ICONWARNING);
}

void SettingsForm::closeDialog() { done_ = true; }

}  // namespace tavro::win32
