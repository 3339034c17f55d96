// The system's own calls in the table.
#include "textio/posix/posix_calls.h"

#include <unistd.h>

namespace {
int WindowSize(int fd, winsize* size) { return ioctl(fd, TIOCGWINSZ, size); }
}  // namespace

PosixCalls Posix = {read, write, poll, tcgetattr, tcsetattr, WindowSize};
