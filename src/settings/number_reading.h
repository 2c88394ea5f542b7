#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavro {

// Stored settings are text; these turn text into the small integers the record holds. Reading is
// lenient: the longest leading part that reads as a decimal number counts (leading blanks, an
// optional sign, digits with an optional decimal point, an optional exponent), anything after it
// is ignored, and text with no such part reads as 0. The digits are read without the C locale, so
// a decimal comma in the user's locale never changes a stored value.

// The numeric leading part of text, or 0 when there is none. A number beyond the range of a
// double gives plus or minus infinity (which no narrowing accepts); one too small gives 0.
double LeadingNumber(std::string_view text);

// The nearest integer, halves going to the even neighbour (2.5 gives 2, 3.5 gives 4).
// nullopt when the result does not fit (overflow), and for NaN and infinity.
std::optional<std::int16_t> RoundToInt16(double value);
std::optional<std::int32_t> RoundToInt32(double value);

// LeadingNumber, then the rounding narrow to the field's width.
std::optional<std::int16_t> ReadInt16(std::string_view text);
std::optional<std::int32_t> ReadInt32(std::string_view text);

}  // namespace tavro
