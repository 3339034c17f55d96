// The screen side on the Windows console: every call goes to the console of the standard
// output handle, fetched anew for each call, and a call that fails changes nothing.
#pragma once

#include "console/platform/screen_side.h"

// Standard output is a console screen buffer (not a file, a pipe or another device).
bool OutputIsConsole();

// A new screen side on the console; it lives until the process ends.
ScreenSide& MakeConsoleScreen();
