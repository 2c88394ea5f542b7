#include "settings/number_reading.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace tavro {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents are saturated here: anything this large is far outside a double either way.
constexpr std::int64_t kExponentCap = 100'000'000;

// The pieces of a decimal number as written, before any conversion.
struct DecimalText {
    bool negative = false;
    std::string digits;            // integer and fraction digits together, leading zeros dropped
    std::int64_t exponent = 0;     // value = digits x 10^exponent
};

// Reads the leading number of text into parts; false when there are no digits at all.
bool ScanDecimal(std::string_view text, DecimalText& out) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    std::int64_t fractionDigits = 0;
    auto takeDigit = [&](char c) {
        anyDigit = true;
        if (c != '0' || !out.digits.empty()) out.digits.push_back(c);
    };
    while (i < text.size() && IsDigit(text[i])) takeDigit(text[i++]);
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            takeDigit(text[i++]);
            // Zeros before the first significant digit still move the point.
            ++fractionDigits;
        }
    }
    if (!anyDigit) return false;

    // An exponent counts only when at least one digit follows the letter (and its sign).
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentCap);
                ++j;
            }
            if (negativeExponent) exponent = -exponent;
        }
    }
    // Trailing zeros carry no value; dropping them keeps the conversion's input short.
    std::size_t last = out.digits.find_last_not_of('0');
    std::int64_t trailingZeros = 0;
    if (last != std::string::npos) {
        trailingZeros = static_cast<std::int64_t>(out.digits.size() - last - 1);
        out.digits.resize(last + 1);
    }
    out.exponent = exponent - fractionDigits + trailingZeros;
    return true;
}

double Signed(bool negative, double magnitude) { return negative ? -magnitude : magnitude; }

double ToDouble(const DecimalText& number) {
    if (number.digits.empty()) return Signed(number.negative, 0.0);
    // Decimal exponent of the leading digit: decides overflow and underflow without converting.
    const std::int64_t leading = number.exponent + static_cast<std::int64_t>(number.digits.size()) - 1;
    if (leading > 310) return Signed(number.negative, std::numeric_limits<double>::infinity());
    if (leading < -330) return Signed(number.negative, 0.0);

    std::string canonical = number.digits;
    canonical += 'e';
    canonical += std::to_string(number.exponent);
    double magnitude = 0.0;
    const auto [end, error] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), magnitude);
    (void)end;
    if (error == std::errc::result_out_of_range)
        magnitude = leading > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return Signed(number.negative, magnitude);
}

// Nearest integer with halves to the even neighbour, independent of the FPU's rounding mode.
double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) return floor + 1.0;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

template <typename Int>
std::optional<Int> RoundTo(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = RoundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

}  // namespace

double LeadingNumber(std::string_view text) {
    DecimalText number;
    if (!ScanDecimal(text, number)) return 0.0;
    return ToDouble(number);
}

std::optional<std::int16_t> RoundToInt16(double value) { return RoundTo<std::int16_t>(value); }
std::optional<std::int32_t> RoundToInt32(double value) { return RoundTo<std::int32_t>(value); }

std::optional<std::int16_t> ReadInt16(std::string_view text) { return RoundToInt16(LeadingNumber(text)); }
std::optional<std::int32_t> ReadInt32(std::string_view text) { return RoundToInt32(LeadingNumber(text)); }

}  // namespace tavro
