#pragma once

namespace tavro::dialog {

// Every control of the settings dialog, by the name the dialog's handlers know it by.
enum class ControlId {
    frmSettings,
    // Frame
    lblMainTitle, SSTab, cmdHelp, cmdOk, cmdCancel, cmdApply,
    // General tab
    lblAppear, lblChgText, txtChgText, udText, cboChgText,
    fraColor, chkBlue, chkGreen, chkRed, chkWhite, chkYellow, chkCyan, chkMagenta,
    lblChgColors, txtChgCol, udColor, cboChgColor, cmdGenDef,
    // Advanced tab
    lbl3dEffect, cbo3DEffect, lblSizeBox, cboScreenSiz,
    fraRot, lblSlow, sldSpeed, lblFast,
    lblReduce, cboReduce,
    fraRes, optRes0, optRes1, optRes2,
    fraSys, lblInfo, cmdAdvDef,
    // Support tab
    lblTitle, lblWebtxt, lblWeb, fraLine, fraEmail, lblEmailtxt, lblEmail,
    // About tab
    lblApplication, lblSubTitle, linSeparator, lblVersion,
};

// The tabs of SSTab, in the order they are shown.
enum class Tab { General = 0, Advanced = 1, Support = 2, About = 3 };

// The colour boxes in the order of the colour positions 1 to 7.
inline constexpr ControlId kColourBoxes[7] = {
    ControlId::chkBlue, ControlId::chkGreen, ControlId::chkRed, ControlId::chkWhite,
    ControlId::chkYellow, ControlId::chkCyan, ControlId::chkMagenta,
};

// The resolution option buttons, by their index in the option array.
inline constexpr ControlId kResolutionOptions[3] = {
    ControlId::optRes0, ControlId::optRes1, ControlId::optRes2,
};

}  // namespace tavro::dialog
