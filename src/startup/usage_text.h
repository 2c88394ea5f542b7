/*
 * Holds the fixed texts that RunHostCommand writes to the output for the version and help
 * commands. They are written as they stand, so each text brings its own final line end.
 */
#pragma once

namespace tavro {

// Being inline, the constant can be included in several source files without a duplicate
// definition.
inline constexpr const char* kVersionText = "tavro 2.0\n";

// The adjacent literals join into one string, so a line without its \n would run into the next.
// The switch descriptions restate what ModeOfSwitch and the run functions in start_routine.cpp do,
// and must be changed along with them: for example, /c and no argument both open the settings
// dialog there.
inline constexpr const char* kUsageText =
    "Usage: tavro [/s | /p ID | /c | /a ID]\n"
    "       tavro -root | -window-id ID   (for XScreenSaver)\n"
    "       tavro --help | --version\n"
    "\n"
    "A screen saver that shows short messages as turning 3D text.\n"
    "\n"
    "Screen-saver switches (upper or lower case; only the first two characters count):\n"
    "  (no argument)   open the settings dialog\n"
    "  /c              open the settings dialog (/c:ID as well)\n"
    "  /s              run the screen saver full screen; nothing happens when one is\n"
    "                  already running\n"
    "  /p ID           show a small live preview inside the window ID (decimal)\n"
    "  /a ID           change the screen-saver password; on Linux the desktop's screen\n"
    "                  locker owns the password, so this only says so\n"
    "  Any other switch ends the program at once, without a message.\n"
    "\n"
    "Options for XScreenSaver and other Linux screen-saver hosts:\n"
    "  -root, --root   draw the show into the window that XSCREENSAVER_WINDOW names\n"
    "  -window-id ID, --window-id ID\n"
    "                  draw the show into the window ID (hexadecimal like 0x2a00007,\n"
    "                  or decimal)\n"
    "  -install, -noinstall, -visual VISUAL, -fps, -no-fps, -pair, -mono, -window\n"
    "                  accepted from XScreenSaver and ignored; without -root or\n"
    "                  -window-id the program does what it does without any argument\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Environment:\n"
    "  XSCREENSAVER_WINDOW   the window for -root, hexadecimal or decimal\n"
    "\n"
    "Exit status: 0, or 2 when the options were not understood.\n";

}  // namespace tavro
