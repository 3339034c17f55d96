// setlocale and nl_langinfo find the set; iconv converts each character once.
#include "console/platform/posix/locale_character_set.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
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
// Typed bytes to their code point, by the set's own structure as iconv knows it: EINVAL
// for the start of a character, EILSEQ for bytes that are none. The sets of locales keep
// no shift state, so each try starts afresh.
CharacterSet::Typed TypedByIconv(void* context, const unsigned char* bytes, std::size_t n,
                                 char32_t& codePoint) {
  auto cd = static_cast<iconv_t>(context);
  if (cd == reinterpret_cast<iconv_t>(-1)) return CharacterSet::Typed::None;
  char in[CharacterSet::MaxBytes];
  unsigned char out[8];
  std::memcpy(in, bytes, n);
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = n, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
  // A character that the set spells as two code points (a letter and its mark) counts as
  // its first.
  if (outLeft <= sizeof out - 4 && inLeft == 0 && (error == 0 || error == E2BIG)) {
    codePoint = static_cast<char32_t>(out[0]) << 24 | static_cast<char32_t>(out[1]) << 16 |
                static_cast<char32_t>(out[2]) << 8 | out[3];
    return CharacterSet::Typed::Character;
  }
  return error == EINVAL ? CharacterSet::Typed::Start : CharacterSet::Typed::None;
}

// The reading conversion of a set, opened once for the program's life (the table is never
// destroyed, so that what it holds stays reachable to the end).
iconv_t ReadingConversion(const char* codeset) {
  static auto* opened = new std::map<std::string, iconv_t>;
  auto [place, added] = opened->try_emplace(codeset);
  if (added) place->second = iconv_open("UTF-32BE", codeset);
  return place->second;
}
}  // namespace

CharacterSet NamedCharacterSet(const char* codeset) {
  if (NamesUtf8(codeset)) return CharacterSet::Utf8();
  iconv_t cd = iconv_open(codeset, "UTF-8");
  CharacterSet set(ByIconv, cd, TypedByIconv, ReadingConversion(codeset));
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
