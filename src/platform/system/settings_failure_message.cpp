#include "platform/mode_entry.h"

namespace tavro::modes {

void ShowSettingsFailureMessage(ProgramArguments) {}

}  // namespace tavro::modes
