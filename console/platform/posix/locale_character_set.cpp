// setlocale and nl_langinfo find the set; iconv converts each character once.
#include "console/platform/posix/locale_character_set.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
bool NamesUtf8(const char* codeset) {
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

// The locale that names the character set, as setlocale picks it: LC_ALL, LC_CTYPE, LANG.
const char* CtypeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name && *name) return name;
  }
  return "";
}

// A locale whose set is UTF-8 whatever is installed: the C and POSIX locales, and one whose
// name says UTF-8 (if it is not installed, setlocale falls back to C, UTF-8 again). Its
// tables need no locale files loaded.
bool SurelyUtf8(const char* name) {
  if (*name == '\0' || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) return true;
  const char* dot = std::strchr(name, '.');
  if (!dot) return false;
  const std::string codeset(dot + 1, std::strcspn(dot + 1, "@"));
  return NamesUtf8(codeset.c_str());
}

bool ByIconv(void* context, std::string_view utf8, std::string& converted) {
  auto cd = static_cast<iconv_t>(context);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char in[8], out[16];
  std::memcpy(in, utf8.data(), utf8.size());
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = utf8.size(), outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const bool whole =
      iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
      inLeft == 0 && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  if (whole) converted.assign(out, static_cast<std::size_t>(outPtr - out));
  return whole;
}
}  // namespace

CharacterSet NamedCharacterSet(const char* codeset) {
  if (NamesUtf8(codeset)) return CharacterSet::Utf8();
  iconv_t cd = iconv_open(codeset, "UTF-8");
  CharacterSet set(ByIconv, cd);
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return set;
}

const CharacterSet& LocaleCharacterSet() {
  if (SurelyUtf8(CtypeLocaleName())) return CharacterSet::Utf8();
  static const CharacterSet set = [] {
    const char* name = setlocale(LC_CTYPE, "");
    const bool plain =
        name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
    const std::string codeset = plain ? "UTF-8" : nl_langinfo(CODESET);
    static_cast<void>(setlocale(LC_CTYPE, "C"));  // the program's own conversions are in C
    return NamedCharacterSet(codeset.c_str());
  }();
  return set;
}
