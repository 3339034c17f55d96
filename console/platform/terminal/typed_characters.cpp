// The rule the Windows console applies to a character its code page lacks: "?", whole.
#include "console/platform/terminal/typed_characters.h"

#include "console/platform/cp866.h"

namespace {
constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t FirstIndicator = 0x1F1E6, LastIndicator = 0x1F1FF;
}  // namespace

std::optional<unsigned char> TypedByte(char32_t code) {
  // Values past 0x10FFFF, surrogates and C1 controls are sorted out before the conversion, so they
  // give nothing rather than "?".
  const bool none =
      code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0x80 && code <= 0x9F);
  if (none || IsUnseen(code)) return std::nullopt;
  return UnicodeToCp866(code).value_or('?');
}

std::optional<unsigned char> TypedText::Take(char32_t code) {
  if (code == ZeroWidthJoiner) {
    joinNext_ = true;
    return std::nullopt;
  }
  const bool indicator = code >= FirstIndicator && code <= LastIndicator;
  const bool joined = joinNext_ || (indicator && indicatorOpen_);
  // A joiner is used up by the next character, even one swallowed here.
  joinNext_ = false;
  // Toggling pairs the indicators: of four in a row, the second and fourth are swallowed as the
  // ends of two flags.
  indicatorOpen_ = indicator && !indicatorOpen_;
  if (joined) return std::nullopt;
  return TypedByte(code);
}
