/*
 * Holds the settings dialog as one constant table: a row for each control with its kind,
 * container, tab, place, size, texts, font and colour. DialogLayout hands out the whole table for
 * walking, and LayoutOf finds the single row of one control; both give views into the same static
 * data, so nothing is copied and nothing can be changed through them. Places are relative to the
 * row's container, so moving a frame carries its children along. The form itself is named only as
 * a container and has no row.
 */
#include "dialog/dialog_layout.h"

#include <array>
#include <stdexcept>

namespace tavro::dialog {

namespace {

using K = ControlKind;
using C = ControlId;

// Takes every value from FontStyle's own defaults, so a change to those defaults reaches each row
// that uses this style.
constexpr FontStyle kPlain{};
// The same face and size as kLink; the two differ only in which of the last two flags is set.
constexpr FontStyle kBoldSmall{"MS Sans Serif", 7.8, true, false};
constexpr FontStyle kLink{"MS Sans Serif", 7.8, false, true};
// This and the two title styles below leave the last two flags to FontStyle's defaults.
constexpr FontStyle kMainTitle{"Arial", 10.8};
// Shared by lblTitle on the Support tab and lblApplication on the About tab, which differ in
// colour. Their heights are kAuto, so a larger size here uses up the room below them: lblSubTitle
// starts at 936, only 444 under the top of lblApplication at 492.
constexpr FontStyle kLargeTitle{"Arial", 16.8};
constexpr FontStyle kSubTitle{"Arial", 12.0};

// One text for both "Get Defaults" buttons, cmdGenDef and cmdAdvDef, which also share their place
// and size on their two tabs.
constexpr const char* kRestoreTip = "Restore Original Defaults";

// clang-format off
constexpr std::array kLayout{
    // The frame
    ControlLayout{C::lblMainTitle, K::Label, C::frmSettings, Tab::General, kCentred, 96, kAuto, 252, "Orvanel - 3D Screen Saver", nullptr, kMainTitle, kBlue, false},
    ControlLayout{C::SSTab, K::TabControl, C::frmSettings, Tab::General, 144, 456, 5772, 3984, nullptr, nullptr, kPlain, kBlack, false},
    ControlLayout{C::cmdHelp, K::Button, C::frmSettings, Tab::General, 156, 4632, 972, 348, "Help", nullptr, kPlain, kBlack, false},
    ControlLayout{C::cmdOk, K::Button, C::frmSettings, Tab::General, 2508, 4632, 972, 348, "OK", nullptr, kPlain, kBlack, false},
    ControlLayout{C::cmdCancel, K::Button, C::frmSettings, Tab::General, 3708, 4632, 972, 348, "Cancel", nullptr, kPlain, kBlack, false},
    ControlLayout{C::cmdApply, K::Button, C::frmSettings, Tab::General, 4908, 4632, 972, 348, "Apply", nullptr, kPlain, kBlack, false},

    // General
    ControlLayout{C::lblAppear, K::Label, C::SSTab, Tab::General, 744, 600, kAuto, kAuto, "You may modify the appearance of the text display.", nullptr, kBoldSmall, kBlack, false},
    ControlLayout{C::lblChgText, K::Label, C::SSTab, Tab::General, 972, 1152, kAuto, kAuto, "Change the text every", nullptr, kPlain, kBlack, false},
    ControlLayout{C::txtChgText, K::TextBox, C::SSTab, Tab::General, 2640, 1116, 406, 288, "30", nullptr, kPlain, kBlack, false},
    ControlLayout{C::udText, K::UpDown, C::SSTab, Tab::General, 3046, 1116, 240, 288, nullptr, nullptr, kPlain, kBlack, false},
    ControlLayout{C::cboChgText, K::ComboBox, C::SSTab, Tab::General, 3432, 1104, 1140, 315, "second(s)", nullptr, kPlain, kBlack, false},
    ControlLayout{C::fraColor, K::Frame, C::SSTab, Tab::General, 840, 1680, 4044, 924, "Text Color", "Choose 1 Color or Random Colors", kPlain, kBlack, false},
    ControlLayout{C::chkBlue, K::CheckBox, C::fraColor, Tab::General, 324, 264, 696, 240, "Blue", nullptr, kPlain, kBlack, false},
    ControlLayout{C::chkGreen, K::CheckBox, C::fraColor, Tab::General, 1188, 264, 756, 240, "Green", nullptr, kPlain, kBlack, false},
    ControlLayout{C::chkRed, K::CheckBox, C::fraColor, Tab::General, 2208, 264, 684, 240, "Red", nullptr, kPlain, kBlack, false},
    ControlLayout{C::chkWhite, K::CheckBox, C::fraColor, Tab::General, 3096, 264, 744, 240, "White", nullptr, kPlain, kBlack, false},
    ControlLayout{C::chkYellow, K::CheckBox, C::fraColor, Tab::General, 588, 564, 768, 240, "Yellow", nullptr, kPlain, kBlack, false},
    ControlLayout{C::chkCyan, K::CheckBox, C::fraColor, Tab::General, 1668, 564, 756, 240, "Cyan", nullptr, kPlain, kBlack, false},
    ControlLayout{C::chkMagenta, K::CheckBox, C::fraColor, Tab::General, 2640, 564, 924, 240, "Magenta", nullptr, kPlain, kBlack, false},
    ControlLayout{C::lblChgColors, K::Label, C::SSTab, Tab::General, 828, 2976, kAuto, kAuto, "Change text color every", nullptr, kPlain, kBlack, false},
    ControlLayout{C::txtChgCol, K::TextBox, C::SSTab, Tab::General, 2640, 2964, 406, 288, "30", nullptr, kPlain, kBlack, false},
    ControlLayout{C::udColor, K::UpDown, C::SSTab, Tab::General, 3046, 2964, 240, 288, nullptr, nullptr, kPlain, kBlack, false},
    ControlLayout{C::cboChgColor, K::ComboBox, C::SSTab, Tab::General, 3432, 2952, 1140, 315, "second(s)", nullptr, kPlain, kBlack, false},
    ControlLayout{C::cmdGenDef, K::Button, C::SSTab, Tab::General, 288, 3456, 1224, 324, "Get Defaults", kRestoreTip, kPlain, kBlack, false},

    // Advanced. The "System Info" box is wider than first drawn, and its text wraps: a Linux
    // kernel release ("6.1.0-18-amd64") is longer than the version texts it was made for. It
    // grows to the left, up to the "Lower Res" frame, because the tab's edge stops it on the
    // right; its top and height are as drawn, so that its bottom lines up with "Lower Res".
    ControlLayout{C::lbl3dEffect, K::Label, C::SSTab, Tab::Advanced, 1150, 540, kAuto, kAuto, "3D Rotational Effect", nullptr, kPlain, kBlack, false},
    ControlLayout{C::cbo3DEffect, K::ComboBox, C::SSTab, Tab::Advanced, 672, 804, 2445, 315, nullptr, "3D Rotational Effect", kPlain, kBlack, false},
    ControlLayout{C::lblSizeBox, K::Label, C::SSTab, Tab::Advanced, 3904, 540, kAuto, kAuto, "Size of Effect", nullptr, kPlain, kBlack, false},
    ControlLayout{C::cboScreenSiz, K::ComboBox, C::SSTab, Tab::Advanced, 3650, 804, 1450, 315, nullptr, "Size of Saver on Screen", kPlain, kBlack, false},
    ControlLayout{C::fraRot, K::Frame, C::SSTab, Tab::Advanced, 648, 1368, 4440, 780, "Speed", "Speed of Text Movement", kPlain, kBlack, false},
    ControlLayout{C::lblSlow, K::Label, C::fraRot, Tab::Advanced, 264, 336, 420, 228, "Slow", nullptr, kPlain, kBlack, false},
    ControlLayout{C::sldSpeed, K::Slider, C::fraRot, Tab::Advanced, 708, 240, 3012, 396, nullptr, nullptr, kPlain, kBlack, false},
    ControlLayout{C::lblFast, K::Label, C::fraRot, Tab::Advanced, 3804, 336, 468, 228, "Fast", nullptr, kPlain, kBlack, false},
    ControlLayout{C::lblReduce, K::Label, C::SSTab, Tab::Advanced, 500, 2520, kAuto, kAuto, "Reduce Speed", nullptr, kPlain, kBlack, false},
    ControlLayout{C::cboReduce, K::ComboBox, C::SSTab, Tab::Advanced, 400, 2784, 1330, 315, nullptr, "Reduce Speed Between", kPlain, kBlack, false},
    ControlLayout{C::fraRes, K::Frame, C::SSTab, Tab::Advanced, 2088, 2652, 1230, 1128, "Lower Res", "Automatically Lower Resolution to", kPlain, kBlack, false},
    ControlLayout{C::optRes0, K::OptionButton, C::fraRes, Tab::Advanced, 156, 240, 990, 240, "No", nullptr, kPlain, kBlack, false},
    ControlLayout{C::optRes1, K::OptionButton, C::fraRes, Tab::Advanced, 156, 516, 990, 240, "800x600", nullptr, kPlain, kBlack, false},
    ControlLayout{C::optRes2, K::OptionButton, C::fraRes, Tab::Advanced, 156, 780, 990, 240, "640x480", nullptr, kPlain, kBlack, false},
    ControlLayout{C::fraSys, K::Frame, C::SSTab, Tab::Advanced, 3420, 2580, 2160, 1200, "System Info", nullptr, kPlain, kBlack, false},
    ControlLayout{C::lblInfo, K::Label, C::fraSys, Tab::Advanced, 156, 288, 1848, kAuto, "Info", nullptr, kPlain, kBlack, false},
    ControlLayout{C::cmdAdvDef, K::Button, C::SSTab, Tab::Advanced, 288, 3456, 1224, 324, "Get Defaults", kRestoreTip, kPlain, kBlack, false},

    // Support
    ControlLayout{C::lblTitle, K::Label, C::SSTab, Tab::Support, kCentred, 564, kAuto, kAuto, "Brightfold", nullptr, kLargeTitle, kRed, false},
    ControlLayout{C::lblWebtxt, K::Label, C::SSTab, Tab::Support, 1092, 1104, 3444, 420, "New versions and upgrades of this screen saver are available at the web site below.", nullptr, kPlain, kBlack, true},
    ControlLayout{C::lblWeb, K::LinkLabel, C::SSTab, Tab::Support, 1512, 1632, kAuto, kAuto, "Brightfold Home Page", nullptr, kLink, kBlue, true},
    ControlLayout{C::fraLine, K::Rule, C::SSTab, Tab::Support, 636, 1992, 4356, 144, nullptr, nullptr, kPlain, kBlack, false},
    ControlLayout{C::fraEmail, K::Frame, C::SSTab, Tab::Support, 864, 2292, 3972, 1296, nullptr, nullptr, kPlain, kBlack, false},
    ControlLayout{C::lblEmailtxt, K::Label, C::fraEmail, Tab::Support, 288, 252, 3372, 612, "For technical support, to provide comments or suggestions, or to report defects please send e-mail to the following address:", nullptr, kPlain, kBlack, true},
    ControlLayout{C::lblEmail, K::LinkLabel, C::fraEmail, Tab::Support, 1104, 888, 1716, 252, nullptr, nullptr, kLink, kBlue, false},

    // About
    ControlLayout{C::lblApplication, K::Label, C::SSTab, Tab::About, kCentred, 492, kAuto, kAuto, "Orvanel", nullptr, kLargeTitle, kBlue, false},
    ControlLayout{C::lblSubTitle, K::Label, C::SSTab, Tab::About, kCentred, 936, kAuto, kAuto, "Tavro Screen Saver", nullptr, kSubTitle, kBlue, false},
    ControlLayout{C::linSeparator, K::Line, C::SSTab, Tab::About, 576, 1416, 4680, 0, nullptr, nullptr, kPlain, kBlack, false},
    ControlLayout{C::lblVersion, K::Label, C::SSTab, Tab::About, 1416, 2856, kAuto, kAuto, "Version 2.0 for Windows 95/98", nullptr, kPlain, kBlack, true},
};
// clang-format on

}  // namespace

// The span stays valid for the whole run because the table is static, and its length follows the
// number of rows. A container with a row of its own comes before its children, so one forward pass
// meets SSTab, then fraColor, then chkBlue; a new row should keep that order. Rows placed straight
// on frmSettings also carry Tab::General, so the tab alone does not tell that a control belongs to
// that page: look at the container too. The text and the tip can be nullptr, and places and sizes
// can hold kCentred or kAuto instead of a plain measure.
std::span<const ControlLayout> DialogLayout() { return kLayout; }

// Searches the table from the top and returns a reference to the row itself, which stays valid for
// the whole run. The place in it is measured from the container, so a caller that wants another
// origin adds up the containers' places: chkBlue at 324, 264 inside fraColor at 840, 1680 stands
// at 1164, 1944 on the tab control.
const ControlLayout& LayoutOf(ControlId id) {
    for (const ControlLayout& entry : kLayout) {
        // The first match wins. Each id has one row now; a second row for the same id would still
        // appear in DialogLayout but never be returned here.
        if (entry.id == id) return entry;
    }
    // Reached for an id that has no row, such as frmSettings, which is only ever a container. This
    // is a std::logic_error, not the InvalidPropertyValue that the control models raise, so a
    // handler for refused values does not catch it.
    throw std::out_of_range("control without layout");
}

}  // namespace tavro::dialog
