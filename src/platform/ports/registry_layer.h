#pragma once

#include <cstdint>
#include <string_view>

namespace tavro {

// Predefined root keys, as 32-bit handles.
inline constexpr std::uint32_t kHkeyClassesRoot = 0x80000000u;
inline constexpr std::uint32_t kHkeyCurrentUser = 0x80000001u;
inline constexpr std::uint32_t kHkeyLocalMachine = 0x80000002u;
inline constexpr std::uint32_t kHkeyUsers = 0x80000003u;
inline constexpr std::uint32_t kHkeyPerformanceData = 0x80000004u;
inline constexpr std::uint32_t kHkeyCurrentConfig = 0x80000005u;
inline constexpr std::uint32_t kHkeyDynData = 0x80000006u;

// Value types.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

inline constexpr std::uint32_t kKeyRead = 0x20019u;

// Read access to the desktop's settings tree: open a key, query a value, close the key.
class RegistryLayer {
public:
    using KeyHandle = std::uintptr_t;

    virtual ~RegistryLayer() = default;

    // False when the key does not exist or cannot be opened; key is then left as it was.
    virtual bool openKey(std::uint32_t rootKey, std::string_view subKey, std::uint32_t options,
                         std::uint32_t access, KeyHandle& key) = 0;

    // size holds the buffer's capacity in bytes on entry. On success it holds the data's size
    // and type its type. False when there is no such value or its data does not fit the
    // buffer; the buffer's contents are then undefined.
    virtual bool queryValue(KeyHandle key, std::string_view valueName, std::uint32_t& type,
                            unsigned char* buffer, std::uint32_t& size) = 0;

    virtual void closeKey(KeyHandle key) = 0;
};

}  // namespace tavro
