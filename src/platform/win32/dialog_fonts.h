#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "dialog/dialog_layout.h"

namespace tavro::win32 {

// Whether the system can draw text in this face itself, without substituting another.
bool FaceInstalled(const std::wstring& face);

// The face the system uses for dialogs and message boxes (Segoe UI, Tahoma, ...).
std::wstring SystemDialogFace();

// The fonts of the settings dialog at one DPI, made once each and deleted with the set. A face
// the system lacks is replaced by the system's dialog face at the same size, weight and
// underline, so that the text keeps its place in the layout.
class DialogFonts {
public:
    explicit DialogFonts(int dpi) : dpi_(dpi) {}
    ~DialogFonts();
    DialogFonts(const DialogFonts&) = delete;
    DialogFonts& operator=(const DialogFonts&) = delete;

    HFONT font(const dialog::FontStyle& style);
    int dpi() const { return dpi_; }

private:
    struct Made {
        std::wstring face;
        int height;
        bool bold, underline;
        HFONT font;
    };
    int dpi_;
    std::vector<Made> made_;
};

// The face a style asks for, or the system's dialog face when it is not installed.
std::wstring FaceFor(const dialog::FontStyle& style);

// The font height in pixels (negative: the character height) of a point size at a DPI.
int FontHeight(double pointSize, int dpi);

}  // namespace tavro::win32
