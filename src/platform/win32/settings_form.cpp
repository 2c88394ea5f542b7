#include "platform/win32/settings_form.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "dialog/centring.h"
#include "platform/win32/control_command_id.h"
#include "platform/win32/control_layout_rules.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/line_breaks.h"
#include "platform/win32/program_icon.h"
#include "platform/win32/typing_filter.h"
#include "platform/win32/wide_text.h"

namespace tavro::win32 {

namespace {

using dialog::ControlId;
using dialog::ControlKind;
using dialog::ControlLayout;
using dialog::Tab;
using C = ControlId;

struct ClassAndStyle {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

ClassAndStyle WindowKind(const ControlLayout& entry) {
    const DWORD common = WS_CHILD | WS_VISIBLE;
    switch (entry.kind) {
        case ControlKind::Label: {
            const DWORD align = entry.centredText    ? SS_CENTER
                                : SizesToText(entry) ? SS_LEFTNOWORDWRAP
                                                     : SS_LEFT;
            return {L"STATIC", common | SS_NOPREFIX | align, 0};
        }
        case ControlKind::LinkLabel:
            // A button that draws itself as a link: a stop of the Tab key that Space and Enter
            // press, with a focus frame when it has the focus.
            return {L"BUTTON", common | BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, 0};
        case ControlKind::Frame: return {L"BUTTON", common | BS_GROUPBOX | WS_GROUP, 0};
        case ControlKind::Rule: return {L"STATIC", common | SS_ETCHEDHORZ, 0};
        case ControlKind::Line: return {L"STATIC", common | SS_BLACKRECT, 0};
        case ControlKind::TextBox:
            return {L"EDIT", common | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
                    WS_EX_CLIENTEDGE};
        case ControlKind::UpDown:
            // The up-down names no range of its own: the dialog's logic steps the count, so it
            // neither writes into its buddy nor stops by itself.
            return {UPDOWN_CLASSW, common | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0};
        case ControlKind::ComboBox:
            return {L"COMBOBOX", common | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0};
        case ControlKind::CheckBox:
            return {L"BUTTON", common | BS_CHECKBOX | WS_TABSTOP | WS_GROUP, 0};
        case ControlKind::OptionButton:
            return {L"BUTTON",
                    common | BS_RADIOBUTTON | (entry.id == C::optRes0 ? WS_GROUP | WS_TABSTOP : 0u),
                    0};
        case ControlKind::Slider:
            return {TRACKBAR_CLASSW,
                    common | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_ENABLESELRANGE |
                        TBS_FIXEDLENGTH | WS_TABSTOP | WS_GROUP,
                    0};
        case ControlKind::Button:
            return {L"BUTTON",
                    common | WS_TABSTOP | WS_GROUP |
                        (entry.id == C::cmdOk ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                    0};
        case ControlKind::TabControl:
            return {WC_TABCONTROLW,
                    common | WS_TABSTOP | WS_GROUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    WS_EX_CONTROLPARENT};
    }
    return {L"STATIC", common, 0};
}

// The DPI of a monitor, from shcore where the system has it, else the system DPI.
int MonitorDpi(HMONITOR monitor) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        auto get = reinterpret_cast<GetDpiForMonitorFn>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0, y = 0;
        const bool known = get && SUCCEEDED(get(monitor, 0, &x, &y)) && x > 0;
        FreeLibrary(shcore);
        if (known) return static_cast<int>(x);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// Tab pages in the system's theme draw the tab's own background, where the system has themes.
void UseTabBackground(HWND page) {
    using EnableThemeDialogTextureFn = HRESULT(WINAPI*)(HWND, DWORD);
    if (HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll")) {
        auto enable = reinterpret_cast<EnableThemeDialogTextureFn>(
            reinterpret_cast<void*>(GetProcAddress(uxtheme, "EnableThemeDialogTexture")));
        if (enable) enable(page, 6 /* ETDT_ENABLETAB */);
        // Kept loaded: the texture is drawn by it for as long as the page lives.
    }
}

// The form lays itself out again when its DPI changes; the system's own rescaling of dialogs
// would scale the places a second time. Older systems have neither.
void KeepOwnDpiLayout(HWND dialog) {
    using SetDialogDpiChangeBehaviorFn = BOOL(WINAPI*)(HWND, int, int);
    static const auto set = reinterpret_cast<SetDialogDpiChangeBehaviorFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetDialogDpiChangeBehavior")));
    if (set) set(dialog, 1 /* DDC_DISABLE_ALL */, 1);
}

}  // namespace

// ----- Opening and the modal loop -----

bool RunSettingsDialog(HWND owner, SettingsDialogServices services) {
    try {
        SettingsForm form(owner, std::move(services));
        if (!form.open()) return false;
        form.runModal();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

SettingsForm::SettingsForm(HWND owner, SettingsDialogServices services)
    : owner_(owner && IsWindow(owner) ? owner : nullptr),
      services_(std::move(services)) {}

SettingsForm::~SettingsForm() {
    if (window_) DestroyWindow(window_);
    if (toolTips_) DestroyWindow(toolTips_);
    if (hiddenOwner_) DestroyWindow(hiddenOwner_);
}

bool SettingsForm::open() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES |
                                           ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    if (!InitCommonControlsEx(&classes)) return false;
    if (!makeWindows()) return false;
    try {
        const std::string email = services_.configuration.supportEmail;
        logic_ = std::make_unique<dialog::SettingsDialog>(
            *this, services_.store, services_.settings, services_.system, services_.configuration);
        showText(C::lblEmail, email);
        logic_->Form_Load();
    } catch (const std::exception&) {
        return false;
    }
    return !failed_;
}

void SettingsForm::runModal() {
    if (owner_) EnableWindow(owner_, FALSE);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(C::SSTab)), TRUE);
    MSG message;
    while (!done_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));  // for the caller's own loop
            break;
        }
        if (got == -1) break;
        if (keyboardShortcut(message)) continue;
        if (!IsDialogMessageW(window_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The owner takes the activation back before the dialog goes.
    if (owner_) EnableWindow(owner_, TRUE);
    ShowWindow(window_, SW_HIDE);
}

// ----- Building -----

int SettingsForm::pixels(double twips) const {
    return static_cast<int>(std::lround(twips * dpi_ / 1440.0));
}

bool SettingsForm::makeWindows() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    monitor_ = owner_ ? MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST)
                      : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    dpi_ = MonitorDpi(monitor_);
    fonts_ = std::make_unique<DialogFonts>(dpi_);

