/*
 * Fetches one registry value through the port and turns it into text. The data goes into a fixed
 * buffer, and the key is open only within the one call.
 */
#include "startup/registry_reader.h"

#include <array>
#include <cstdio>

namespace tavro {
namespace {

constexpr std::uint32_t kValueBufferSize = 255;

bool IsPredefinedRootKey(std::uint32_t rootKey) {
    return rootKey >= kHkeyClassesRoot && rootKey <= kHkeyDynData;
}

std::string FormatDoubleWord(const std::array<unsigned char, kValueBufferSize>& data) {
    // The lowest byte comes first: 2A 00 00 00 is 42 and is written as 042.
    const std::uint32_t value = std::uint32_t{data[0]} | (std::uint32_t{data[1]} << 8) |
                                (std::uint32_t{data[2]} << 16) | (std::uint32_t{data[3]} << 24);
    // Room for the ten digits of 4294967295 and the terminating zero.
    char text[16];
    std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(value));
    return text;
}

std::string DataWithoutLastByte(const std::array<unsigned char, kValueBufferSize>& data,
                                std::uint32_t size) {
    if (size <= 1) {
        return {};  // nothing before the terminator, or no data at all
    }
    return std::string(reinterpret_cast<const char*>(data.data()), size - 1);
}

}  // namespace

std::string ReadRegistryValue(RegistryLayer& registry, std::uint32_t rootKey,
                              std::string_view subKey, std::string_view valueName) {
    if (!IsPredefinedRootKey(rootKey)) {
        return {};
    }
    RegistryLayer::KeyHandle key = 0;
    if (!registry.openKey(rootKey, subKey, 0, kKeyRead, key)) {
        return {};
    }
    // Zero-filled, so bytes that a short double word leaves unwritten count as zero.
    std::array<unsigned char, kValueBufferSize> data{};
    std::uint32_t size = kValueBufferSize;
    std::uint32_t type = kRegNone;
    std::string result;
    // The size is checked again after the call because DataWithoutLastByte trusts it when it reads
    // from the buffer.
    if (registry.queryValue(key, valueName, type, data.data(), size) &&
        size <= kValueBufferSize) {
        result = type == kRegDword ? FormatDoubleWord(data) : DataWithoutLastByte(data, size);
    }
    // Runs whether or not the query succeeded, so an opened key is not left open.
    registry.closeKey(key);
    return result;
}

}  // namespace tavro
