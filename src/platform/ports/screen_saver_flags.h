#pragma once

namespace tavro {

// The system's "a screen saver is running" flag, which on the Windows 95 family makes the
// system withhold Ctrl+Alt+Del and the task-switching keys while the saver guards the desktop.
class ScreenSaverFlags {
public:
    virtual ~ScreenSaverFlags() = default;
    virtual void setScreenSaverRunning(bool running) = 0;
};

}  // namespace tavro
