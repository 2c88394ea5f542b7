#pragma once

#include "settings/saver_settings.h"

namespace tavro {

// The settings the dialog shows before anything was saved, and after its Defaults buttons, on a
// machine that is not low-end (Linux never is). A host's settings panel offers the same values
// as its own defaults, so a show started from them runs as the panel shows.
SaverSettings DialogDefaultSettings();

}  // namespace tavro
