// The dialog's module: its two entries, the only symbols it exports.
#include "platform/linux/dialog_module_entry.h"

#include "platform/linux/qt_dialogs.h"

#define TAVRO_EXPORT __attribute__((visibility("default")))

extern "C" {

// Declared by the types the program calls them by, so that a change to either side fails here.
TAVRO_EXPORT TavroRunSettingsDialog tavro_run_settings_dialog;
TAVRO_EXPORT TavroShowFailureBox tavro_show_failure_box;

int tavro_run_settings_dialog(int* argc, char** argv) {
    return tavro::RunQtSettingsDialog(*argc, argv) ? 1 : 0;
}

int tavro_show_failure_box(int* argc, char** argv, const char* title, const char* text) {
    return tavro::ShowQtFailureBox(*argc, argv, title, text) ? 1 : 0;
}

}  // extern "C"
