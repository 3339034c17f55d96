// The keyboard: key events from the console's input queue turned into key bytes. An
// extended key gives 0 and then its code; Alt with keypad digits composes a byte.
#pragma once

#include <array>
#include <cstdint>

// The pending key byte; 0 = none.
extern std::uint8_t ScanCode;
// The pending key is extended: the next ReadKey gives 0 and leaves ScanCode pending.
extern bool SpecialKey;
// A byte is being composed with Alt and keypad digits; the code so far, modulo 256.
extern bool DoingNumChars;
extern std::uint8_t DoingNumCode;

// The codes that Ctrl gives the keys with scan codes 71 to 83 (Home, Up, PgUp, keypad -,
// Left, keypad 5, Right, keypad +, End, Down, PgDn, Ins, Del).
inline constexpr std::array<std::uint8_t, 13> CtrlKeypadKeys = {119, 141, 132, 142, 115, 143, 116,
                                                                78,  117, 145, 118, 146, 147};

// Called, while set, once the console has taken a window that changed size.
extern void (*WindowResized)();
// True when a key byte is available; takes events out of the queue until one gives a key.
bool KeyPressed();
// Waits for a key, pausing between polls, and returns its next byte.
std::uint8_t ReadKey();
// The code that follows the 0 of an extended key, from its scan code and the low 8 bits
// of the control-key state; the first modifier down (Alt, Ctrl, Shift) decides.
std::uint8_t RemapScanCode(std::uint8_t scanCode, std::uint8_t controlKeyState);
