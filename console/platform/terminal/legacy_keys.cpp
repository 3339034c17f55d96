// xterm's modifier parameter is the second field of a sequence: 1 + (1 Shift, 2 Alt,
// 4 Ctrl, 8 Meta). Letter finals carry 1 or nothing as the first field; '~' finals name
// the key by it.
#include "console/platform/terminal/legacy_keys.h"

#include <optional>

#include "console/platform/terminal/terminal_keys.h"

namespace {
// 6 gives bits 5, Shift with Ctrl. 0 (an empty field) and 1 both mean no modifiers; without the
// first test, 0 - 1 would wrap and set every flag.
std::uint32_t ModifierState(std::uint32_t parameter) {
  if (parameter < 2) return 0;
  const std::uint32_t bits = parameter - 1;
  std::uint32_t state = 0;
  if (bits & 1) state |= ShiftPressed;
  if (bits & (2 | 8)) state |= LeftAltPressed;
  if (bits & 4) state |= LeftCtrlPressed;
  return state;
}

void Deliver(const KeyDef& key, std::uint32_t modifiers, bool alt,
             std::deque<KeyEventRecord>& out) {
  std::uint32_t state = key.State | modifiers;
  // An ESC in front and an Alt in the parameter set the same flag, so both together are still one
  // Alt.
  if (alt) state |= LeftAltPressed;
  out.push_back(KeyEventRecord{true, key.VirtualKey, key.ScanCode, key.Char, state});
}

// The key of a CSI or SS3 sequence, with the modifiers of its second field.
void DeliverSequence(Introducer introducer, const CsiFields& f, bool alt,
                     std::deque<KeyEventRecord>& out) {
  if (f.Marker != 0 || f.Intermediate != 0 || f.Parts || f.Unusable || f.FieldCount > 2) return;
  const std::uint32_t first = f.Value[0][0];
  // With a letter final an empty first field counts as 1, so ESC [ A and ESC [ 1 ; 5 A look up the
  // same key; 2 or more becomes -1.
  const int number = f.Final == '~' ? static_cast<int>(first) : (first <= 1 ? 1 : -1);
  if (auto key = KeyOfSequence(introducer, f.Final, number))
    Deliver(*key, ModifierState(f.Value[1][0]), alt, out);
}
}  // namespace

// Characters from 0x80 up pass through text_, which lives from call to call, so tokens must come
// in input order. Every other token, ASCII included, calls Break on it first.
void LegacyKeys::Translate(const TerminalToken& token, std::deque<KeyEventRecord>& out) {
  using Kind = TerminalToken::Kind;
  if (token.Type != Kind::Character) text_.Break();
  switch (token.Type) {
    case Kind::Character:
      if (token.Code < 0x80) {
        text_.Break();
        if (auto key = KeyOfByte(static_cast<unsigned char>(token.Code)))
          Deliver(*key, 0, token.Alt, out);
      } else if (auto byte = text_.Take(token.Code)) {
        // Only the character byte is known here, so virtual key and scan code stay 0.
        Deliver(KeyDef{0, 0, *byte, 0}, 0, token.Alt, out);
      }
      break;
    case Kind::Control:
      if (auto key = KeyOfByte(static_cast<unsigned char>(token.Code)))
        Deliver(*key, 0, token.Alt, out);
      break;
    case Kind::Escape: Deliver(EscKey, 0, token.Alt, out); break;
    case Kind::Csi: DeliverSequence(Introducer::Csi, token.Fields, token.Alt, out); break;
    case Kind::Ss3: DeliverSequence(Introducer::Ss3, token.Fields, token.Alt, out); break;
    case Kind::LinuxFunction:
      if (auto key = KeyOfSequence(Introducer::LinuxFunction, static_cast<char>(token.Code), 1))
        Deliver(*key, 0, token.Alt, out);
      break;
    // Gives no key, but has already called Break above.
    case Kind::String: break;
  }
}
