// A pause without a keyboard is a plain millisecond's sleep.
#include "console/platform/posix/no_keyboard.h"

#include "console/platform/posix/posix_io.h"

void NoKeyboard::Pause() { SleepOneMs(); }
