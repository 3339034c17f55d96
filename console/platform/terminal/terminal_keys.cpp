// A US PC keyboard: the virtual keys and scan codes of typed bytes, and the escape
// sequences that xterm-compatible terminals and the Linux console send for other keys.
#include "console/platform/terminal/terminal_keys.h"

#include <array>

#include "console/platform/keyboard_side.h"

namespace {
// Virtual keys beyond letters and digits.
constexpr std::uint16_t VkBack = 0x08, VkTab = 0x09, VkClear = 0x0C, VkReturn = 0x0D;
constexpr std::uint16_t VkSpace = 0x20, VkPrior = 0x21, VkNext = 0x22, VkEnd = 0x23, VkHome = 0x24;
constexpr std::uint16_t VkLeft = 0x25, VkUp = 0x26, VkRight = 0x27, VkDown = 0x28;
constexpr std::uint16_t VkInsert = 0x2D, VkDelete = 0x2E, VkNumpad0 = 0x60, VkMultiply = 0x6A;
constexpr std::uint16_t VkAdd = 0x6B, VkSubtract = 0x6D, VkDecimal = 0x6E, VkDivide = 0x6F,
                        VkF1 = 0x70;
constexpr std::uint16_t VkOem1 = 0xBA, VkOemPlus = 0xBB, VkOemComma = 0xBC, VkOemMinus = 0xBD;
constexpr std::uint16_t VkOemPeriod = 0xBE, VkOem2 = 0xBF, VkOem3 = 0xC0, VkOem4 = 0xDB,
                        VkOem5 = 0xDC;
constexpr std::uint16_t VkOem6 = 0xDD, VkOem7 = 0xDE;

constexpr std::uint32_t Ctrl = LeftCtrlPressed;
constexpr std::uint32_t Shift = ShiftPressed;
constexpr std::uint32_t Enhanced = EnhancedKey;

// Scan codes of the letters a to z.
constexpr std::uint8_t LetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The symbol keys: unshifted byte, shifted byte, virtual key, scan code. The digit row
// comes first, so that digit d (1 to 9, then 0) is entry d - 1 (entry 9 for 0).
struct SymbolKey {
  char Plain, Shifted;
  std::uint16_t VirtualKey;
  std::uint8_t Scan;
};
constexpr SymbolKey SymbolKeys[] = {
    {'1', '!', '1', 2},         {'2', '@', '2', 3},          {'3', '#', '3', 4},
    {'4', '$', '4', 5},         {'5', '%', '5', 6},          {'6', '^', '6', 7},
    {'7', '&', '7', 8},         {'8', '*', '8', 9},          {'9', '(', '9', 10},
    {'0', ')', '0', 11},        {'-', '_', VkOemMinus, 12},  {'=', '+', VkOemPlus, 13},
    {'[', '{', VkOem4, 26},     {']', '}', VkOem6, 27},      {';', ':', VkOem1, 39},
    {'\'', '"', VkOem7, 40},    {'`', '~', VkOem3, 41},      {'\\', '|', VkOem5, 43},
    {',', '<', VkOemComma, 51}, {'.', '>', VkOemPeriod, 52}, {'/', '?', VkOem2, 53},
    {' ', ' ', VkSpace, 57}};

std::optional<KeyDef> PrintableKey(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') {
    return KeyDef{static_cast<std::uint16_t>(byte - 'a' + 'A'), LetterScan[byte - 'a'], byte, 0};
  }
  if (byte >= 'A' && byte <= 'Z') return KeyDef{byte, LetterScan[byte - 'A'], byte, Shift};
  for (const SymbolKey& k : SymbolKeys) {
    if (byte == static_cast<unsigned char>(k.Plain)) return KeyDef{k.VirtualKey, k.Scan, byte, 0};
    if (byte == static_cast<unsigned char>(k.Shifted))
      return KeyDef{k.VirtualKey, k.Scan, byte, Shift};
  }
  return std::nullopt;
}

