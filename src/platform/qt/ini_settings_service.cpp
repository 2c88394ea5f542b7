#include "platform/qt/ini_settings_service.h"

#include <signal.h>

#include <cerrno>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSettings>
#include <QSysInfo>
#include <QThread>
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

// The names in the file that differ from key only in case, as a hand-edited "speed=1" or
// "[orvanel tavro ss - settings - advanced]" does. The Windows registry that the stored names come
// from ignores case, and so do people editing the file.
QStringList CaseVariants(const QSettings& file, const QString& key) {
    QStringList variants;
    for (const QString& name : file.allKeys()) {
        if (name != key && name.compare(key, Qt::CaseInsensitive) == 0) variants.append(name);
    }
    return variants;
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

// QSettings guards its merge with "<file>.lock". QLockFile counts a lock as stale when its holder
// is gone, but only after 30 seconds when the file does not say who holds it, and it removes a
// stale lock only while it holds "<lock>.rmlock", a lock file with the same rules. A writer killed
// at the wrong moment leaves such files behind, empty or naming a dead process, and every later
// save would stall for half a minute. So before each save the dead ones are cleared here: those
// naming a process of this machine that no longer runs, and those still empty after a second (a
// live writer fills its lock within microseconds). A lock held by a live writer is left alone.
enum class LockState { Absent, Live, Filling, Dead };

LockState StateOfLock(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return LockState::Absent;
    const QList<QByteArray> lines = file.readAll().split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&isNumber);
    if (isNumber && pid > 0) {
        const QByteArray host = lines.value(2).trimmed();
        if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8()) return LockState::Live;
        const bool running = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
        return running ? LockState::Live : LockState::Dead;
    }
    const qint64 ageMs = QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTime());
    return ageMs > 1000 ? LockState::Dead : LockState::Filling;
}

void ClearDeadLocks(const QString& filePath) {
    const QString lock = filePath + QStringLiteral(".lock");
    const QString removalLock = lock + QStringLiteral(".rmlock");
    const QStringList deepestFirst = {removalLock + QStringLiteral(".rmlock"), removalLock, lock};
    for (int attempt = 0; attempt < 40; ++attempt) {
        bool filling = false;
        for (const QString& path : deepestFirst) {
            switch (StateOfLock(path)) {
            case LockState::Dead: QFile::remove(path); break;
            case LockState::Filling: filling = true; break;
            case LockState::Absent:
            case LockState::Live: break;
            }
        }
        if (!filling) return;
        QThread::msleep(50);
    }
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
    for (const QString& variant : CaseVariants(file, qualified)) {
        if (auto text = AsText(file.value(variant))) return *text;
    }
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
    ClearDeadLocks(path);
    QSettings file(path, QSettings::IniFormat);
    file.setAtomicSyncRequired(true);
    // Each value is written under its exact name; a hand-edited name in another case goes, so that
    // the file holds one value per setting, the one just written.
    for (const auto& [key, value] : staged_) {
        const QString name = QString::fromStdString(key);
        for (const QString& variant : CaseVariants(file, name)) file.remove(variant);
        file.setValue(name, QString::fromStdString(value));
    }
    file.sync();
    // A FormatError only says the old file was damaged: what could be read of it was merged
    // and the file was rewritten whole. An AccessError means the file could not be read for the
    // merge or not be replaced; either way the values are not stored.
    if (file.status() == QSettings::AccessError) return false;
    staged_.clear();
    return true;
}

}  // namespace tavro
