#pragma once

#include "platform/ports/mode_host.h"

namespace tavro {

// The message box shown when the settings dialog cannot be opened: exclamation icon, one OK
// button, three lines joined by CR LF with their leading blanks as they stand.
inline MessageBoxRequest SettingsFailureMessage() {
    return MessageBoxRequest{
        "Unable to Display Screen Saver Settings",
        "     Either your computer is missing one or more required\r\n"
        "software components or it does not have enough available\r\n"
        "      memory to display the settings for this Screen Saver.",
        kMessageBoxIconExclamation | kMessageBoxOk};
}

}  // namespace tavro
