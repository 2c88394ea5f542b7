/*
 * Wraps text by measuring it in the font selected into the device context. BreakAtBlanks() splits
 * the text at its line feeds, BreakParagraph() fills lines word by word, and the pieces are joined
 * with CR LF even where the text had a bare line feed.
 */
#include "platform/win32/line_breaks.h"

namespace tavro::win32 {

namespace {

int WidthOf(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::wstring BreakParagraph(HDC dc, const std::wstring& paragraph, int width) {
    std::wstring broken, line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(L' ', start);
        if (end == std::wstring::npos) end = paragraph.size();
        const std::wstring word = paragraph.substr(start, end - start);
        const std::wstring longer = line.empty() ? word : line + L' ' + word;
        // An empty line takes the next word whatever its width, so a word that is too wide puts no
        // empty line before itself.
        if (line.empty() || WidthOf(dc, longer) <= width) {
            line = longer;
        } else {
            broken += line + L"\r\n";
            line = word;
        }
        // After the last word this is size() + 1, which ends the loop; an empty paragraph passes
        // through once and stays empty.
        start = end + 1;
    }
    return broken + line;
}

}  // namespace

std::wstring BreakAtBlanks(HDC dc, const std::wstring& text, int width) {
    std::wstring broken;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(L'\n', start);
        std::wstring paragraph = text.substr(start, end == std::wstring::npos ? end : end - start);
        const bool returned = !paragraph.empty() && paragraph.back() == L'\r';
        if (returned) paragraph.pop_back();
        broken += BreakParagraph(dc, paragraph, width);
        if (end == std::wstring::npos) return broken;
        broken += L"\r\n";
        start = end + 1;
    }
}

}  // namespace tavro::win32
