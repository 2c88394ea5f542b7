/*
 * Runs the settings dialog to its end on a Qt application, either one already running or one made
 * for the purpose. The screen facts and the system layer are built once that application exists,
 * and the settings service, store and form follow, each using the ones before it. A standard
 * exception anywhere along this path becomes a false result.
 */
#include <QApplication>

#include <exception>
#include <memory>

#include "platform/linux/linux_system_layer.h"
#include "platform/linux/qt_dialogs.h"
#include "platform/posix/ini_settings_service.h"
#include "platform/qt/quiet_messages.h"
#include "platform/qt/settings_form.h"
#include "platform/x11/task_bar_hint.h"
#include "platform/x11/x11_screen_facts.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"

namespace tavro {

namespace {

#ifndef TAVRO_HOME_PAGE
#define TAVRO_HOME_PAGE "https://www.example.com/tavro"
#endif
#ifndef TAVRO_SUPPORT_EMAIL
#define TAVRO_SUPPORT_EMAIL "support@example.com"
#endif

void ShowDialog(SystemLayer& system) {
    IniSettingsService service(IniSettingsService::UserSettingsPath());
    SaverSettings settings;
    const QString programFolder = QCoreApplication::applicationDirPath();
    SettingsStore store(service, settings, system, programFolder.toStdString());
    dialog::SettingsForm form(
        store, settings, system,
        {TAVRO_HOME_PAGE, TAVRO_SUPPORT_EMAIL, "the settings file\n" + service.filePath(),
         "Check that its folder exists and that you may write to it, "
         "then try again."},
        programFolder);
    form.setWindowHints(KeepOutOfTaskBar);
    // The dialog's own result is dropped: true from the caller means it ran, however it was
    // closed.
    form.exec();
}

}  // namespace

bool RunQtSettingsDialog(int& argc, char** argv) {
    InstallQuietMessageHandler();
    try {
        // Declared outside the if so that an application made here outlives the dialog and the
        // screen facts; one already running is left alone.
        std::unique_ptr<QApplication> ownApplication;
        if (QApplication::instance() == nullptr) {
            ownApplication = std::make_unique<QApplication>(argc, argv);
        }
        X11ScreenFacts screens;
        LinuxSystemLayer system(&screens);
        ShowDialog(system);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tavro
