// The terminal's waits and the clock they are measured by.
#pragma once

#include <cstdint>

enum class InputState { Nothing, Ready, Ended };
// Waits until fd has input or timeoutMs has passed (-1: no limit); an interrupted wait
// returns Nothing. Ended: the other side hung up or the descriptor failed.
InputState WaitForInput(int fd, int timeoutMs);

struct Readiness {
  InputState Input;
  bool Woken;  // wakeFd is readable
};
// The same wait in one call, also ended by wakeFd becoming readable.
Readiness WaitForInputOrWake(int fd, int timeoutMs, int wakeFd);

// Milliseconds of a clock that only goes forward.
std::int64_t MonotonicMs();
// Sleeps for about one millisecond.
void SleepOneMs();
