/*
 * Defines the saver entry point and caption check with fixed behaviour.
 */
#include "platform/mode_entry.h"

namespace tavro::modes {

void RunSaver(ProgramArguments) {}
bool NoWindowWithCaption(ProgramArguments, const char*) { return true; }

}  // namespace tavro::modes