    HWND owner = owner_;
    if (!owner) {
        // An owned window stays out of the task bar; a dialog of its own has no other owner.
        hiddenOwner_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0,
                                       nullptr, nullptr, instance, nullptr);
        owner = hiddenOwner_;
    }
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
    const DWORD extended = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    const EmptyDialogTemplate form = MakeDialogTemplate(style, extended);
    window_ = CreateDialogIndirectParamW(instance, TemplateOf(form), owner, FormProc,
                                         reinterpret_cast<LPARAM>(this));
    if (!window_) return false;
    KeepOwnDpiLayout(window_);
    SetWindowTextW(window_, WideFromUtf8(dialog::kFormCaption).c_str());
    SetProgramIcon(window_, dpi_);

    // The form's size is its inside, as the controls' places count from there.
    RECT outer{0, 0, pixels(dialog::kFormWidthTwips), pixels(dialog::kFormHeightTwips)};
    AdjustWindowRectEx(&outer, style, FALSE, extended);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                instance, nullptr);
    for (const ControlLayout& entry : dialog::DialogLayout()) {
        makeControl(entry);
        if (!control(entry.id)) return false;
    }
    return true;
}

HWND SettingsForm::control(ControlId id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second.window;
}

ControlId SettingsForm::idOf(HWND window) const {
    for (const auto& [id, placed] : controls_) {
        if (placed.window == window) return id;
    }
    return C::frmSettings;
}

HWND SettingsForm::parentWindow(const ControlLayout& entry) const {
    if (entry.parent == C::frmSettings) return window_;
    return pages_[static_cast<int>(entry.tab)];
}

