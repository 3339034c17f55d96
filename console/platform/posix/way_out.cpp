// The deadline, and writes that give up at it.
#include "console/platform/posix/way_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>

#include "console/platform/posix/posix_io.h"
#include "textio/posix/posix_calls.h"

namespace {
constexpr std::int64_t NoDeadline = std::numeric_limits<std::int64_t>::max();
volatile std::int64_t Deadline = NoDeadline;

// Writes to a descriptor that does not wait, polling for room until the deadline.
Transfer WriteByDeadline(int fd, const unsigned char* bytes, std::size_t n, std::int64_t deadline) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = Posix.Write(fd, bytes + done, n - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w == 0) break;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return {done, errno};
    const std::int64_t left = deadline - MonotonicMs();
    if (left <= 0) return {done, EAGAIN};
    pollfd p{fd, POLLOUT, 0};
    Posix.Poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, INT_MAX)));
  }
  return {done, 0};
}

// The terminal of fd opened again, as /proc/self/fd/N: a description of its own, write-only
// and non-blocking; -1 where it cannot be opened again (no /proc, a socket).
int OpenAgain(int fd) {
  char path[32] = "/proc/self/fd/";
  char digits[12];
  int count = 0;
  for (unsigned rest = static_cast<unsigned>(fd); count == 0 || rest > 0; rest /= 10)
    digits[count++] = static_cast<char>('0' + rest % 10);
  char* end = path + sizeof "/proc/self/fd/" - 1;
  while (count > 0) *end++ = digits[--count];
  *end = '\0';
  return open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
}  // namespace

void BeginWayOut(int budgetMs) {
  const std::int64_t end = MonotonicMs() + budgetMs;
  if (end < Deadline) Deadline = end;
}

std::int64_t WayOutDeadline() { return Deadline; }

Transfer WriteTerminal(int fd, const void* data, std::size_t n) {
  const std::int64_t deadline = Deadline;
  if (deadline == NoDeadline) return WriteAll(fd, data, n);
  const auto* bytes = static_cast<const unsigned char*>(data);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return {0, errno};
  // Opened again for writing, a terminal opened only for reading would take what its own
  // descriptor refuses.
  if ((flags & O_ACCMODE) == O_RDONLY) return {0, EBADF};
  if ((flags & O_NONBLOCK) != 0) return WriteByDeadline(fd, bytes, n, deadline);
  const int own = OpenAgain(fd);
  if (own >= 0) {
    const Transfer t = WriteByDeadline(own, bytes, n, deadline);
    close(own);
    return t;
  }
  // The shared description, then, non-blocking for the time of the write alone.
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const Transfer t = WriteByDeadline(fd, bytes, n, deadline);
  fcntl(fd, F_SETFL, flags);
  return t;
}
