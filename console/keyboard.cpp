// KeyPressed, ReadKey and RemapScanCode.
#include "console/keyboard.h"

#include <optional>
#include <span>

#include "console/platform/console_platform.h"
#include "console/window.h"

std::uint8_t ScanCode = 0;
bool SpecialKey = false;
bool DoingNumChars = false;
std::uint8_t DoingNumCode = 0;
void (*WindowResized)() = nullptr;

namespace {
constexpr std::uint16_t VkShift = 16, VkControl = 17, VkMenu = 18, VkCapital = 20, VkNumLock = 144,
                        VkScroll = 145;

bool IsModifierKey(std::uint16_t virtualKey) {
  return virtualKey == VkShift || virtualKey == VkControl || virtualKey == VkMenu ||
         virtualKey == VkCapital || virtualKey == VkNumLock || virtualKey == VkScroll;
}

bool AltDown(std::uint32_t state) { return (state & (RightAltPressed | LeftAltPressed)) != 0; }

// The digit of a keypad position, by scan code alone: the grey cursor keys share them.
std::optional<std::uint8_t> KeypadDigit(std::uint16_t scanCode) {
  switch (scanCode) {
    case 71: return 7;
    case 72: return 8;
    case 73: return 9;
    case 75: return 4;
    case 76: return 5;
    case 77: return 6;
    case 79: return 1;
    case 80: return 2;
    case 81: return 3;
    case 82: return 0;
    default: return std::nullopt;
  }
}

// Scan codes First..Last give FirstCode..FirstCode + (Last - First).
struct RemapRow {
  std::uint8_t First, Last, FirstCode;
};

constexpr RemapRow AltRows[] = {
    {2, 13, 120},  {28, 28, 166}, {53, 53, 164}, {59, 68, 104}, {71, 73, 151},
    {75, 75, 155}, {77, 77, 157}, {79, 83, 159}, {87, 88, 139},
};
constexpr RemapRow CtrlRows[] = {
    {15, 15, 148}, {53, 53, 149}, {55, 55, 150}, {59, 68, 94}, {87, 88, 137},
};
constexpr RemapRow ShiftRows[] = {{59, 68, 84}, {87, 88, 135}};
constexpr RemapRow PlainRows[] = {{87, 88, 133}};

std::uint8_t Remap(std::span<const RemapRow> rows, std::uint8_t scanCode) {
  for (const RemapRow& row : rows) {
    if (scanCode >= row.First && scanCode <= row.Last) {
      return static_cast<std::uint8_t>(row.FirstCode + (scanCode - row.First));
    }
  }
  return scanCode;
}

// A key-down event that is not a modifier: sets the pending key.
void TakeKey(const KeyEventRecord& key) {
  if (key.AsciiChar == 0 || (key.ControlKeyState & (EnhancedKey | LeftAltPressed)) != 0) {
    SpecialKey = true;
    ScanCode = RemapScanCode(static_cast<std::uint8_t>(key.VirtualScanCode),
                             static_cast<std::uint8_t>(key.ControlKeyState & 0xFF));
  } else if (key.AsciiChar == 9 && (key.ControlKeyState & ShiftPressed) != 0) {
    SpecialKey = true;
    ScanCode = 15;
  } else {
    SpecialKey = false;
    ScanCode = key.AsciiChar;
  }
}

// Alt with a keypad digit adds the digit to the composed code instead of giving a key.
bool TakeBackAsDigit(const KeyEventRecord& key) {
  const std::optional<std::uint8_t> digit = KeypadDigit(key.VirtualScanCode);
  if (!AltDown(key.ControlKeyState) || !digit) return false;
  ScanCode = 0;
  SpecialKey = false;
  DoingNumChars = true;
  DoingNumCode = static_cast<std::uint8_t>(DoingNumCode * 10 + *digit);
  return true;
}

// The release of Alt ends a composed code; a code of 0 delivers nothing.
bool DeliverComposedCode(const KeyEventRecord& key) {
  if (key.VirtualKeyCode != VkMenu || !DoingNumChars || DoingNumCode == 0) return false;
  ScanCode = DoingNumCode;
  DoingNumChars = false;
  DoingNumCode = 0;
  return true;
}

// One event out of the queue; true when it gives a key. A window that changed size is
// taken anew, with the cursor that the console now has, and told of; other events are
// dropped.
bool TakeEvent(const InputRecord& record) {
  if (record.EventType == InputRecord::Size) {
    SetUpWindow();
    GetScreenCursor();
    if (WindowResized) WindowResized();
    return false;
  }
  if (record.EventType != InputRecord::Key) return false;
  const KeyEventRecord& key = record.KeyEvent;
  if (!key.KeyDown) return DeliverComposedCode(key);
  if (IsModifierKey(key.VirtualKeyCode)) return false;
  TakeKey(key);
  return !TakeBackAsDigit(key);
}
}  // namespace

std::uint8_t RemapScanCode(std::uint8_t scanCode, std::uint8_t controlKeyState) {
  if (AltDown(controlKeyState)) return Remap(AltRows, scanCode);
  if ((controlKeyState & (RightCtrlPressed | LeftCtrlPressed)) != 0) {
    if (scanCode >= 71 && scanCode <= 83) return CtrlKeypadKeys[scanCode - 71];
    return Remap(CtrlRows, scanCode);
  }
  if ((controlKeyState & ShiftPressed) != 0) return Remap(ShiftRows, scanCode);
  return Remap(PlainRows, scanCode);
}

bool KeyPressed() {
  if (ScanCode != 0) return true;
  KeyboardSide& keyboard = PlatformKeyboard();
  for (std::uint32_t pending = keyboard.GetNumberOfInputEvents(); pending > 0;
       pending = keyboard.GetNumberOfInputEvents()) {
    InputRecord record;
    if (!keyboard.ReadInput(record)) break;  // a queue that cannot be read gives no key
    if (TakeEvent(record)) return true;
  }
  return false;
}

std::uint8_t ReadKey() {
  // What the screen holds is written out before each wait, so that what is waited on is seen.
  while (!KeyPressed()) {
    PlatformScreen().Flush();
    PlatformKeyboard().Pause();
  }
  if (SpecialKey) {
    SpecialKey = false;
    return 0;
  }
  const std::uint8_t key = ScanCode;
  ScanCode = 0;
  return key;
}
