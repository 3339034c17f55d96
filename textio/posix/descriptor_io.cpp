// The retry and wait policy of every read and write.
#include "textio/posix/descriptor_io.h"

#include <cerrno>

#include "textio/posix/posix_calls.h"

namespace {
// Waits until the descriptor is ready for events; 0, or the errno of a failed wait.
int WaitUntilReady(int fd, short events) {
  for (;;) {
    pollfd p{fd, events, 0};
    if (Posix.Poll(&p, 1, -1) >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// What to do after a call failed with error: 0 to make the call again, else the error
// that ends the transfer.
int AfterFailure(int fd, short events, int error) {
  if (error == EINTR) return 0;
  if (error == EAGAIN || error == EWOULDBLOCK) return WaitUntilReady(fd, events);
  return error;
}
}  // namespace

Transfer ReadSome(int fd, void* data, std::size_t n) {
  for (;;) {
    const ssize_t r = Posix.Read(fd, data, n);
    if (r >= 0) return {static_cast<std::size_t>(r), 0};
    if (errno == EIO) return {0, 0};
    const int error = AfterFailure(fd, POLLIN, errno);
    if (error != 0) return {0, error};
  }
}

Transfer WriteAll(int fd, const void* data, std::size_t n) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = Posix.Write(fd, bytes + done, n - done);
    if (w == 0) break;
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    const int error = AfterFailure(fd, POLLOUT, errno);
    if (error != 0) return {done, error};
  }
  return {done, 0};
}
