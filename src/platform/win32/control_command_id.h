#pragma once

#include <windows.h>

#include "platform/ports/control_id.h"

namespace tavro::win32 {

// The window id of each control of the settings dialog. OK and Cancel keep the ids that the
// dialog manager sends for Enter and Escape; every other control has its own above 1000.
constexpr int CommandId(dialog::ControlId id) {
    if (id == dialog::ControlId::cmdOk) return IDOK;
    if (id == dialog::ControlId::cmdCancel) return IDCANCEL;
    return 1000 + static_cast<int>(id);
}

}  // namespace tavro::win32
