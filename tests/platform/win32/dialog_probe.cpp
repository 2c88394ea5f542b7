// Asks a running settings dialog for its controls, so that tests can drive it with real input
// without knowing any pixel: every control's name, screen rectangle and state, one per line.
//
//   dialog_probe controls          name visible enabled left top width height state text
//   dialog_probe window            the dialog's rectangle, its owner and whether it is enabled
//   dialog_probe dpi N             tells the dialog that its monitor's DPI is now N, as the
//                                  system does when the dialog moves to another monitor
//   dialog_probe focus             the name of the control that has the keyboard focus
//   dialog_probe box               a message box of the program: its title, text and OK button
//   dialog_probe host FILE         makes a top-level window, writes its handle into FILE and
//                                  stays until that window is closed
//   dialog_probe enabled HWND      whether that window takes input
//   dialog_probe record FILE ARGS  appends its arguments to FILE: the handler that the shell
//                                  runs for the addresses and the document the dialog opens
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ports/control_id.h"
#include "platform/win32/control_command_id.h"
#include "platform/win32/wide_text.h"

namespace {

using tavro::dialog::ControlId;
using C = ControlId;

// Ties the name that the tests read to the id from which the control's window id is derived.
struct Named {
    const char* name;
    ControlId id;
};

// The printed name is made from the enumerator itself, so the two can't drift apart.
#define TAVRO_NAMED(control) \
    Named { #control, C::control }
constexpr Named kControls[] = {
    TAVRO_NAMED(lblMainTitle),   TAVRO_NAMED(SSTab),        TAVRO_NAMED(cmdHelp),
    TAVRO_NAMED(cmdOk),          TAVRO_NAMED(cmdCancel),    TAVRO_NAMED(cmdApply),
    TAVRO_NAMED(lblAppear),      TAVRO_NAMED(lblChgText),   TAVRO_NAMED(txtChgText),
    TAVRO_NAMED(udText),         TAVRO_NAMED(cboChgText),   TAVRO_NAMED(fraColor),
    TAVRO_NAMED(chkBlue),        TAVRO_NAMED(chkGreen),     TAVRO_NAMED(chkRed),
    TAVRO_NAMED(chkWhite),       TAVRO_NAMED(chkYellow),    TAVRO_NAMED(chkCyan),
    TAVRO_NAMED(chkMagenta),     TAVRO_NAMED(lblChgColors), TAVRO_NAMED(txtChgCol),
    TAVRO_NAMED(udColor),        TAVRO_NAMED(cboChgColor),  TAVRO_NAMED(cmdGenDef),
    TAVRO_NAMED(lbl3dEffect),    TAVRO_NAMED(cbo3DEffect),  TAVRO_NAMED(lblSizeBox),
    TAVRO_NAMED(cboScreenSiz),   TAVRO_NAMED(fraRot),       TAVRO_NAMED(lblSlow),
    TAVRO_NAMED(sldSpeed),       TAVRO_NAMED(lblFast),      TAVRO_NAMED(lblReduce),
    TAVRO_NAMED(cboReduce),      TAVRO_NAMED(fraRes),       TAVRO_NAMED(optRes0),
    TAVRO_NAMED(optRes1),        TAVRO_NAMED(optRes2),      TAVRO_NAMED(fraSys),
    TAVRO_NAMED(lblInfo),        TAVRO_NAMED(cmdAdvDef),    TAVRO_NAMED(lblTitle),
    TAVRO_NAMED(lblWebtxt),      TAVRO_NAMED(lblWeb),       TAVRO_NAMED(fraLine),
    TAVRO_NAMED(fraEmail),       TAVRO_NAMED(lblEmailtxt),  TAVRO_NAMED(lblEmail),
    TAVRO_NAMED(lblApplication), TAVRO_NAMED(lblSubTitle),  TAVRO_NAMED(linSeparator),
    TAVRO_NAMED(lblVersion),
};
#undef TAVRO_NAMED

// The buffer starts zeroed, so a failed call yields an empty name, which matches none of the
// classes compared here. Names beyond 63 characters are cut.
std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Sends the messages directly because GetWindowTextW doesn't fetch the text of a control in
// another process. The buffer has room for the terminator, which is cut off again afterwards. Line
// breaks become bars to keep each control on one output line: a CR LF pair gives two bars.
std::string TextOf(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    std::string narrow = tavro::Utf8FromWide(text);
    for (char& c : narrow) {
        if (c == '\r' || c == '\n') c = '|';
    }
    return narrow;
}

// The state a test reads back: a box's check, a list's index, the slider's position, the tab.
long StateOf(HWND window) {
    const std::wstring kind = ClassOf(window);
    if (kind == L"Button") return static_cast<long>(SendMessageW(window, BM_GETCHECK, 0, 0));
    if (kind == L"ComboBox") return static_cast<long>(SendMessageW(window, CB_GETCURSEL, 0, 0));
    if (kind == TRACKBAR_CLASSW) {
        const long position = static_cast<long>(SendMessageW(window, TBM_GETPOS, 0, 0));
        const long selection = static_cast<long>(SendMessageW(window, TBM_GETSELSTART, 0, 0));
        // Packs two values into one number: position 7 with a selection start of 3 reads as 703.
        // They can be told apart as long as the selection start stays between 0 and 99.
        return position * 100 + selection;
    }
    if (kind == WC_TABCONTROLW) return static_cast<long>(SendMessageW(window, TCM_GETCURSEL, 0, 0));
    return 0;
}

bool HasTabControl(HWND window) {
    return FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr) != nullptr;
}

// A null handle means that no such window was found.
struct Found {
    DWORD process = 0;
    HWND dialog = nullptr;
    HWND box = nullptr;
};

// Dialogs and message boxes share the system class #32770, so a tab control among the direct
// children is what tells the settings dialog from a box. Enumeration goes on after a match,
// because both may be open at once; of several matches the last one stays.
BOOL CALLBACK FindTopLevel(HWND window, LPARAM data) {
    auto& found = *reinterpret_cast<Found*>(data);
    if (!IsWindowVisible(window) || ClassOf(window) != L"#32770") return TRUE;
    if (HasTabControl(window)) {
        found.dialog = window;
    } else {
        found.box = window;
    }
    return TRUE;
}

Found FindWindows() {
    Found found;
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Gives null for an id outside the table. PrintControl skips such windows, and Focus prints "none"
// for them.
const char* NameOf(int commandId) {
    for (const Named& named : kControls) {
        if (tavro::win32::CommandId(named.id) == commandId) return named.name;
    }
    return nullptr;
}

// Called for nested children as well as direct ones. The text comes last on the line because it
// may contain blanks; the fields before it don't.
BOOL CALLBACK PrintControl(HWND window, LPARAM) {
    const char* name = NameOf(GetDlgCtrlID(window));
    if (!name) return TRUE;
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%s %d %d %ld %ld %ld %ld %ld %s\n", name, IsWindowVisible(window) ? 1 : 0,
                IsWindowEnabled(window) ? 1 : 0, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, StateOf(window), TextOf(window).c_str());
    return TRUE;
}

// The tabs' rectangles live in the dialog's process: they are asked for through memory there.
void PrintTabs(HWND tabs) {
    DWORD process = 0;
    GetWindowThreadProcessId(tabs, &process);
    // Windows doesn't carry the rectangle of TCM_GETITEMRECT across processes: the control writes
    // to the address as one of its own. The memory is therefore allocated over there and read back
    // from here, which needs all three access rights.
    HANDLE other = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               process);
    if (!other) return;
    void* remote = VirtualAllocEx(other, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; remote && i < count; ++i) {
        RECT rect{};
        SIZE_T read = 0;
        // A tab whose rectangle can't be fetched is left out, while the others keep their own
        // index in the name.
        if (!SendMessageW(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(remote)) ||
            !ReadProcessMemory(other, remote, &rect, sizeof rect, &read)) {
            continue;
        }
        // The rectangle is relative to the tab control. Mapping it as two points to the null
        // window turns both corners into screen coordinates.
        MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("tab%d 1 1 %ld %ld %ld %ld 0\n", i, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
    }
    // MEM_RELEASE demands a size of 0 and frees the whole allocation.
    if (remote) VirtualFreeEx(other, remote, 0, MEM_RELEASE);
    CloseHandle(other);
}

// Tabs are not windows, so enumerating the children can't reach them and they are printed
// separately, after the controls. Without a dialog the exit code is 1 and nothing is printed.
int Controls() {
    const Found found = FindWindows();
    if (!found.dialog) return 1;
    EnumChildWindows(found.dialog, PrintControl, 0);
    PrintTabs(FindWindowExW(found.dialog, nullptr, WC_TABCONTROLW, nullptr));
    return 0;
}

int Window() {
    const Found found = FindWindows();
    if (!found.dialog) return 1;
    RECT rect{}, inside{};
    GetWindowRect(found.dialog, &rect);
    GetClientRect(found.dialog, &inside);
    // A dialog without an owner prints 0 for the handle and for both owner states. The handle is
    // decimal, the form in which the "enabled" mode takes it.
    HWND owner = GetWindow(found.dialog, GW_OWNER);
    std::printf(
        "dialog %ld %ld %ld %ld client %ld %ld title [%s] owner %lld owner_visible %d "
        "owner_enabled %d\n",
        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, inside.right,
        inside.bottom, TextOf(found.dialog).c_str(),
        static_cast<long long>(reinterpret_cast<INT_PTR>(owner)),
        owner && IsWindowVisible(owner) ? 1 : 0, owner && IsWindowEnabled(owner) ? 1 : 0);
    return 0;
}

// WM_DPICHANGED carries the suggested rectangle by address, so it goes through memory of the
// dialog's process.
int ChangeDpi(int dpi) {
    const Found found = FindWindows();
    if (!found.dialog) return 1;
    DWORD process = 0;
    GetWindowThreadProcessId(found.dialog, &process);
    HANDLE other = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               process);
    if (!other) return 1;
    RECT suggested{};
    // The dialog's present rectangle serves as the suggestion, so following it neither moves nor
    // resizes the dialog.
    GetWindowRect(found.dialog, &suggested);
    void* remote = VirtualAllocEx(other, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
    SIZE_T written = 0;
    const bool sent = remote &&
                      WriteProcessMemory(other, remote, &suggested, sizeof suggested, &written);
    if (sent) {
        // The DPI goes into both halves of wParam, for x and y. SendMessageW returns only after
        // the dialog has handled the message, so the memory can be freed right behind it; posting
        // the message would break that.
        SendMessageW(found.dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(remote));
    }
    if (remote) VirtualFreeEx(other, remote, 0, MEM_RELEASE);
    CloseHandle(other);
    return sent ? 0 : 1;
}

int Focus() {
    const Found found = FindWindows();
    if (!found.dialog) return 1;
    GUITHREADINFO thread{};
    // GetGUIThreadInfo fails unless the size is filled in first. It is used because GetFocus sees
    // only the calling thread's own focus.
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(found.dialog, nullptr), &thread)) return 1;
    const char* name = thread.hwndFocus ? NameOf(GetDlgCtrlID(thread.hwndFocus)) : nullptr;
    std::printf("%s\n", name ? name : "none");
    return 0;
}

