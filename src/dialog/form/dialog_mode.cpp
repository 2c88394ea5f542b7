#include "platform/mode_entry.h"

namespace tavro::modes {

bool RunSettingsDialog(ProgramArguments) { return false; }

}  // namespace tavro::modes
