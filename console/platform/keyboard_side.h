// The keyboard half of the console platform: key events as a PC keyboard delivers them
// to the console's input queue.
#pragma once

#include <cstdint>

// Control-key state flags of a key event, as a PC keyboard reports them.
inline constexpr std::uint32_t RightAltPressed = 0x1;
inline constexpr std::uint32_t LeftAltPressed = 0x2;
inline constexpr std::uint32_t RightCtrlPressed = 0x4;
inline constexpr std::uint32_t LeftCtrlPressed = 0x8;
inline constexpr std::uint32_t ShiftPressed = 0x10;
inline constexpr std::uint32_t NumLockOn = 0x20;
inline constexpr std::uint32_t CapsLockOn = 0x80;
inline constexpr std::uint32_t EnhancedKey = 0x100;

struct KeyEventRecord {
  bool KeyDown = true;
  std::uint16_t VirtualKeyCode = 0;
  std::uint16_t VirtualScanCode = 0;
  unsigned char AsciiChar = 0;  // in the console's input code page (866)
  std::uint32_t ControlKeyState = 0;
};

struct InputRecord {
  // Size: the window has changed size. Other: mouse, focus, menu.
  enum Kind { Key, Size, Other } EventType = Key;
  KeyEventRecord KeyEvent;
};

class KeyboardSide {
 public:
  virtual ~KeyboardSide() = default;

  // Without a keyboard (standard input is not a terminal) Input stays on the file device
  // and no key is ever asked for.
  virtual bool HasKeyboard() = 0;
  virtual std::uint32_t GetNumberOfInputEvents() = 0;
  virtual bool ReadInput(InputRecord& record) = 0;  // takes one event; false when none
  // Waits a little for input: about a millisecond on a polled device; a device that can
  // sleep until its input arrives (a terminal) may do so.
  virtual void Pause() = 0;
};
