// The keys of the kitty keyboard protocol as a US PC keyboard has them on the console:
// the functional key numbers of its key events, and the keys of its text key codes.
#pragma once

#include <cstdint>
#include <optional>

#include "console/platform/terminal/terminal_keys.h"

// Which modifier key a key is, if it is one; Right for the keys of the right side.
enum class ModifierKey : std::uint8_t { None, Shift, Alt, Ctrl };

struct ProtocolKey {
  KeyDef Key;
  ModifierKey Modifier = ModifierKey::None;
  bool Right = false;
};

// The key of a protocol key number: Esc, Enter, Tab and Backspace, the printable ASCII
// keys by their unshifted character, and the keypad, lock and modifier keys by their
// own numbers. Keys that a PC keyboard lacks, and the letters of other layouts, have none.
std::optional<ProtocolKey> KeyOfProtocolNumber(std::uint32_t number);

// The key of a protocol event that ends in '~' or a letter, by its final byte and its
// number (the first field; 1 or absent for a letter).
std::optional<KeyDef> KeyOfProtocolSequence(char final, std::uint32_t number);
