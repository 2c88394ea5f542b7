/*
 * Turns a font style into a GDI font handle: it picks an installed face, converts points to pixels
 * at the set's DPI, and looks for a font already made with the same result before creating one.
 * The set owns the handles it returns, so they must not be used after it is destroyed.
 */
#include "platform/win32/dialog_fonts.h"

#include <cmath>
#include <cwchar>

#include "platform/win32/wide_text.h"

namespace tavro::win32 {

namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

bool FaceInstalled(const std::wstring& face) {
    // For an empty name GDI lists every family, which would count as a match; a name of
    // LF_FACESIZE units leaves no room for the terminating null.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring SystemDialogFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) &&
        metrics.lfMessageFont.lfFaceName[0] != L'\0') {
        return metrics.lfMessageFont.lfFaceName;
    }
    return L"MS Shell Dlg 2";
}

std::wstring FaceFor(const dialog::FontStyle& style) {
    const char* family = style.family ? style.family : dialog::kDialogFont.family;
    const std::wstring face = WideFromUtf8(family);
    return FaceInstalled(face) ? face : SystemDialogFace();
}

int FontHeight(double pointSize, int dpi) {
    // 9 points at 96 DPI give 9 * 96 / 72 = 12, returned as -12.
    return -static_cast<int>(std::lround(pointSize * dpi / 72.0));
}

DialogFonts::~DialogFonts() {
    for (const Made& made : made_) DeleteObject(made.font);
}

HFONT DialogFonts::font(const dialog::FontStyle& style) {
    // A style without a family takes the default size along with the default face; bold and
    // underline still come from the style.
    const double points = style.family ? style.pointSize : dialog::kDialogFont.pointSize;
    const std::wstring face = FaceFor(style);
    const int height = FontHeight(points, dpi_);
    // The comparison uses the face finally chosen, so two styles whose faces are both replaced can
    // share one font.
    for (const Made& made : made_) {
        if (made.face == face && made.height == height && made.bold == style.bold &&
            made.underline == style.underline) {
            return made.font;
        }
    }
    LOGFONTW wanted{};
    wanted.lfHeight = height;
    wanted.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    wanted.lfUnderline = style.underline ? TRUE : FALSE;
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfQuality = DEFAULT_QUALITY;
    std::wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&wanted);
    // DeleteObject accepts stock objects without harm, so the destructor can treat this entry like
    // the others.
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    made_.push_back({face, height, style.bold, style.underline, font});
    return font;
}

}  // namespace tavro::win32
