#pragma once

#include <windows.h>

namespace tavro::win32 {

// An in-memory dialog template with no controls: the dialog manager gives the window its
// keyboard handling (Tab, Enter, Escape, arrow keys in groups) while every control is made from
// the dialog's layout table, so positions and texts have one source.
struct alignas(DWORD) EmptyDialogTemplate {
    DLGTEMPLATE header;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

inline EmptyDialogTemplate MakeDialogTemplate(DWORD style, DWORD extendedStyle) {
    EmptyDialogTemplate made{};
    made.header.style = style;
    made.header.dwExtendedStyle = extendedStyle;
    return made;
}

inline const DLGTEMPLATE* TemplateOf(const EmptyDialogTemplate& made) { return &made.header; }

}  // namespace tavro::win32