// Control bytes other than CR, BS, Tab and ESC: Ctrl with a letter (1 to 26) or with
// the symbol keys that give 0 and 28 to 31.
std::optional<KeyDef> ControlKey(unsigned char byte) {
  if (byte >= 1 && byte <= 26) {
    return KeyDef{static_cast<std::uint16_t>('A' + byte - 1), LetterScan[byte - 1], byte, Ctrl};
  }
  switch (byte) {
    case 0: return KeyDef{'2', 3, 0, Ctrl | Shift};
    case 28: return KeyDef{VkOem5, 43, 28, Ctrl};
    case 29: return KeyDef{VkOem6, 27, 29, Ctrl};
    case 30: return KeyDef{'6', 7, 30, Ctrl | Shift};
    case 31: return KeyDef{VkOemMinus, 12, 31, Ctrl | Shift};
    default: return std::nullopt;
  }
}

// The keys that escape sequences stand for.
constexpr KeyDef Up{VkUp, 72, 0, Enhanced}, Down{VkDown, 80, 0, Enhanced};
constexpr KeyDef Left{VkLeft, 75, 0, Enhanced}, Right{VkRight, 77, 0, Enhanced};
constexpr KeyDef Home{VkHome, 71, 0, Enhanced}, End{VkEnd, 79, 0, Enhanced};
constexpr KeyDef PageUp{VkPrior, 73, 0, Enhanced}, PageDown{VkNext, 81, 0, Enhanced};
constexpr KeyDef Insert{VkInsert, 82, 0, Enhanced}, Delete{VkDelete, 83, 0, Enhanced};
constexpr KeyDef KeypadEnter{VkReturn, 28, 13, Enhanced}, KeypadSlash{VkDivide, 53, '/', Enhanced};
constexpr KeyDef KeypadFive{VkClear, 76, 0, 0}, ShiftTab{VkTab, 15, 9, Shift};
constexpr KeyDef KeypadStar{VkMultiply, 55, '*', 0}, KeypadMinus{VkSubtract, 74, '-', 0};
constexpr KeyDef KeypadPlus{VkAdd, 78, '+', 0}, KeypadPoint{VkDecimal, 83, '.', 0};

// Function key n (1 to 12): F11 and F12 have scan codes apart from F1 to F10.
constexpr KeyDef F(int n) {
  const int scan = n <= 10 ? 58 + n : 76 + n;
  return KeyDef{static_cast<std::uint16_t>(VkF1 + n - 1), static_cast<std::uint16_t>(scan), 0, 0};
}

