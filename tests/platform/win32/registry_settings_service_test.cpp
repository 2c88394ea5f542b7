/*
 * Checks the registry-backed settings service from both sides: values written through it are
 * looked up with the plain Windows API, and values of odd types and sizes planted in the registry
 * are read back through it. The fixture gives its tests a scratch key and hands the last part of
 * that key's path to the service as the application name, so both routes meet in the same place.
 * The last test does without the fixture and loads the saver's settings through SettingsStore from
 * the program's own key, which it clears before and after.
 */
#include "platform/win32/registry_settings_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_system_layer.h"
#include "scratch_registry_key.h"
#include "settings/saver_settings.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace tavro {
namespace {

using testing::ScratchRegistryKey;

// Every test has an application key of its own under the settings root; the section is one
// key below it.
class RegistrySettings : public ::testing::Test {
protected:
    RegistrySettings()
        : application_(WideFromUtf8(RegistrySettingsService::kSettingsRoot)),
          application(Utf8FromWide(app.path().substr(app.path().rfind(L'\\') + 1))) {}

    // The fallback is a word that no test stores, so a missing or unreadable value can be told
    // from one that reads as an empty string.
    std::string read(const char* key, const char* fallback = "default") {
        return service.read(application, "Section", key, fallback);
    }
    // The size is in bytes and goes along unchecked against the data, which lets a test store
    // values that are cut short or lack their terminator.
    void set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        app.set(L"Section", name, type, data, size);
    }

private:
    // Must stay declared before app, and app before application: members are initialised in that
    // order, and each is built from the one before it.
    std::wstring application_;

protected:
    ScratchRegistryKey app{application_};
    const std::string application;
    RegistrySettingsService service;
};

TEST_F(RegistrySettings, WrittenValuesAreStringsAtTheUsualPlace) {
    service.write(application, "Section", "Text TotSec", "1800");
    // The literal is split because a hex escape takes every hex digit that follows, so the final e
    // would otherwise become part of \x9f.
    service.write(application, "Section", "Name",
                  "Gr\xc3\xbc\xc3\x9f"
                  "e");
    EXPECT_EQ(read("Text TotSec"), "1800");  // staged values read back before the sync
    ASSERT_TRUE(service.sync());

    wchar_t data[64] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    const std::wstring section = app.path() + L"\\Section";
    // RRF_RT_ANY lets a value of any type through, so a wrong type shows up in the check of type
    // below and not as a failed call.
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, section.c_str(), L"Text TotSec", RRF_RT_ANY, &type,
                           data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(data), L"1800");
    // A fresh service has nothing staged, so this answer has to come from the registry, with the
    // umlaut and the sharp s intact after the trip through UTF-16.
    EXPECT_EQ(RegistrySettingsService().read(application, "Section", "Name", ""),
              "Gr\xc3\xbc\xc3\x9f"
              "e");
}

TEST_F(RegistrySettings, MissingKeysSectionsAndApplicationsGiveTheDefault) {
    EXPECT_EQ(read("Nothing"), "default");
    EXPECT_EQ(service.read(application, "No Section", "Speed", "9"), "9");
    EXPECT_EQ(service.read("No Such Application Of Tavro", "S", "K", "x"), "x");
}

TEST_F(RegistrySettings, ValuesChangedByHandReadAsWellAsTheyCan) {
    const DWORD dword = 45;
    // Too large for 32 bits, so a read that cut the number down would show.
    const std::uint64_t qword = 5000000000ull;
    const unsigned char binary[] = {'3', '0', 0xFF, 0};
    const wchar_t unterminated[] = {L'6', L'0'};
    const wchar_t embedded[] =
        L"12\0"
        L"34";
    const wchar_t multi[] =
        L"7\0"
        L"8\0";
    set(L"Dword", REG_DWORD, &dword, sizeof dword);
    set(L"Qword", REG_QWORD, &qword, sizeof qword);
    set(L"Binary", REG_BINARY, binary, sizeof binary);
    set(L"ShortDword", REG_DWORD, &dword, 2);
    set(L"Unterminated", REG_SZ, unterminated, sizeof unterminated);
    set(L"Embedded", REG_SZ, embedded, sizeof embedded);
    set(L"Multi", REG_MULTI_SZ, multi, sizeof multi);
    set(L"Empty", REG_SZ, L"", 2);
    set(L"NoData", REG_SZ, nullptr, 0);
    set(L"OddSize", REG_SZ, L"55", 3);

    EXPECT_EQ(read("Dword"), "45");
    EXPECT_EQ(read("Qword"), "5000000000");
    EXPECT_EQ(read("Binary"), "default");
    // Two bytes were stored where a REG_DWORD needs four, so there is no number to give.
    EXPECT_EQ(read("ShortDword"), "default");
    EXPECT_EQ(read("Unterminated"), "60");
    EXPECT_EQ(read("Embedded"), "12");
    EXPECT_EQ(read("Multi"), "7");
    // A value that exists but is empty gives an empty string; the default is for values that are
    // missing or unreadable.
    EXPECT_EQ(read("Empty"), "");
    EXPECT_EQ(read("NoData"), "");
    // Three bytes hold one whole UTF-16 unit, the first 5, and half of the next, which is dropped.
    EXPECT_EQ(read("OddSize"), "5");
}

TEST_F(RegistrySettings, AValueOfAnyLengthReadsWhole) {
    // This takes 200,000 bytes as UTF-16, so a read through a small fixed buffer would fail or
    // come back short.
    const std::wstring huge(100000, L'9');
    app.setString(L"Section", L"Huge", huge);
    EXPECT_EQ(read("Huge"), std::string(100000, '9'));
}

// The one test of the program's own application key; no other test of this prefix uses it.
TEST(RegistrySettingsStore, TheSaversLoadOnDamagedValuesKeepsWhatItCannotRead) {
    const std::wstring application = WideFromUtf8(RegistrySettingsService::kSettingsRoot) + L"\\" +
                                     WideFromUtf8(keys::kApplication);
    // Clears what an interrupted run may have left; the result is ignored because the key need not
    // exist.
    RegDeleteTreeW(HKEY_CURRENT_USER, application.c_str());
    // Sizes are in bytes with the terminator counted: "abc" is four units of two bytes, hence 8.
    auto set = [&](const wchar_t* section, const wchar_t* name, DWORD type, const void* data,
                   DWORD size) {
        HKEY key = nullptr;
        const std::wstring path = application + L"\\" + section;
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    };
    const unsigned char binary[] = {1, 2, 3};
    set(L"Settings - General", L"Text TotSec", REG_BINARY, binary, sizeof binary);
    set(L"Settings - General", L"Blue", REG_SZ, L"abc", 8);
    set(L"Settings - Advanced", L"Speed", REG_SZ, L"99999", 12);

    RegistrySettingsService service;
    Win32SystemLayer system;
    SaverSettings settings;
    SettingsStore store(service, settings, system);
    // The load reports failure, yet the settings checked next still have their values. These are
    // EXPECTs so that the clean-up at the end is reached even when one fails.
    EXPECT_FALSE(store.LoadSaverSettings());      // 99999 does not fit the speed's 16 bits
    EXPECT_EQ(settings.textIntervalSeconds, 30);  // unreadable: the default
    EXPECT_EQ(settings.colourFlag(1), 0);         // no number: 0
    EXPECT_EQ(settings.colourFlag(2), 1);         // missing: the default
    RegDeleteTreeW(HKEY_CURRENT_USER, application.c_str());
}

}  // namespace
}  // namespace tavro
