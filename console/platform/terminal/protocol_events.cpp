// Fields of an event: key[:shifted[:base layout key]] ; modifiers[:event type] ; text.
// Modifiers are 1 + bits (shift 1, alt 2, ctrl 4, ..., caps lock 64, num lock 128).
#include "console/platform/terminal/protocol_events.h"

#include <signal.h>

#include <optional>

#include "console/platform/terminal/protocol_keys.h"
#include "console/platform/terminal/typed_characters.h"

namespace {
constexpr std::uint32_t CapsLockBit = 64, NumLockBit = 128, MaxModifiers = 256;
constexpr std::uint32_t Press = 1, Release = 3;  // 2, a repeat, is another press
constexpr std::uint16_t VkAlt = 0x12, VkCancel = 0x03, VkPause = 0x13, VkOem5 = 0xDC;

struct ModifierFlags {
  std::uint32_t Bit, Left, Right;
};
// In the order of ModifierKey, less one.
constexpr ModifierFlags Modifiers[3] = {{1, ShiftPressed, ShiftPressed},
                                        {2, LeftAltPressed, RightAltPressed},
                                        {4, LeftCtrlPressed, RightCtrlPressed}};
constexpr int AltIndex = 1, CtrlIndex = 2;  // the Shift flags are first
constexpr KeyDef AltKey{VkAlt, 56, 0, 0};

int IndexOf(ModifierKey m) { return static_cast<int>(m) - 1; }

struct Key {
  ProtocolKey Def;
  bool Text = false;  // a text key: its character follows the modifiers and the text field
};

std::optional<Key> KeyOf(const CsiFields& event) {
  const std::uint32_t number = event.Value[0][0];
  if (event.Final != 'u') {
    if (auto key = KeyOfProtocolSequence(event.Final, number)) return Key{{*key}};
    return std::nullopt;
  }
  if (auto key = KeyOfProtocolNumber(number)) return Key{*key, number >= 32 && number < 127};
  // The private-use area holds the protocol's own key numbers: those a PC keyboard lacks.
  if (number < 128 || (number >= 0xE000 && number <= 0xF8FF)) return std::nullopt;
  // A letter of another layout: the key of the US layout in its place, when told.
  const std::uint32_t base = event.Value[0][2];
  std::optional<ProtocolKey> place =
      base >= 32 && base < 127 ? KeyOfProtocolNumber(base) : std::nullopt;
  if (!place) place = ProtocolKey{KeyDef{0, 0, 0, 0}};
  return Key{*place, true};
}

// Ctrl with a letter or with [ \ ] gives the control byte; with other keys, nothing.
unsigned char ControlChar(unsigned char plain) {
  if (plain >= 'a' && plain <= 'z') return static_cast<unsigned char>(plain - 'a' + 1);
  if (plain >= '[' && plain <= ']') return static_cast<unsigned char>(plain - '[' + 27);
  return 0;
}

unsigned char CharOf(const Key& key, const CsiFields& event, std::uint32_t bits) {
  if (!key.Text) return key.Def.Key.Char;
  const std::uint32_t text = event.Value[2][0];
  if (text != 0) return TypedByte(text).value_or(0);
  const bool ctrl = (bits & Modifiers[CtrlIndex].Bit) != 0,
             alt = (bits & Modifiers[AltIndex].Bit) != 0;
  if (ctrl && !alt) return ControlChar(key.Def.Key.Char);
  return TypedByte(event.Value[0][0]).value_or(0);
}
}  // namespace

void ProtocolTranslator::Translate(const CsiFields& event, std::deque<KeyEventRecord>& out) {
  if (event.Marker != 0 || event.Intermediate != 0 || event.Unusable ||
      event.FieldCount > CsiFields::MaxFields)
    return;
  const std::uint32_t type = event.Value[1][1] == 0 ? Press : event.Value[1][1];
  if (type > Release) return;
  const std::uint32_t modifiers = event.Value[1][0];
  if (modifiers > MaxModifiers) return;
  const std::uint32_t bits = modifiers > 1 ? modifiers - 1 : 0;
  const std::optional<Key> key = KeyOf(event);
  const int own = key ? IndexOf(key->Def.Modifier) : -1;

  auto state = [&] {
    std::uint32_t s = 0;
    for (int i = 0; i < 3; ++i) {
      if (sides_[i].Left) s |= Modifiers[i].Left;
      if (sides_[i].Right) s |= Modifiers[i].Right;
    }
    if (bits & CapsLockBit) s |= CapsLockOn;
    if (bits & NumLockBit) s |= NumLockOn;
    return s;
  };

  // The modifier bits say which modifiers are down; the modifier keys' own events say
  // which side. The event of a modifier key shows the state before it.
  const Sides alt = sides_[AltIndex];
  for (int i = 0; i < 3; ++i) {
    Sides& s = sides_[i];
    if (i == own) continue;
    if ((bits & Modifiers[i].Bit) == 0) {
      s = Sides{};
    } else if (!s.Left && !s.Right) {
      s.Left = true;
    }
  }
  if ((alt.Left || alt.Right) && !sides_[AltIndex].Left && !sides_[AltIndex].Right) {
    KeyDef lost = AltKey;
    if (alt.Right && !alt.Left) lost.State |= EnhancedKey;
    out.push_back(KeyEventRecord{false, lost.VirtualKey, lost.ScanCode, 0, state() | lost.State});
  }
  if (!key) return;
  const bool down = type != Release;
  if (own >= 0) {
    Sides& s = sides_[own];
    (key->Def.Right ? s.Right : s.Left) = down;
  }
  const KeyDef& def = key->Def.Key;
  const unsigned char c = CharOf(*key, event, bits);
  if (def.ScanCode == 0 && c == 0) return;  // no key at all on a PC keyboard
  std::uint32_t flags = state() | (def.State & EnhancedKey);
  std::uint16_t virtualKey = def.VirtualKey;
  // Ctrl-Pause is Ctrl-Break.
  if (virtualKey == VkPause && (flags & (LeftCtrlPressed | RightCtrlPressed)))
    virtualKey = VkCancel;
  out.push_back(KeyEventRecord{down, virtualKey, def.ScanCode, c, flags});
}

int InterruptSignal(const KeyEventRecord& key) {
  const bool ctrl = (key.ControlKeyState & (LeftCtrlPressed | RightCtrlPressed)) != 0;
  const bool alt = (key.ControlKeyState & (LeftAltPressed | RightAltPressed)) != 0;
  if (!key.KeyDown || !ctrl || alt) return 0;
  switch (key.VirtualKeyCode) {
    case 'C':
    case VkCancel: return SIGINT;
#ifdef SIGQUIT  // a POSIX signal: the Windows build compiles this decoder but has no SIGQUIT
    case VkOem5: return SIGQUIT;
#endif
    default: return 0;
  }
}
