/*
 * Creates the WGL text control at zero size in the given window.
 */
#include "platform/win32/win32_show_controls.h"

#include "platform/win32/twips.h"

namespace tavro {

Win32ShowControls::Win32ShowControls(HWND window)
    : text_(window, 0, 0, 0, 0, kSaverFont, TwipsPerPixelX()) {}

}  // namespace tavro
