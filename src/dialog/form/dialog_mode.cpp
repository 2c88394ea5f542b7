/*
 * Shows the settings dialog and reports whether it could be shown. The entry function first checks
 * for a reachable display, creates a Qt application if none exists, then builds the settings
 * objects and runs the form modally. A missing display or a standard exception yields false
 * instead of ending the process.
 */
#include <QApplication>
#include <QByteArray>

#include <exception>
#include <memory>

#include "dialog/form/settings_form.h"
#include "platform/mode_entry.h"
#include "platform/system/ini_settings_service.h"
#include "platform/system/linux_system_layer.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"

namespace tavro::modes {

namespace {

// Qt ends the process when it cannot reach its display, so the dialog asks first: a platform
// named outright is trusted to know its own needs, otherwise X11 or Wayland must be there.
bool DisplayReachable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool hasX11 = !qgetenv("DISPLAY").isEmpty();
    const bool hasWayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
    if (platform.isEmpty()) return hasX11 || hasWayland;
    // Matching by prefix also covers variants such as "wayland-egl"; a name like "offscreen" falls
    // through to true.
    if (platform.startsWith("xcb")) return hasX11;
    if (platform.startsWith("wayland")) return hasWayland;
    return true;
}

#ifndef TAVRO_HOME_PAGE
#define TAVRO_HOME_PAGE "https://www.example.com/tavro"
#endif
#ifndef TAVRO_SUPPORT_EMAIL
#define TAVRO_SUPPORT_EMAIL "support@example.com"
#endif

bool ShowDialog() {
    IniSettingsService service(IniSettingsService::UserSettingsPath());
    SaverSettings settings;
    LinuxSystemLayer system;
    const QString programFolder = QCoreApplication::applicationDirPath();
    SettingsStore store(service, settings, system, programFolder.toStdString());
    dialog::SettingsForm form(store, settings, system,
                              {TAVRO_HOME_PAGE, TAVRO_SUPPORT_EMAIL, service.filePath()},
                              programFolder);
    // The result of exec is dropped, so true means the dialog ran, not that anything was saved.
    form.exec();
    return true;
}

}  // namespace

bool RunSettingsDialog(ProgramArguments args) {
    if (QApplication::instance() == nullptr && !DisplayReachable()) return false;
    try {
        // Declared outside the if so that an application created here outlives the dialog; an
        // existing one is used and left alone.
        std::unique_ptr<QApplication> ownApplication;
        if (QApplication::instance() == nullptr) {
            ownApplication = std::make_unique<QApplication>(args.argc, args.argv);
        }
        return ShowDialog();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tavro::modes
