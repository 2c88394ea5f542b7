#include "platform/win32/win32_screen_saver_flags.h"

#include <windows.h>

namespace tavro {

void Win32ScreenSaverFlags::setScreenSaverRunning(bool running) {
    UINT previous = 0;  // the old state, which nobody needs
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previous, 0);
}

}  // namespace tavro
