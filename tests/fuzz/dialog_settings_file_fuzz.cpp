// A settings file of arbitrary bytes, opened in the settings dialog: the General tab loads it
// when the dialog opens, the Advanced tab on its first selection, and OK saves both tabs back.
// Whatever the file holds, this must end without a crash, a hang or a leak, and the file the
// save wrote must load again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialog/fake_dialog_view.h"
#include "dialog/settings_dialog.h"
#include "fuzz/scratch_settings_file.h"
#include "platform/posix/ini_settings_service.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
#include "support/fake_system_layer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = tavro::fuzzing::WriteScratchSettingsFile(data, size);

    tavro::testing::FakeSystemLayer system;
    const tavro::dialog::DialogConfiguration configuration{"https://www.example.com/tavro", "support@example.com",
                                                           path, "Check that the file can be written."};
    {
        tavro::IniSettingsService service(path);
        tavro::SaverSettings settings;
        tavro::SettingsStore store(service, settings, system, "/opt/tavro/bin");
        tavro::testing::FakeDialogView view;
        tavro::dialog::SettingsDialog dialog(view, store, settings, system, configuration);
        dialog.Form_Load();
        dialog.userSelectsTab(tavro::dialog::Tab::Advanced);
        dialog.cmdOK_Click();
        // A scratch file in /tmp can always be written: a warning here is a save that failed
        // on the file's content.
        if (!view.warnings.empty()) std::abort();
    }
    // What the dialog saved is a whole settings file that the dialog opens again.
    tavro::IniSettingsService service(path);
    tavro::SaverSettings settings;
    tavro::SettingsStore store(service, settings, system, "/opt/tavro/bin");
    tavro::testing::FakeDialogView view;
    tavro::dialog::SettingsDialog dialog(view, store, settings, system, configuration);
    dialog.Form_Load();
    dialog.userSelectsTab(tavro::dialog::Tab::Advanced);
    return 0;
}
