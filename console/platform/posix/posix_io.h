// The operating-system calls of the terminal and stream backends, gathered in one place.
// Every function here is async-signal-safe, so the signal path may use them too.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes all n bytes, going on after interruptions and short writes; gives up on any
// other failure and answers whether everything was written.
bool WriteAll(int fd, const char* data, std::size_t n);

enum class InputState { Nothing, Ready, Ended };
// Waits until fd has input or timeoutMs has passed (-1: no limit); an interrupted wait,
// or one that wakeFd (when not -1) has ended by becoming readable, returns Nothing.
// Ended: the other side hung up or the descriptor failed.
InputState WaitForInput(int fd, int timeoutMs, int wakeFd = -1);
// Reads what is there, at most n bytes; 0 when the input has ended or failed.
std::size_t ReadSome(int fd, unsigned char* data, std::size_t n);

// Milliseconds of a clock that only goes forward.
std::int64_t MonotonicMs();
// Sleeps for about one millisecond.
void SleepOneMs();
