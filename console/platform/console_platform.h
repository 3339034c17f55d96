// The console platform interface: the only way the console code reaches screen and
// keyboard. Coordinates here count from 0 at the grid's top-left cell. No call reports
// failure to its caller; a call that cannot be carried out changes nothing.
#pragma once

#include <cstdint>

struct ScreenInfo {
  int CursorX = 0, CursorY = 0;  // the console's cursor
  std::uint16_t Attribute = 0;   // attribute of new text
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // visible window edges, inclusive
};

struct CellRect {
  int Left, Top, Right, Bottom;  // inclusive
};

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
  enum Kind { Key, Other } EventType = Key;  // Other: mouse, size, focus, menu
  KeyEventRecord KeyEvent;
};

class ConsolePlatform {
 public:
  virtual ~ConsolePlatform() = default;

  // Screen (the standard output side).
  virtual bool GetScreenBufferInfo(ScreenInfo& info) = 0;
  virtual void SetCursorPosition(int x, int y) = 0;
  virtual void FillAttribute(std::uint8_t attribute, int count, int x, int y) = 0;
  virtual void FillCharacter(unsigned char c, int count, int x, int y) = 0;
  // Bytes as characters into consecutive cells; control bytes are not acted on.
  virtual void WriteCharacters(const unsigned char* bytes, int count, int x, int y) = 0;
  virtual void WriteAttribute(std::uint8_t attribute, int x, int y) = 0;
  virtual void Scroll(const CellRect& source, const CellRect& clip, int destX, int destY, unsigned char fillChar,
                      std::uint8_t fillAttribute) = 0;
  // A control byte (7, 8, 10, 13) the writer has acted on. Devices with cells ignore it;
  // a device without cells (a stream) passes it on so that line ends reach it.
  virtual void ControlByte(unsigned char c) = 0;

  // Keyboard (the standard input side). Without a keyboard (standard input is not a
  // terminal) Input stays on the file device and no key is ever asked for.
  virtual bool HasKeyboard() = 0;
  virtual std::uint32_t GetNumberOfInputEvents() = 0;
  virtual bool ReadInput(InputRecord& record) = 0;  // takes one event; false when none
  // Waits a little for input: about a millisecond on a polled device; a device that can
  // sleep until its input arrives (a terminal) may do so.
  virtual void Pause() = 0;

  // Code pages.
  virtual std::uint32_t GetOutputCP() = 0;
  virtual void SetOutputCP(std::uint32_t codePage) = 0;
  virtual std::uint32_t GetACP() = 0;
};

// The backend in use; tests install their own before the console starts.
ConsolePlatform& Platform();
void SetPlatform(ConsolePlatform* platform);
bool PlatformInstalled();
// Installs the backend for what standard input and output are (terminal or not);
// called once by the console start-up when no backend has been installed.
void SelectPlatform();
