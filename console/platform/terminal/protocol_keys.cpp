// Most protocol keys are keys the legacy sequences already name; the table says which
// one. The keypad with Num Lock off gives the cursor keys on the keypad's scan codes,
// without the enhanced flag that the grey cursor keys carry.
#include "console/platform/terminal/protocol_keys.h"

#include "console/platform/keyboard_side.h"

namespace {
constexpr std::uint32_t Enhanced = EnhancedKey;

// A protocol key number standing for the key of a legacy sequence.
struct AsSequence {
  std::uint32_t Number;
  Introducer Intro;
  char Final;
  int SequenceNumber;
  bool OnKeypad;  // the keypad's key, not the grey one: no enhanced flag
};

constexpr std::uint32_t KeypadZero = 57399, KeypadNine = 57408;

constexpr AsSequence SequenceKeys[] = {
    {57409, Introducer::Ss3, 'n', 1, false},  // keypad decimal point
    {57410, Introducer::Ss3, 'o', 1, false},  // keypad divide
    {57411, Introducer::Ss3, 'j', 1, false},  // keypad multiply
    {57412, Introducer::Ss3, 'm', 1, false},  // keypad subtract
    {57413, Introducer::Ss3, 'k', 1, false},  // keypad add
    {57414, Introducer::Ss3, 'M', 1, false},  // keypad Enter
    {57417, Introducer::Csi, 'D', 1, true},   // keypad Left
    {57418, Introducer::Csi, 'C', 1, true},   // keypad Right
    {57419, Introducer::Csi, 'A', 1, true},   // keypad Up
    {57420, Introducer::Csi, 'B', 1, true},   // keypad Down
    {57421, Introducer::Csi, '~', 5, true},   // keypad Page Up
    {57422, Introducer::Csi, '~', 6, true},   // keypad Page Down
    {57423, Introducer::Csi, 'H', 1, true},   // keypad Home
    {57424, Introducer::Csi, 'F', 1, true},   // keypad End
    {57425, Introducer::Csi, '~', 2, true},   // keypad Insert
    {57426, Introducer::Csi, '~', 3, true},   // keypad Delete
    {57427, Introducer::Csi, 'E', 1, false},  // keypad Begin (5 with Num Lock off)
};

struct OwnKey {
  std::uint32_t Number;
  ProtocolKey Key;
};

constexpr OwnKey OwnKeys[] = {
    {57358, {{0x14, 58, 0, 0}}},                                  // Caps Lock
    {57359, {{0x91, 70, 0, 0}}},                                  // Scroll Lock
    {57360, {{0x90, 69, 0, Enhanced}}},                           // Num Lock
    {57361, {{0x2C, 55, 0, Enhanced}}},                           // Print Screen
    {57362, {{0x13, 69, 0, 0}}},                                  // Pause
    {57363, {{0x5D, 93, 0, Enhanced}}},                           // Menu
    {57441, {{0x10, 42, 0, 0}, ModifierKey::Shift}},              // left Shift
    {57442, {{0x11, 29, 0, 0}, ModifierKey::Ctrl}},               // left Control
    {57443, {{0x12, 56, 0, 0}, ModifierKey::Alt}},                // left Alt
    {57444, {{0x5B, 91, 0, Enhanced}}},                           // left Super (Windows key)
    {57447, {{0x10, 54, 0, 0}, ModifierKey::Shift, true}},        // right Shift
    {57448, {{0x11, 29, 0, Enhanced}, ModifierKey::Ctrl, true}},  // right Control
    {57449, {{0x12, 56, 0, Enhanced}, ModifierKey::Alt, true}},   // right Alt
    {57450, {{0x5C, 92, 0, Enhanced}}},                           // right Super
};

std::optional<KeyDef> WithoutEnhanced(std::optional<KeyDef> key) {
  if (key) key->State &= ~Enhanced;
  return key;
}
}  // namespace

std::optional<ProtocolKey> KeyOfProtocolNumber(std::uint32_t number) {
  if (number == 27) return ProtocolKey{EscKey};
  if (number == 9 || number == 13 || (number >= 32 && number <= 127)) {
    if (auto key = KeyOfByte(static_cast<unsigned char>(number))) return ProtocolKey{*key};
    return std::nullopt;
  }
  if (number >= KeypadZero && number <= KeypadNine) {
    const char final = static_cast<char>('p' + (number - KeypadZero));
    return ProtocolKey{*KeyOfSequence(Introducer::Ss3, final, 1)};
  }
  for (const AsSequence& s : SequenceKeys) {
    if (s.Number != number) continue;
    std::optional<KeyDef> key = KeyOfSequence(s.Intro, s.Final, s.SequenceNumber);
    if (s.OnKeypad) key = WithoutEnhanced(key);
    return ProtocolKey{*key};
  }
  for (const OwnKey& k : OwnKeys) {
    if (k.Number == number) return k.Key;
  }
  return std::nullopt;
}

std::optional<KeyDef> KeyOfProtocolSequence(char final, std::uint32_t number) {
  if (final == '~') return KeyOfSequence(Introducer::Csi, '~', static_cast<int>(number));
  if (number > 1) return std::nullopt;
  return KeyOfSequence(Introducer::Csi, final, 1);
}
