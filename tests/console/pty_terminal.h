// Test support: the keyboard of a pseudo-terminal (tests/pseudo_terminal.h) read as the
// console's ReadKey reads it, and its modes.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <iterator>

#include "console/platform/posix/terminal_keyboard.h"
#include "tests/pseudo_terminal.h"

// Waits for a key as the console's ReadKey does: asks, and pauses while there is none.
inline KeyEventRecord NextKey(TerminalKeyboard& keyboard) {
  for (int polls = 0; polls < 1000; ++polls) {
    InputRecord record;
    if (keyboard.GetNumberOfInputEvents() > 0 && keyboard.ReadInput(record)) return record.KeyEvent;
    keyboard.Pause();
  }
  ADD_FAILURE() << "no key came";
  return {};
}

// Raw mode so that the bytes the test types reach the keyboard unchanged.
inline void EnterRaw(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
}

// Whether two sets of terminal modes are the same, member by member: the bytes of the records
// may differ where the structure has padding.
inline bool SameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_line == b.c_line &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}