BOOL CALLBACK BoxText(HWND window, LPARAM data) {
    auto& text = *reinterpret_cast<std::string*>(data);
    // In a message box the static with id 0xFFFF holds the message. Checking the id keeps out the
    // icon, which is a static as well.
    if (ClassOf(window) == L"Static" && GetDlgCtrlID(window) == 0xFFFF) text = TextOf(window);
    return TRUE;
}

int Box() {
    const Found found = FindWindows();
    if (!found.box) return 1;
    std::string text;
    EnumChildWindows(found.box, BoxText, reinterpret_cast<LPARAM>(&text));
    RECT ok{};
    // Prints the button's centre as a place to click: edges at 100 and 180 give 140. Without an OK
    // button the rectangle stays zero and the output shows 0 0.
    if (HWND button = GetDlgItem(found.box, IDOK)) GetWindowRect(button, &ok);
    std::printf("box %ld %ld [%s] [%s]\n", (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2,
                TextOf(found.box).c_str(), text.c_str());
    return 0;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Ends the message loop in Host once the window is gone, and with it the process.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The arguments to keep start at index 3, behind the program, the mode and the file. Each call
// appends one line, joined by single blanks, so lines from several calls stay in order; a call
// without arguments adds an empty line.
int Record(int argc, wchar_t** argv) {
    FILE* out = _wfopen(argv[2], L"a");
    if (!out) return 1;
    for (int i = 3; i < argc; ++i) {
        std::fprintf(out, "%s%s", i > 3 ? " " : "", tavro::Utf8FromWide(argv[i]).c_str());
    }
    std::fprintf(out, "\n");
    std::fclose(out);
    return 0;
}

int Host(const char* file) {
    WNDCLASSW kind{};
    kind.lpfnWndProc = HostProc;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"TavroTestHost";
    kind.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&kind);
    HWND window = CreateWindowExW(0, kind.lpszClassName, L"Tavro test host", WS_OVERLAPPEDWINDOW,
                                  20, 20, 300, 200, nullptr, nullptr, kind.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    // Written only after the window is created and shown, so the handle in the file belongs to an
    // existing window. If the file can't be opened, the window still stays until it is closed.
    if (FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%lld\n", static_cast<long long>(reinterpret_cast<INT_PTR>(window)));
        std::fclose(out);
    }
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

// Exit codes: 0 when the request was answered, 1 when a window or resource was missing, 2 for an
// unknown mode or a missing argument.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc > 2) {
        int count = 0;
        // Splits the wide command line anew, because the narrow argv may have lost characters that
        // the code page lacks.
        wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
        return wide ? Record(count, wide) : 1;
    }
    if (mode == "enabled" && argc > 2) {
        HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::atoll(argv[2])));
        std::printf("%d\n", IsWindowEnabled(window) ? 1 : 0);
        return 0;
    }
    if (mode == "controls") return Controls();
    if (mode == "window") return Window();
    if (mode == "box") return Box();
    if (mode == "focus") return Focus();
    if (mode == "dpi" && argc > 2) return ChangeDpi(std::atoi(argv[2]));
    if (mode == "host" && argc > 2) return Host(argv[2]);
    std::fprintf(stderr,
                 "usage: dialog_probe controls | window | dpi N | focus | box | host FILE | "
                 "enabled HWND | record FILE ARGS\n");
    return 2;
}
