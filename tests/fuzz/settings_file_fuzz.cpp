// A settings file of arbitrary bytes, loaded the way the saver loads it. Whatever the file holds,
// the load must end without a crash, a hang or a leak, and a failed load must be the result of a
// value that does not fit, not of the file's shape.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/fake_system_layer.h"
#include "fuzz/scratch_settings_file.h"
#include "platform/posix/ini_settings_service.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = tavro::fuzzing::WriteScratchSettingsFile(data, size);

    tavro::IniSettingsService service(path);
    tavro::SaverSettings settings;
    tavro::testing::FakeSystemLayer system;
    tavro::SettingsStore store(service, settings, system);
    store.LoadSaverSettings();
    return 0;
}
