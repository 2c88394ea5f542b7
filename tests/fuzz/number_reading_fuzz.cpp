// Arbitrary text through the lenient number reading: it must never crash or hang, and the
// narrowed readings must agree with rounding the leading number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/number_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = tavro::LeadingNumber(text);
    if (std::isnan(value)) std::abort();

    const auto narrow16 = tavro::ReadInt16(text);
    const auto narrow32 = tavro::ReadInt32(text);
    if (narrow16 != tavro::RoundToInt16(value)) std::abort();
    if (narrow32 != tavro::RoundToInt32(value)) std::abort();
    // A value that fits 16 bits fits 32 bits as the same number.
    if (narrow16 && (!narrow32 || *narrow32 != *narrow16)) std::abort();
    if (narrow32 && std::fabs(*narrow32 - value) > 0.5) std::abort();
    return 0;
}
