#include "platform/system/ini_settings_service.h"

#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tavro {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The QSettings key of one value: the INI section "<application> - <section>" and the key.
// A '/' would start a nested group in QSettings, and a '\' is its escape for one, so both are
// replaced; the store's names contain neither.
QString QualifiedKey(std::string_view application, std::string_view section, std::string_view key) {
    auto plain = [](std::string_view part) {
        QString text = FromUtf8(part);
        text.replace(u'/', u'_');
        text.replace(u'\\', u'_');
        return text;
    };
    return plain(application) + QStringLiteral(" - ") + plain(section) + u'/' + plain(key);
}

// A value as text. QSettings reads an unquoted "a, b" as a list, and a hand-written
// "@Variant(...)" as some other type; a list is joined back, anything with no text form counts as
// unreadable.
std::optional<std::string> AsText(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    if (value.typeId() == QMetaType::QString) return value.toString().toStdString();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',').toStdString();
    if (value.canConvert<QString>()) {
        QVariant copy = value;
        if (copy.convert(QMetaType::fromType<QString>())) return copy.toString().toStdString();
    }
    return std::nullopt;
}

// QSettings guards its merge with "<file>.lock" and treats a lock as stale only after 30 seconds
// when it cannot tell who holds it: a writer killed just after creating the lock leaves it empty,
// and every later save would stall that long. A live writer fills its lock within microseconds,
// so a lock that is still unreadable after a second is dead; QLockFile's own careful removal clears
// it here, before QSettings takes the lock in earnest. A lock held by a live writer is left alone.
void ClearDeadLock(const QString& filePath) {
    QLockFile gate(filePath + QStringLiteral(".lock"));
    gate.setStaleLockTime(1000);
    if (gate.tryLock(2000)) gate.unlock();
}

}  // namespace

std::string IniSettingsService::UserSettingsPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + QStringLiteral("/tavro/tavro.ini")).toStdString();
}

std::string IniSettingsService::read(std::string_view application, std::string_view section,
                                     std::string_view key, std::string_view defaultValue) {
    const QString qualified = QualifiedKey(application, section, key);
    if (auto staged = staged_.find(qualified.toStdString()); staged != staged_.end())
        return staged->second;
    // A fresh QSettings per read asks the file as it is now, whatever another process stored.
    QSettings file(QString::fromStdString(filePath_), QSettings::IniFormat);
    if (auto text = AsText(file.value(qualified))) return *text;
    return std::string(defaultValue);
}

void IniSettingsService::write(std::string_view application, std::string_view section,
                               std::string_view key, std::string_view value) {
    staged_[QualifiedKey(application, section, key).toStdString()] = std::string(value);
}

bool IniSettingsService::sync() {
    if (staged_.empty()) return true;
    // A QSettings object keeps the first error it meets for its whole life; a fresh one per
    // sync reports this save alone.
    const QString path = QString::fromStdString(filePath_);
    ClearDeadLock(path);
    QSettings file(path, QSettings::IniFormat);
    file.setAtomicSyncRequired(true);
    for (const auto& [key, value] : staged_)
        file.setValue(QString::fromStdString(key), QString::fromStdString(value));
    file.sync();
    // A FormatError only says the old file was damaged: what could be read of it was merged
    // and the file was rewritten whole. An AccessError means the file could not be read for the
    // merge or not be replaced; either way the values are not stored.
    if (file.status() == QSettings::AccessError) return false;
    staged_.clear();
    return true;
}

}  // namespace tavro
