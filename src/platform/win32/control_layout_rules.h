#pragma once

#include "dialog/dialog_layout.h"

namespace tavro::win32 {

// What the layout table says about the window a control becomes.

// A label whose width is "auto" sizes itself to its text.
inline bool SizesToText(const dialog::ControlLayout& entry) {
    return (entry.kind == dialog::ControlKind::Label ||
            entry.kind == dialog::ControlKind::LinkLabel) &&
           entry.width == dialog::kAuto;
}

// A label of fixed width wraps its text; one that sizes itself to its text does not.
inline bool Wraps(const dialog::ControlLayout& entry) {
    return (entry.kind == dialog::ControlKind::Label ||
            entry.kind == dialog::ControlKind::LinkLabel) &&
           entry.width != dialog::kAuto;
}

// Text in a colour of its own rather than the system's.
inline bool Coloured(const dialog::ControlLayout& entry) {
    return entry.colour.red || entry.colour.green || entry.colour.blue;
}

}  // namespace tavro::win32