// Where a control's twips count from, in pixels of its window's parent. Controls on a tab count
// from the tab control's corner while their page starts below the tab row; controls in a frame
// count from the frame's corner, and the frame's caption sits on its top line.
POINT SettingsForm::origin(const ControlLayout& entry) const {
    if (entry.parent == C::frmSettings) return {0, 0};
    RECT page{};
    GetWindowRect(pages_[static_cast<int>(entry.tab)], &page);
    RECT tabs{};
    GetWindowRect(control(C::SSTab), &tabs);
    const POINT pageOffset{page.left - tabs.left, page.top - tabs.top};
    if (entry.parent == C::SSTab) return {-pageOffset.x, -pageOffset.y};
    const RECT& frame = controls_.at(entry.parent).rect;
    return {frame.left, frame.top};
}

SIZE SettingsForm::textSize(ControlId id, int wrapWidth) const {
    HWND made = control(id);
    const int length = GetWindowTextLengthW(made);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(made, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    HDC dc = GetDC(made);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(made, WM_GETFONT, 0, 0)));
    RECT measured{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
    if (wrapWidth > 0) format |= DT_WORDBREAK;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    if (text.empty()) {
        measured.bottom = metrics.tmHeight;
    } else {
        DrawTextW(dc, text.c_str(), length, &measured, format);
        // A face made bold by the system can draw wider than it measures.
        const int slack = metrics.tmWeight >= FW_BOLD ? metrics.tmAveCharWidth / 2 : 1;
        if (wrapWidth == 0) measured.right += metrics.tmOverhang + slack;
    }
    SelectObject(dc, old);
    ReleaseDC(made, dc);
    return {measured.right - measured.left, measured.bottom - measured.top};
}

RECT SettingsForm::designRect(const ControlLayout& entry) const {
    const POINT from = origin(entry);
    const int left = entry.left == dialog::kCentred ? 0 : pixels(entry.left);
    int top = pixels(entry.top);
    int width = entry.width == dialog::kAuto ? 0 : pixels(entry.width);
    int height = entry.height == dialog::kAuto ? 0 : pixels(entry.height);
    if (entry.kind == ControlKind::Line) height = 1;
    if (entry.kind == ControlKind::Rule) {
        top += height / 2 - 1;
        height = 2;
    }
    return {from.x + left, from.y + top, from.x + left + width, from.y + top + height};
}

void SettingsForm::makeControl(const ControlLayout& entry) {
    const ClassAndStyle kind = WindowKind(entry);
    HWND parent = parentWindow(entry);
    HWND made = CreateWindowExW(kind.extendedStyle, kind.windowClass, L"", kind.style, 0, 0, 0, 0,
                                parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(CommandId(entry.id))),
                                GetModuleHandleW(nullptr), nullptr);
    if (!made) return;
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->font(entry.font)), FALSE);
    controls_[entry.id] = Placed{made, RECT{}};

    switch (entry.kind) {
        case ControlKind::TabControl: {
            for (int i = 0; i < 4; ++i) {
                const std::wstring caption = WideFromUtf8(dialog::kTabCaptions[i]);
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = const_cast<wchar_t*>(caption.c_str());
                SendMessageW(made, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
            }
            break;
        }
        case ControlKind::ComboBox:
            SubclassTypingFilter(made);
            SendMessageW(made, CB_SETMINVISIBLE, 10, 0);
            break;
        case ControlKind::UpDown:
            SendMessageW(made, UDM_SETRANGE32, 0, 1000000);
            SendMessageW(made, UDM_SETPOS32, 0, 500000);
            break;
        case ControlKind::Slider:
            // A thumb shorter than the control leaves room for the ticks below it.
            SendMessageW(made, TBM_SETTHUMBLENGTH, MulDiv(16, dpi_, 96), 0);
            SendMessageW(made, TBM_SETRANGE, FALSE, MAKELPARAM(1, 9));
            SendMessageW(made, TBM_SETLINESIZE, 0, 1);
            SendMessageW(made, TBM_SETPAGESIZE, 0, 1);
            SendMessageW(made, TBM_SETTICFREQ, 1, 0);
            SendMessageW(made, TBM_SETPOS, TRUE, 1);
            break;
        case ControlKind::OptionButton:
            SendMessageW(made, BM_SETCHECK, entry.id == C::optRes0 ? BST_CHECKED : BST_UNCHECKED,
                         0);
            break;
        default: break;
    }

    texts_[entry.id] = entry.text ? entry.text : "";
    placeControl(entry);
    addToolTip(entry, made);

    if (entry.kind == ControlKind::TabControl) {
        // The pages fill the tab control's display area and hold the controls of their tab.
        const EmptyDialogTemplate page = MakeDialogTemplate(DS_CONTROL | WS_CHILD, 0);
        for (int i = 0; i < 4; ++i) {
            pages_[i] = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), TemplateOf(page),
                                                   made, PageProc, reinterpret_cast<LPARAM>(this));
            if (!pages_[i]) {
                failed_ = true;
                return;
            }
            UseTabBackground(pages_[i]);
            KeepOwnDpiLayout(pages_[i]);
        }
        placePages();
        showPage(Tab::General);
    }
}

