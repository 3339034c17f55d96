// poll through the system-call table, the clock and the sleep.
#include "console/platform/posix/posix_io.h"

#include <time.h>

#include <cerrno>

#include "textio/posix/posix_calls.h"

Readiness WaitForInputOrWake(int fd, int timeoutMs, int wakeFd) {
  // The second entry is passed to poll only when wakeFd is not negative.
  pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  const int r = Posix.Poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
  if (r < 0) return {errno == EINTR ? InputState::Nothing : InputState::Ended, false};
  const bool woken = wakeFd >= 0 && (p[1].revents & POLLIN) != 0;
  // A wake alone ends the wait with Nothing and Woken set.
  if (r == 0 || p[0].revents == 0) return {InputState::Nothing, woken};
  // Data is tested before hang-up, so bytes that arrived ahead of it are still read before Ended
  // is reported.
  if (p[0].revents & POLLIN) return {InputState::Ready, woken};
  return {InputState::Ended, woken};  // POLLHUP, POLLERR or POLLNVAL without data
}

InputState WaitForInput(int fd, int timeoutMs) {
  return WaitForInputOrWake(fd, timeoutMs, -1).Input;
}

std::int64_t MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // 2 s and 345678901 ns give 2345.
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void SleepOneMs() {
  const timespec t{0, 1000000};
  nanosleep(&t, nullptr);
}
