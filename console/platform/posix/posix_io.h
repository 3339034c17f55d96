// The terminal's waits and the clock they are measured by.
#pragma once

#include <cstdint>

enum class InputState { Nothing, Ready, Ended };
// Waits until fd has input or timeoutMs has passed (-1: no limit); an interrupted wait,
// or one that wakeFd (when not -1) has ended by becoming readable, returns Nothing.
// Ended: the other side hung up or the descriptor failed.
InputState WaitForInput(int fd, int timeoutMs, int wakeFd = -1);

// Milliseconds of a clock that only goes forward.
std::int64_t MonotonicMs();
// Sleeps for about one millisecond.
void SleepOneMs();