// Keypad digit d in application keypad mode, with its Num Lock virtual key.
constexpr KeyDef KeypadDigit(int d) {
  constexpr std::uint16_t scans[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  return KeyDef{static_cast<std::uint16_t>(VkNumpad0 + d), scans[d],
                static_cast<unsigned char>('0' + d), 0};
}

struct Sequence {
  Introducer Intro;
  char Final;
  int Number;  // first parameter of a '~' sequence; 1 otherwise
  KeyDef Key;
};

// clang-format off
constexpr Sequence Sequences[] = {
    // Cursor keys, Home, End and keypad 5, in normal (CSI) and application (SS3) mode.
    {Introducer::Csi, 'A', 1, Up},        {Introducer::Ss3, 'A', 1, Up},
    {Introducer::Csi, 'B', 1, Down},      {Introducer::Ss3, 'B', 1, Down},
    {Introducer::Csi, 'C', 1, Right},     {Introducer::Ss3, 'C', 1, Right},
    {Introducer::Csi, 'D', 1, Left},      {Introducer::Ss3, 'D', 1, Left},
    {Introducer::Csi, 'H', 1, Home},      {Introducer::Ss3, 'H', 1, Home},
    {Introducer::Csi, 'F', 1, End},       {Introducer::Ss3, 'F', 1, End},
    {Introducer::Csi, 'E', 1, KeypadFive}, {Introducer::Ss3, 'E', 1, KeypadFive},
    {Introducer::Csi, 'Z', 1, ShiftTab},
    // The editing keys, with the rxvt and Linux console forms of Home and End.
    {Introducer::Csi, '~', 1, Home},      {Introducer::Csi, '~', 7, Home},
    {Introducer::Csi, '~', 4, End},       {Introducer::Csi, '~', 8, End},
    {Introducer::Csi, '~', 2, Insert},    {Introducer::Csi, '~', 3, Delete},
    {Introducer::Csi, '~', 5, PageUp},    {Introducer::Csi, '~', 6, PageDown},
    // F1 to F4: SS3 unmodified, CSI 1;m with modifiers, the old CSI n~ forms, and the
    // Linux console's ESC [ [ A to E (F1 to F5).
    {Introducer::Ss3, 'P', 1, F(1)},      {Introducer::Csi, 'P', 1, F(1)},
    {Introducer::Ss3, 'Q', 1, F(2)},      {Introducer::Csi, 'Q', 1, F(2)},
    {Introducer::Ss3, 'R', 1, F(3)},      {Introducer::Csi, 'R', 1, F(3)},
    {Introducer::Ss3, 'S', 1, F(4)},      {Introducer::Csi, 'S', 1, F(4)},
    {Introducer::Csi, '~', 11, F(1)},     {Introducer::Csi, '~', 12, F(2)},
    {Introducer::Csi, '~', 13, F(3)},     {Introducer::Csi, '~', 14, F(4)},
    {Introducer::LinuxFunction, 'A', 1, F(1)}, {Introducer::LinuxFunction, 'B', 1, F(2)},
    {Introducer::LinuxFunction, 'C', 1, F(3)}, {Introducer::LinuxFunction, 'D', 1, F(4)},
    {Introducer::LinuxFunction, 'E', 1, F(5)},
    // F5 to F12.
    {Introducer::Csi, '~', 15, F(5)},     {Introducer::Csi, '~', 17, F(6)},
    {Introducer::Csi, '~', 18, F(7)},     {Introducer::Csi, '~', 19, F(8)},
    {Introducer::Csi, '~', 20, F(9)},     {Introducer::Csi, '~', 21, F(10)},
    {Introducer::Csi, '~', 23, F(11)},    {Introducer::Csi, '~', 24, F(12)},
    // The keypad in application mode.
    {Introducer::Ss3, 'M', 1, KeypadEnter}, {Introducer::Ss3, 'o', 1, KeypadSlash},
    {Introducer::Ss3, 'j', 1, KeypadStar},  {Introducer::Ss3, 'm', 1, KeypadMinus},
    {Introducer::Ss3, 'k', 1, KeypadPlus},  {Introducer::Ss3, 'n', 1, KeypadPoint},
    {Introducer::Ss3, 'p', 1, KeypadDigit(0)}, {Introducer::Ss3, 'q', 1, KeypadDigit(1)},
    {Introducer::Ss3, 'r', 1, KeypadDigit(2)}, {Introducer::Ss3, 's', 1, KeypadDigit(3)},
    {Introducer::Ss3, 't', 1, KeypadDigit(4)}, {Introducer::Ss3, 'u', 1, KeypadDigit(5)},
    {Introducer::Ss3, 'v', 1, KeypadDigit(6)}, {Introducer::Ss3, 'w', 1, KeypadDigit(7)},
    {Introducer::Ss3, 'x', 1, KeypadDigit(8)}, {Introducer::Ss3, 'y', 1, KeypadDigit(9)},
};
// clang-format on
}  // namespace

std::optional<KeyDef> KeyOfByte(unsigned char byte) {
  switch (byte) {
    case 13: return KeyDef{VkReturn, 28, 13, 0};
    case 8:
    case 127: return KeyDef{VkBack, 14, 8, 0};
    case 9: return KeyDef{VkTab, 15, 9, 0};
    case 27: return std::nullopt;
    default: break;
  }
  if (byte < 32) return ControlKey(byte);
  if (byte < 127) return PrintableKey(byte);
  return std::nullopt;
}

std::optional<KeyDef> KeyOfSequence(Introducer introducer, char final, int number) {
  for (const Sequence& s : Sequences) {
    if (s.Intro == introducer && s.Final == final && s.Number == number) return s.Key;
  }
  return std::nullopt;
}
