#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/qt/settings_form.h"
#include "platform/linux/linux_mode_host.h"
#include "platform/x11/display_check.h"
#include "platform/x11/task_bar_hint.h"
#include "platform/x11/x_display_check.h"
#include "platform/posix/ini_settings_service.h"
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

bool ShowDialog(SystemLayer& system) {
    IniSettingsService service(IniSettingsService::UserSettingsPath());
    SaverSettings settings;
    const QString programFolder = QCoreApplication::applicationDirPath();
    SettingsStore store(service, settings, system, programFolder.toStdString());
    dialog::SettingsForm form(store, settings, system,
                              {TAVRO_HOME_PAGE, TAVRO_SUPPORT_EMAIL,
                               "the settings file\n" + service.filePath(),
                               "Check that its folder exists and that you may write to it, "
                               "then try again."},
                              programFolder);
    form.setWindowHints(KeepOutOfTaskBar);
    form.exec();
    return true;
}

}  // namespace

bool LinuxModeHost::runSettingsDialog() {
    if (!xServerAnswers()) return true;
    if (const std::string line = TooFewColoursLine(); !line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        exitStatus_ = 1;
        return true;
    }
    if (QApplication::instance() == nullptr && !WidgetDisplayAvailable()) return false;
    try {
        std::unique_ptr<QApplication> ownApplication;
        if (QApplication::instance() == nullptr) {
            ownApplication = std::make_unique<QApplication>(argc_, argv_);
        }
        return ShowDialog(system_);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tavro
