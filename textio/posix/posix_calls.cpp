// The system's own calls in the table.
#include "textio/posix/posix_calls.h"

#include <sys/uio.h>
#include <unistd.h>

namespace {
ssize_t ReadWithoutWaiting(int fd, void* data, std::size_t n) {
  iovec chunk{data, n};
  // Offset -1 reads at the descriptor's own file position and advances it, as read does, so a
  // later plain Read goes on where this one stopped.
  return preadv2(fd, &chunk, 1, -1, RWF_NOWAIT);
}

int WindowSize(int fd, winsize* size) { return ioctl(fd, TIOCGWINSZ, size); }

int BytesWaiting(int fd, int* count) { return ioctl(fd, FIONREAD, count); }
}  // namespace

// The entries are matched by position, so their order must follow the members of PosixCalls.
PosixCalls Posix = {read,      ReadWithoutWaiting, write,      poll,
                    tcgetattr, tcsetattr,          WindowSize, BytesWaiting};
