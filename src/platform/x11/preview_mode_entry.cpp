/*
 * Defines the preview and hosted-show entry points with empty behaviour.
 */
#include "platform/mode_entry.h"

namespace tavro::modes {

void RunPreview(ProgramArguments, std::int32_t) {}
int RunHostedShow(ProgramArguments, unsigned long) { return 0; }

}  // namespace tavro::modes
