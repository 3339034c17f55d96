// Reading a terminal's input until it has answered requests of its device attributes,
// throwing away what comes before: key releases that arrive after the keyboard protocol
// is switched off, and answers still due, which would otherwise reach the shell as
// text. Async-signal-safe.
#pragma once

#include <cstdint>

// Reads fd until `answers` device attributes answers have come, the terminal's input
// ends, or the clock of MonotonicMs has reached the deadline; what is there already is
// read once even when the deadline has passed.
void DrainUntilAnswered(int fd, int answers, std::int64_t deadline);
