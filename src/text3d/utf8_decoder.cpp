#include "text3d/utf8_decoder.h"

#include <cstdint>

namespace tavro {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct LeadByte {
    int length;          // 0 for a byte that cannot start a sequence
    char32_t bits;
    char32_t minimum;    // smallest value allowed for this length (rejects overlong forms)
};

LeadByte ReadLead(unsigned char byte) {
    if (byte < 0x80) return {1, byte, 0};
    if ((byte & 0xE0) == 0xC0) return {2, char32_t(byte & 0x1F), 0x80};
    if ((byte & 0xF0) == 0xE0) return {3, char32_t(byte & 0x0F), 0x800};
    if ((byte & 0xF8) == 0xF0) return {4, char32_t(byte & 0x07), 0x10000};
    return {0, 0, 0};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const LeadByte lead = ReadLead(static_cast<unsigned char>(utf8[i]));
        if (lead.length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        char32_t value = lead.bits;
        int taken = 1;
        while (taken < lead.length && i + taken < utf8.size() &&
               IsContinuation(static_cast<unsigned char>(utf8[i + taken]))) {
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        const bool complete = taken == lead.length;
        const bool valid = complete && value >= lead.minimum && value <= 0x10FFFF &&
                           !(value >= 0xD800 && value <= 0xDFFF);
        out.push_back(valid ? value : kReplacementCharacter);
        i += taken;  // a broken sequence is replaced once; the byte that broke it is read anew
    }
    return out;
}

}  // namespace tavro
