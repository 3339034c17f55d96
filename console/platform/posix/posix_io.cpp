// write, poll, read and the clock, with their interruptions handled.
#include "console/platform/posix/posix_io.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t written = write(fd, data, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

InputState WaitForInput(int fd, int timeoutMs, int wakeFd) {
  pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  const int r = poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
  if (r < 0) return errno == EINTR ? InputState::Nothing : InputState::Ended;
  if (r == 0) return InputState::Nothing;
  if (p[0].revents & POLLIN) return InputState::Ready;
  if (p[0].revents == 0) return InputState::Nothing;  // woken
  return InputState::Ended;  // POLLHUP, POLLERR or POLLNVAL without data
}

std::size_t ReadSome(int fd, unsigned char* data, std::size_t n) {
  for (;;) {
    const ssize_t r = read(fd, data, n);
    if (r < 0 && errno == EINTR) continue;
    return r > 0 ? static_cast<std::size_t>(r) : 0;
  }
}

std::int64_t MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void SleepOneMs() {
  const timespec t{0, 1000000};
  nanosleep(&t, nullptr);
}
