#pragma once

class QWidget;

namespace tavro {

// Asks the desktop to leave a top-level window out of its task bar (_NET_WM_STATE_SKIP_TASKBAR).
// Window managers read the state when the window is mapped, so call this after the native
// window exists and before it is shown, e.g. from showEvent(). Does nothing off X11.
void KeepOutOfTaskBar(QWidget& window);

}  // namespace tavro
