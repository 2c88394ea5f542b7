#pragma once

#include <cstdint>
#include <span>

#include "platform/ports/control_id.h"

namespace tavro::dialog {

enum class ControlKind {
    Label,      // sizes itself to its text when its width is kAuto
    LinkLabel,  // a label that opens an address when clicked
    Frame,      // a captioned box that holds other controls
    Rule,       // a frame without caption, drawn as a horizontal rule
    Line,       // a plain line from (left, top) to (left + width, top + height)
    TextBox,    // read-only number box
    UpDown,     // the arrows beside a number box
    ComboBox,
    CheckBox,
    OptionButton,
    Slider,
    Button,
    TabControl,
};

// A font by the family name the dialog was designed with; the form finds the nearest installed
// face. A null family means the dialog's own font.
struct FontStyle {
    const char* family = nullptr;
    double pointSize = 0.0;
    bool bold = false;
    bool underline = false;
};

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

inline constexpr int kAuto = -1;     // width or height: the label sizes itself to its text
inline constexpr int kCentred = -1;  // left: the dialog centres the label at run time

inline constexpr FontStyle kDialogFont{"MS Sans Serif", 7.8};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};

// One control: where it lives, where it stands (twips, relative to its parent: the form, the tab
// control's area, or a frame), what it says and how it looks.
struct ControlLayout {
    ControlId id;
    ControlKind kind;
    ControlId parent;  // frmSettings, SSTab (on the tab below) or a frame
    Tab tab;           // the tab that shows the control; ignored on the form itself
    int left, top, width, height;
    const char* text;
    const char* toolTip;
    FontStyle font;
    Rgb colour;
    bool centredText;
};

inline constexpr int kFormWidthTwips = 6060;
inline constexpr int kFormHeightTwips = 5124;
inline constexpr const char* kFormCaption = "  Screen Saver Settings";
inline constexpr const char* kTabCaptions[4] = {"General", "Advanced", "Support", "About"};

// Every control of the dialog, parents before the controls they hold.
std::span<const ControlLayout> DialogLayout();

// The entry of one control; every ControlId but frmSettings has one.
const ControlLayout& LayoutOf(ControlId id);

}  // namespace tavro::dialog
