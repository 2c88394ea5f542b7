/*
 * Defines all four mode entry points here with fixed results and no work done.
 */
#include "platform/mode_entry.h"

namespace tavro::modes {

void RunPreview(ProgramArguments, std::int32_t) {}
void RunSaver(ProgramArguments) {}
bool NoWindowWithCaption(ProgramArguments, const char*) { return true; }
int RunHostedShow(ProgramArguments, unsigned long) { return 0; }

}  // namespace tavro::modes
