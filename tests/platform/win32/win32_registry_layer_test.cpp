#include "platform/win32/win32_registry_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/wide_text.h"
#include "scratch_registry_key.h"
#include "startup/registry_reader.h"

namespace tavro {
namespace {

using testing::ScratchRegistryKey;

// The reader's whole path on the real registry of the Wine prefix.
class RealRegistry : public ::testing::Test {
protected:
    std::string read(const wchar_t* name, std::uint32_t root = kHkeyCurrentUser) {
        return ReadRegistryValue(layer, root, Utf8FromWide(key.path()), Utf8FromWide(name));
    }
    void setDword(const wchar_t* name, DWORD number) {
        key.set(L"", name, REG_DWORD, &number, sizeof number);
    }
    ScratchRegistryKey key;
    Win32RegistryLayer layer;
};

TEST_F(RealRegistry, StringsAndDoubleWordsAsTheReaderShowsThem) {
    key.setString(L"", L"One", L"1");
    key.setString(L"", L"Zero", L"0");
    key.setString(L"", L"Umlaut", L"Gr\u00fc\u00dfe");
    setDword(L"DwordOne", 1);
    setDword(L"DwordBig", 1234);
    EXPECT_EQ(read(L"One"), "1");
    EXPECT_EQ(read(L"Zero"), "0");
    EXPECT_EQ(read(L"Umlaut"),
              "Gr\xc3\xbc\xc3\x9f"
              "e");
    EXPECT_EQ(read(L"DwordOne"), "001");
    EXPECT_EQ(read(L"DwordBig"), "1234");
}

TEST_F(RealRegistry, TheBufferHoldsTwoHundredFiftyFiveBytes) {
    key.setString(L"", L"Fits", std::wstring(254, L'7'));     // 254 characters and the zero
    key.setString(L"", L"TooLong", std::wstring(255, L'7'));  // one byte more
    EXPECT_EQ(read(L"Fits"), std::string(254, '7'));
    EXPECT_EQ(read(L"TooLong"), "");
    // The limit counts the bytes handed over, as the ANSI call counts them: 127 two-byte
    // characters and the zero fit, 128 do not.
    key.setString(L"", L"WideFits", std::wstring(127, L'\u00e9'));
    key.setString(L"", L"WideTooLong", std::wstring(128, L'\u00e9'));
    EXPECT_EQ(read(L"WideFits").size(), 254u);
    EXPECT_EQ(read(L"WideTooLong"), "");
}

TEST_F(RealRegistry, EveryFailureIsTheEmptyText) {
    key.setString(L"", L"Present", L"1");
    EXPECT_EQ(read(L"Missing"), "");
    EXPECT_EQ(ReadRegistryValue(layer, kHkeyCurrentUser, "Software\\No Such Key Of Tavro", "X"),
              "");
    // Roots outside HKEY_CLASSES_ROOT..HKEY_DYN_DATA are refused before the registry is asked.
    EXPECT_EQ(read(L"Present", 0), "");
    EXPECT_EQ(read(L"Present", kHkeyDynData + 1), "");
    EXPECT_EQ(read(L"Present", kHkeyCurrentUser), "1");
}

TEST_F(RealRegistry, StringsWithoutTheirZeroStillReadWhole) {
    const std::wstring text = L"42";
    key.set(L"", L"Unterminated", REG_SZ, text.data(), static_cast<DWORD>(text.size() * 2));
    EXPECT_EQ(read(L"Unterminated"), "42");
}

}  // namespace
}  // namespace tavro
