// Files written by Qt's own settings code, as earlier versions of the program wrote them, read
// the same here, and what is written here reads the same there: names, percent-encoding,
// quoting and escapes are one format.

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include "platform/posix/ini_settings_service.h"

namespace tavro {
namespace {

constexpr const char* kApp = "Orvanel Tavro SS";
constexpr const char* kSection = "Settings - General";

// Values that INI syntax could change on the way. Qt reads an unquoted comma as a list separator
// and a leading @ as the mark of a stored type, so both need escaping. The control characters are
// split into two literals because \x1f0 would be read as one escape, and the length 3 is given
// with them.
const std::vector<std::pair<std::string, std::string>>& Values() {
    static const std::vector<std::pair<std::string, std::string>> values = {
        {"Text TotSec", "1800"},        {"3D Effect", "7"},           {"Comma", "20, 30"},
        {"Quote", "say \"hi\" \\ back"}, {"At", "@Variant(0)"},       {"Lines", "one\ntwo\r\tthree"},
        {"Umlaut", "Z\xc3\xbcrich \xe2\x82\xac"}, {"Empty", ""},      {"Semicolon", "a;b # c"},
        {"Blanks", "  padded  "},       {"Equals", "x=y"},            {"Controls", std::string("\x01\x1f" "0", 3)},
        {"App Path", "/opt/my apps/tavro, 2"}};
    return values;
}

// Qt takes the part before the slash as the section, so application and section must be joined
// with " - " just as the service joins them.
QString QtKey(const std::string& key) {
    return QString::fromUtf8(std::string(kApp) + " - " + kSection + "/" + key);
}

TEST(QtSettingsCompatibility, WhatQtWroteReadsTheSameHere) {
    QTemporaryDir folder;
    const QString path = folder.filePath("tavro.ini");
    {
        // The inner block matters: QSettings writes its pending changes when it is destroyed,
        // which must happen before the service opens the file.
        QSettings qt(path, QSettings::IniFormat);
        for (const auto& [key, value] : Values()) qt.setValue(QtKey(key), QString::fromStdString(value));
    }
    IniSettingsService service(path.toStdString());
    // The fallback differs from each value, so a lost "Empty" key cannot pass for an empty one.
    for (const auto& [key, value] : Values()) EXPECT_EQ(service.read(kApp, kSection, key, "<missing>"), value) << key;
}

TEST(QtSettingsCompatibility, WhatIsWrittenHereReadsTheSameInQt) {
    QTemporaryDir folder;
    const QString path = folder.filePath("tavro.ini");
    IniSettingsService service(path.toStdString());
    for (const auto& [key, value] : Values()) service.write(kApp, kSection, key, value);
    ASSERT_TRUE(service.sync()) << service.syncFailure();
    QSettings qt(path, QSettings::IniFormat);
    EXPECT_EQ(qt.status(), QSettings::NoError);
    for (const auto& [key, value] : Values()) {
        EXPECT_EQ(qt.value(QtKey(key)).toString().toStdString(), value) << key;
    }
}

}  // namespace
}  // namespace tavro