// A control's place and size from the layout at the form's DPI, its text as last shown.
void SettingsForm::placeControl(const ControlLayout& entry) {
    controls_[entry.id].rect = designRect(entry);
    setText(entry.id, texts_[entry.id]);
    if (SizesToText(entry) || entry.height == dialog::kAuto) {
        resizeToText(entry.id);
    } else {
        moveControl(entry.id);
    }
}

void SettingsForm::placePages() {
    HWND tabs = control(C::SSTab);
    RECT area{};
    GetClientRect(tabs, &area);
    TabCtrl_AdjustRect(tabs, FALSE, &area);
    for (HWND page : pages_) {
        SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The form moved to a monitor of another DPI: fonts and every place again from the layout, the
// titles centred again for their new widths.
void SettingsForm::changeDpi(int dpi, const RECT& suggested) {
    if (dpi <= 0 || dpi == dpi_) return;
    ++pushing_;
    const std::unique_ptr<DialogFonts> previous = std::move(fonts_);
    dpi_ = dpi;
    monitor_ = MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST);
    fonts_ = std::make_unique<DialogFonts>(dpi_);
    SetProgramIcon(window_, dpi_);
    RECT outer{0, 0, pixels(dialog::kFormWidthTwips), pixels(dialog::kFormHeightTwips)};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (const ControlLayout& entry : dialog::DialogLayout()) {
        HWND made = control(entry.id);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->font(entry.font)), FALSE);
        if (entry.kind == ControlKind::Slider) {
            SendMessageW(made, TBM_SETTHUMBLENGTH, MulDiv(16, dpi_, 96), 0);
        }
        placeControl(entry);
        if (entry.kind == ControlKind::TabControl) placePages();
        if (entry.left == dialog::kCentred) centreAgain(entry);
        if (entry.kind == ControlKind::Frame && entry.toolTip) {
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = GetParent(made);
            tool.uId = static_cast<UINT_PTR>(CommandId(entry.id));
            tool.rect = controls_.at(entry.id).rect;
            SendMessageW(toolTips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    --pushing_;
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void SettingsForm::centreAgain(const ControlLayout& entry) {
    if (entry.parent == C::frmSettings) {
        placeLeftPixels(entry.id, dialog::CentreLabelInForm(formWidthTwips(), twipsPerPixelX(),
                                                            widthPixels(entry.id)));
    } else {
        placeLeftTwips(entry.id, dialog::CentreLabelOnTab(widthPixels(C::SSTab), twipsPerPixelX(),
                                                          widthTwips(entry.id)));
    }
}

void SettingsForm::moveControl(ControlId id) {
    Placed& placed = controls_.at(id);
    RECT shown = placed.rect;
    if (dialog::LayoutOf(id).kind == ControlKind::ComboBox) {
        // A drop-down list's window reaches down over its open list; the closed box keeps the
        // height of the layout.
        const int closed = shown.bottom - shown.top;
        SendMessageW(placed.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), closed - 6);
        const int row = static_cast<int>(SendMessageW(placed.window, CB_GETITEMHEIGHT, 0, 0));
        shown.bottom = shown.top + closed + 10 * row + 2;
    }
    SetWindowPos(placed.window, nullptr, shown.left, shown.top, shown.right - shown.left,
                 shown.bottom - shown.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SettingsForm::resizeToText(ControlId id) {
    const ControlLayout& entry = dialog::LayoutOf(id);
    RECT& rect = controls_.at(id).rect;
    const SIZE size = textSize(id, SizesToText(entry) ? 0 : rect.right - rect.left);
    if (SizesToText(entry)) rect.right = rect.left + size.cx;
    if (entry.height == dialog::kAuto) rect.bottom = rect.top + size.cy;
    moveControl(id);
    if (entry.height == dialog::kAuto) growFrameAround(entry);
}

// A frame grows down when the text that sizes itself inside it needs more lines than it was
// drawn for (a long version text wraps), keeping the same space below the text as to the frame's
// left; never past the bottom of its page.
void SettingsForm::growFrameAround(const ControlLayout& entry) {
    const auto frame = controls_.find(entry.parent);
    if (frame == controls_.end() || dialog::LayoutOf(entry.parent).kind != ControlKind::Frame) {
        return;
    }
    const RECT& inside = controls_.at(entry.id).rect;
    RECT& box = frame->second.rect;
    RECT page{};
    GetClientRect(GetParent(frame->second.window), &page);
    const LONG wanted = inside.bottom + pixels(entry.left);
    const LONG bottom = std::max(box.bottom, std::min(wanted, page.bottom - 1));
    if (bottom == box.bottom) return;
    box.bottom = bottom;
    moveControl(entry.parent);
}

void SettingsForm::addToolTip(const ControlLayout& entry, HWND made) {
    std::string tip = entry.toolTip ? entry.toolTip : "";
    if (entry.id == C::lblWeb) tip = services_.configuration.homePage;
    if (tip.empty() || !toolTips_) return;
    std::wstring text = WideFromUtf8(tip);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.lpszText = text.data();
    if (entry.kind == ControlKind::Frame) {
        // A frame lets the pointer through to its page, so the tip belongs to the page's area.
        tool.hwnd = GetParent(made);
        tool.uId = static_cast<UINT_PTR>(CommandId(entry.id));
        tool.rect = controls_.at(entry.id).rect;
    } else {
        tool.uFlags |= TTF_IDISHWND;
        tool.hwnd = GetParent(made);
        tool.uId = reinterpret_cast<UINT_PTR>(made);
    }
    SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void SettingsForm::showPage(Tab tab) {
    const int shown = static_cast<int>(tab);
    HWND focus = GetFocus();
    for (int i = 0; i < 4; ++i) {
        if (i != shown && pages_[i] && IsChild(pages_[i], focus)) {
            // The focus never stays on a control that is hidden with its page.
            SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(C::SSTab)), TRUE);
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (pages_[i]) ShowWindow(pages_[i], i == shown ? SW_SHOW : SW_HIDE);
    }
}

void SettingsForm::setText(ControlId id, std::string_view text) {
    HWND made = control(id);
    std::wstring shown = WideFromUtf8(text);
    // Kept after the conversion: text may be the kept text itself.
    texts_[id] = std::string(text);
    if (Wraps(dialog::LayoutOf(id)) && !shown.empty()) {
        const RECT& rect = controls_.at(id).rect;
        HDC dc = GetDC(made);
        HGDIOBJ old = SelectObject(dc,
                                   reinterpret_cast<HFONT>(SendMessageW(made, WM_GETFONT, 0, 0)));
        shown = BreakAtBlanks(dc, shown, rect.right - rect.left);
        SelectObject(dc, old);
        ReleaseDC(made, dc);
    }
    SetWindowTextW(made, shown.c_str());
}

}  // namespace tavro::win32
