#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "platform/ports/control_id.h"
#include "dialog/dialog_layout.h"
#include "platform/ports/dialog_view.h"
#include "dialog/settings_dialog.h"
#include "platform/win32/dialog_fonts.h"

namespace tavro::win32 {

// What the settings dialog works on; the Windows mode host makes these and hands them down.
struct SettingsDialogServices {
    SettingsStore& store;
    SaverSettings& settings;
    SystemLayer& system;
    dialog::DialogConfiguration configuration;
    std::wstring programFolder;  // the folder of the running .scr; the help document lies there
};

// Opens the settings dialog and returns when it has closed. With an owner the dialog belongs
// to that window (which is disabled meanwhile); without one it stands alone and stays out of
// the task bar. False when the dialog could not be opened at all.
bool RunSettingsDialog(HWND owner, SettingsDialogServices services);

// frmSettings on Win32 and the common controls. Every control is made from the dialog's layout
// table. The form mirrors what the logic shows and forwards only real user actions: while it
// pushes a value into a control, the notifications that control sends back are ignored.
class SettingsForm final : public dialog::DialogView {
public:
    SettingsForm(HWND owner, SettingsDialogServices services);
    ~SettingsForm() override;
    SettingsForm(const SettingsForm&) = delete;
    SettingsForm& operator=(const SettingsForm&) = delete;

    // Makes the window and its controls and runs the dialog's load. False on any failure.
    bool open();
    // Shows the window and runs its messages until the dialog closes.
    void runModal();

    HWND window() const { return window_; }
    HWND control(dialog::ControlId id) const;
    dialog::SettingsDialog& logic() { return *logic_; }

    // DialogView
    void showText(dialog::ControlId control, std::string_view text) override;
    void showItems(dialog::ControlId list, const std::vector<std::string>& items) override;
    void showListIndex(dialog::ControlId list, int index) override;
    void showCheckValue(dialog::ControlId box, int value) override;
    void showSliderPosition(dialog::ControlId slider, int position) override;
    void showOptionSelected(dialog::ControlId option) override;
    void showEnabled(dialog::ControlId control, bool enabled) override;
    void showTab(dialog::Tab tab) override;
    void placeLeftPixels(dialog::ControlId control, int left) override;
    void placeLeftTwips(dialog::ControlId control, int left) override;
    void placeForm(int leftTwips, int topTwips) override;
    int widthPixels(dialog::ControlId control) override;
    int widthTwips(dialog::ControlId control) override;
    double twipsPerPixelX() override;
    double twipsPerPixelY() override;
    int desktopWidthTwips() override;
    int desktopHeightTwips() override;
    int formWidthTwips() override;
    int formHeightTwips() override;
    bool openAddress(const std::string& address) override;
    bool openHelpDocument() override;
    void showWarning(const std::string& title, const std::string& text) override;
    void closeDialog() override;

private:
    // Where a control stands, in pixels of its window's parent (the form, or a tab's page).
    struct Placed {
        HWND window = nullptr;
        RECT rect{};
    };

    static INT_PTR CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool makeWindows();
    void makeControl(const dialog::ControlLayout& entry);
    HWND parentWindow(const dialog::ControlLayout& entry) const;
    POINT origin(const dialog::ControlLayout& entry) const;
    RECT designRect(const dialog::ControlLayout& entry) const;
    SIZE textSize(dialog::ControlId id, int wrapWidth) const;
    void placeControl(const dialog::ControlLayout& entry);
    void placePages();
    void changeDpi(int dpi, const RECT& suggested);
    void centreAgain(const dialog::ControlLayout& entry);
    void setText(dialog::ControlId id, std::string_view text);
    void resizeToText(dialog::ControlId id);
    void growFrameAround(const dialog::ControlLayout& entry);
    void moveControl(dialog::ControlId id);
    void addToolTip(const dialog::ControlLayout& entry, HWND made);
    void showPage(dialog::Tab tab);

    void command(HWND from, int code);
    bool notify(const NMHDR& header, LRESULT& result);
    void slid(HWND from);
    void listClosed(dialog::ControlId id, bool chosen);
    void switchTabByKey(int direction);
    bool tabIntoPage(HWND focus);
    bool keyboardShortcut(const MSG& message);
    HBRUSH colourStatic(HWND from, HDC dc);
    void drawLink(const DRAWITEMSTRUCT& item);
    bool linkCursor(HWND over);

    dialog::ControlId idOf(HWND window) const;
    int pixels(double twips) const;
    template <typename Action>
    void guarded(Action action);

    HWND owner_;
    SettingsDialogServices services_;
    HWND hiddenOwner_ = nullptr;
    HWND window_ = nullptr;
    HWND pages_[4] = {};
    HWND toolTips_ = nullptr;
    HMONITOR monitor_ = nullptr;
    int dpi_ = 96;
    std::unique_ptr<DialogFonts> fonts_;
    std::map<dialog::ControlId, Placed> controls_;
    std::map<dialog::ControlId, std::string> texts_;  // as last shown, before line breaks
    int pushing_ = 0;                                 // > 0 while the form sets a control itself
    bool done_ = false;
    bool failed_ = false;
    std::unique_ptr<dialog::SettingsDialog> logic_;
};

}  // namespace tavro::win32
