/*
 * Converts INI names and values between plain text and their spelled form, one left-to-right pass
 * per call and with no shared state. Names go through percent codes: encoding reads UTF-8
 * sequences into code points, and decoding turns codes back into UTF-8. Values go through
 * backslash escapes and optional double quotes instead, and bytes from 0x80 up are written raw.
 * Both decoders are lenient: malformed input is kept or dropped, never reported. Each encoder
 * relies on how greedily its decoder reads, so the two halves of a pair must change together.
 */
#include "platform/portable/ini_escapes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

namespace tavro {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Callers test whether a result is present, not its value, since the digit '0' gives a valid 0.
std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<int> OctalDigit(char c) {
    if (c >= '0' && c <= '7') return c - '0';
    return std::nullopt;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StandsForItself(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Both callers pass at most 0xFFFF: four hex digits from a name, or a masked escape from a value.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    // UTF-8 has no valid form for surrogates, so U+FFFD is written in their place.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) codePoint = 0xFFFD;  // a lone surrogate
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The code point of the well-formed UTF-8 sequence at `at` and its length; length 0 when the
// bytes there are not one.
std::pair<std::uint32_t, std::size_t> Utf8At(std::string_view text, std::size_t at) {
    // The caller must pass an index inside the text. For the bytes C3 A9 the lead leaves 3, and (3
    // << 6) | 0x29 gives 0xE9 with length 2.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // Leads C0 and C1 could only begin overlong pairs, so leaving them out here spares length 2
    // the overlong test below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (at + length > text.size()) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // E0 80 80 would yield 0 in three bytes, and F4 90 80 80 would yield 0x110000; both pass the
    // byte checks above and are caught only here.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {0, 0};
    return {codePoint, length};
}

// "%XX" or "%UXXXX" at `at` (which holds the '%'): the code and the length of the spelling.
std::optional<std::pair<std::uint32_t, std::size_t>> PercentCode(std::string_view text, std::size_t at) {
    std::size_t first = at + 1;
    std::size_t digits = 2;
    // 'U' is not a hex digit, so it cannot be confused with the start of a two-digit code.
    if (first < text.size() && text[first] == 'U') {
        ++first;
        digits = 4;
    }
    if (first + digits > text.size()) return std::nullopt;
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const auto digit = HexDigit(text[first + i]);
        if (!digit) return std::nullopt;
        code = code * 16 + static_cast<std::uint32_t>(*digit);
    }
    // The length counts the '%' and any 'U': 3 for "%20", 6 for "%U0416".
    return std::pair{code, first + digits - at};
}

// '\0' means the letter has no plain meaning; a NUL is spelled with a digit and read as octal.
// Reading accepts \? and \' although EscapeOf never produces them.
char EscapedCharacter(char letter) {
    switch (letter) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': return '"';
    case '?': return '?';
    case '\'': return '\'';
    case '\\': return '\\';
    default: return '\0';
    }
}

// The escape written for a byte, or "" when the byte is written as it is.
std::string_view EscapeOf(unsigned char c) {
    switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return "";
    }
}

// The byte's code in lower-case hex without leading zeros, as Qt writes it after "\\x".
std::string LowerHex(unsigned char c) {
    constexpr char kLowerHex[] = "0123456789abcdef";
    std::string digits;
    if (c >= 16) digits += kLowerHex[c / 16];
    digits += kLowerHex[c % 16];
    return digits;
}

// A run of digits of one base after an escape's letter, read as one character.
std::size_t AppendNumericEscape(std::string& out, std::string_view text, std::size_t at,
                                std::uint32_t base) {
    // Takes as many digits as follow, with no limit, and keeps the low 16 bits: "\x12345" reads as
    // 0x2345. Returns the index of the first character not consumed.
    std::uint32_t code = 0;
    while (at < text.size()) {
        const auto digit = base == 16 ? HexDigit(text[at]) : OctalDigit(text[at]);
        if (!digit) break;
        code = (code * base + static_cast<std::uint32_t>(*digit)) & 0xFFFF;
        ++at;
    }
    AppendUtf8(out, code);
    return at;
}

}  // namespace

