// The locale's character set (LC_ALL, LC_CTYPE, LANG), as the C library names it, with
// its tables built by the C library's iconv.
#pragma once

#include "console/platform/character_set.h"

// The set the C library calls codeset; UTF-8 for UTF-8 itself. A set that iconv does not
// know shows only ASCII, every other character as "?".
CharacterSet NamedCharacterSet(const char* codeset);

// The locale's set, found and built on the first call; the C and POSIX locales, and a
// locale that is not installed, give UTF-8. The process's locale stays "C".
const CharacterSet& LocaleCharacterSet();
