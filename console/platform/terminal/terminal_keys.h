// The keys of a US PC keyboard as terminal bytes reach us: what a typed byte stands for,
// and the one table of escape sequences.
#pragma once

#include <cstdint>
#include <optional>

// A key as the console reports it: virtual key, scan code, character byte, and the
// control-key flags the key itself carries (enhanced key, Shift for a shifted symbol).
struct KeyDef {
  std::uint16_t VirtualKey;
  std::uint16_t ScanCode;
  unsigned char Char;
  std::uint32_t State;
};

// The key that gives one byte below 128 on its own (ESC excepted): printable ASCII,
// CR as Enter, BS and DEL as Backspace, Tab, and the other control bytes as Ctrl with a
// letter or symbol.
std::optional<KeyDef> KeyOfByte(unsigned char byte);

// The Esc key.
inline constexpr KeyDef EscKey{0x1B, 1, 27, 0};

// How an escape sequence begins: CSI (ESC [), SS3 (ESC O), or the Linux console's
// function keys (ESC [ [).
enum class Introducer : std::uint8_t { Csi, Ss3, LinuxFunction };

// The key of an escape sequence, looked up by its introducer, its final byte and, for
// sequences ending in '~', its first parameter (otherwise 1, or absent).
std::optional<KeyDef> KeyOfSequence(Introducer introducer, char final, int number);
