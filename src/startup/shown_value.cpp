/*
 * Makes a printable copy of a value, one character at a time. PrintableSequence decides whether
 * the next bytes can be shown; ShownValue copies or escapes them and watches the length limit.
 */
#include "startup/shown_value.h"

#include <cstdint>

namespace tavro {

namespace {

constexpr std::string_view kCut = "...";

// Always gives four characters: the byte 0x1B becomes \x1b.
std::string Escaped(unsigned char byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    return {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// The length of the well-formed UTF-8 sequence at the start of `text` that is a printable
// character, or 0.
std::size_t PrintableSequence(std::string_view text) {
    // The text must not be empty; the loop in ShownValue sees to that.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    std::size_t length = 0;
    std::uint32_t point = 0;
    // C0 and C1 could only start overlong forms, and leads above F4 lie beyond Unicode.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        point = (point << 6) | (next & 0x3F);
    }
    const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < shortest[length] || point > 0x10FFFF) return 0;
    if (point >= 0xD800 && point <= 0xDFFF) return 0;
    if (point >= 0x80 && point <= 0x9F) return 0;  // C1 controls, such as CSI
    return length;
}

}  // namespace

std::string ShownValue(std::string_view value) {
    std::string shown;
    std::size_t fitsWithCut = 0;  // the length of `shown` at the last character that leaves room
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t length = PrintableSequence(value.substr(at));
        if (length == 0) {
            shown += Escaped(static_cast<unsigned char>(value[at]));
        } else if (value[at] == '\\') {
            shown += "\\\\";
        } else {
            shown += value.substr(at, length);
        }
        // After a bad byte only that byte is skipped, so a valid character right behind it still
        // shows.
        at += length == 0 ? 1 : length;
        // Cutting at 197 bytes or fewer leaves room for the dots. If `shown` grows from 196 to 200
        // it still fits whole, but one more character cuts it back to 196 plus "...".
        if (shown.size() > kShownValueBytes) return shown.substr(0, fitsWithCut) + std::string(kCut);
        if (shown.size() <= kShownValueBytes - kCut.size()) fitsWithCut = shown.size();
    }
    return shown;
}

}  // namespace tavro
