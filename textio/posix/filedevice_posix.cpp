// The file device's operating-system calls on POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "textio/filedevice.h"

namespace {
void FailWith(int error) {
  Errno = error;
  Errno2InOutRes();
}
}  // namespace

THandle SysGetStdHandle(int which) {
  // A write to a closed pipe must fail with EPIPE and reach the channel as an I/O
  // result, not end the process with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  return which;
}

bool Do_IsDevice(THandle handle) {
  struct stat st {};
  return fstat(static_cast<int>(handle), &st) == 0 && S_ISCHR(st.st_mode);
}

std::int32_t Do_Read(THandle handle, void* address, std::int32_t count) {
  for (;;) {
    const ssize_t n = read(static_cast<int>(handle), address, static_cast<std::size_t>(count));
    if (n >= 0) return static_cast<std::int32_t>(n);
    if (errno == EINTR) continue;
    // A terminal that has hung up reads as the end of input, like a pipe whose writer left.
    if (errno == EIO) return 0;
    FailWith(errno);
    return 0;
  }
}

std::int32_t Do_Write(THandle handle, const void* address, std::int32_t count) {
  // A blocking write may be cut short by a signal: carry on until all is out or it fails.
  std::int32_t done = 0;
  const auto* bytes = static_cast<const unsigned char*>(address);
  while (done < count) {
    const ssize_t n = write(static_cast<int>(handle), bytes + done, static_cast<std::size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWith(errno);
      break;
    }
    if (n == 0) break;
    done += static_cast<std::int32_t>(n);
  }
  return done;
}

void Do_Close(THandle handle) {
  if (!Do_IsDevice(handle)) close(static_cast<int>(handle));
}

void FileOpenFunc(TextRec& t) {
  const int flags = t.Mode == ModeInput ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
  const int fd = open(t.Name, flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    FailWith(errno);
    return;
  }
  t.Handle = fd;
  t.InOutFunc = t.Mode == ModeInput ? FileReadFunc : FileWriteFunc;
  t.FlushFunc = t.Mode == ModeInput || !Do_IsDevice(fd) ? nullptr : FileWriteFunc;
  t.CloseFunc = FileCloseFunc;
}