std::string EncodeIniName(std::string_view name) {
    std::string out;
    out.reserve(name.size() + name.size() / 2);
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        std::uint32_t code = c;
        std::size_t length = 1;
        if (StandsForItself(c)) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Only bytes from 0x80 up need decoding; ASCII keeps its own value as the code and a
        // length of 1.
        if (c >= 0x80) std::tie(code, length) = Utf8At(name, i);
        if (length == 0 || code > 0xFFFF) {
            // Not a character the encoding can name: the bytes stay as they are, and read back so.
            length = length == 0 ? 1 : length;
            out.append(name.substr(i, length));
        } else if (code <= 0xFF) {
            // Latin-1 characters take this short form too: U+00E9 gives 14 and 9, so "%E9",
            // although it fills two bytes of the name.
            out += '%';
            out += kHex[code / 16];
            out += kHex[code % 16];
        } else {
            out += "%U";
            // Takes four bits at a time from the top, so leading zeros stay: U+0416 becomes
            // "%U0416".
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
        }
        i += length;
    }
    return out;
}

std::string DecodeIniName(std::string_view spelled) {
    std::string out;
    out.reserve(spelled.size());
    for (std::size_t i = 0; i < spelled.size();) {
        const char c = spelled[i];
        if (c == '\\') {
            out += '/';
            ++i;
        } else if (c == '%' && i + 1 < spelled.size()) {
            if (const auto code = PercentCode(spelled, i)) {
                AppendUtf8(out, code->first);
                i += code->second;
            } else {
                // Only the '%' is consumed, so what follows is read afresh: "%%20" gives "% ".
                out += '%';
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool SameIniName(std::string_view a, std::string_view b) {
    auto folded = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return folded(x) == folded(y); });
}

std::string EncodeIniValue(std::string_view value) {
    std::string text;
    // Marks a real leading '@' by doubling it, so "@a" is stored as "@@a" and the decoder can
    // remove one.
    if (!value.empty() && value.front() == '@') text += '@';
    text.append(value);
    std::string out;
    out.reserve(text.size() + 2);
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;  // after "\0" or "\x1f", a digit would join the escape
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeNextIfHexDigit && HexDigit(byte)) {
            // The flag stays set, because this escape is open-ended as well: byte 1 followed by
            // "ab" becomes "\x1\x61\x62".
            out += "\\x" + LowerHex(c);
            continue;
        }
        escapeNextIfHexDigit = false;
        if (c == 0) {
            out += "\\0";
            escapeNextIfHexDigit = true;
        } else if (const std::string_view escape = EscapeOf(c); !escape.empty()) {
            out += escape;
        } else if (c <= 0x1F) {
            out += "\\x" + LowerHex(c);
            escapeNextIfHexDigit = true;
        } else {
            out += byte;
        }
    }
    // Testing for spaces is enough, since a tab has already become "\t". Quotes inside the text
    // are escaped by now, so the added pair are the only bare ones.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
        out = '"' + out + '"';
    }
    return out;
}

std::string DecodeIniValue(std::string_view spelled) {
    std::string out;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < spelled.size() && IsBlank(spelled[i])) ++i;
    };
    skipBlanks();
    std::size_t keep = 0;  // trailing blanks are dropped back to here, never further
    bool quoted = false;
    bool inQuotes = false;
    while (i < spelled.size()) {
        const char c = spelled[i++];
        if (c == '\\') {
            // A lone backslash at the end of the text is dropped.
            if (i >= spelled.size()) break;
            const char letter = spelled[i++];
            if (const char plain = EscapedCharacter(letter); plain != '\0') {
                out += plain;
            } else if (letter == 'x') {
                // Without a hex digit after it, "\x" adds nothing, and reading goes on at the next
                // character.
                if (i < spelled.size() && HexDigit(spelled[i])) i = AppendNumericEscape(out, spelled, i, 16);
            } else if (OctalDigit(letter)) {
                // The letter is itself the first octal digit, so the run starts one position back.
                i = AppendNumericEscape(out, spelled, i - 1, 8);
            }  // any other escaped character is dropped
            // Protects escaped characters from the trimming below: a spelled "\t" at the end
            // survives while raw blanks after it go.
            keep = out.size();
        } else if (c == '"') {
            quoted = true;
            // Quotes only toggle and are not copied, so separate quoted pieces join: "a" "b" reads
            // as ab.
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                keep = out.size();
            }
        } else {
            out += c;
        }
    }
    // Any quote in the text turns trimming off, which keeps the trailing blank of a quoted "a ".
    if (!quoted) {
        while (out.size() > keep && IsBlank(out.back())) out.pop_back();
    }
    // Runs last, on the decoded text; a single leading '@' is left alone.
    if (out.size() >= 2 && out[0] == '@' && out[1] == '@') out.erase(0, 1);
    return out;
}

}  // namespace tavro
