// The file device's operating-system calls on POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "textio/filedevice.h"
#include "textio/posix/descriptor_io.h"

namespace {
void FailWith(int error) {
  Errno = error;
  Errno2InOutRes();
}
}  // namespace

THandle SysGetStdHandle(int which) {
  // A write to a closed pipe (EPIPE) or past the file-size limit (EFBIG) must fail and
  // reach the channel as an I/O result, not end the process with SIGPIPE or SIGXFSZ.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  return which;
}

bool Do_IsDevice(THandle handle) {
  struct stat st {};
  return fstat(static_cast<int>(handle), &st) == 0 && S_ISCHR(st.st_mode);
}

std::int32_t Do_Read(THandle handle, void* address, std::int32_t count) {
  const Transfer t = ReadSome(static_cast<int>(handle), address, static_cast<std::size_t>(count));
  if (t.Error != 0) FailWith(t.Error);
  return static_cast<std::int32_t>(t.Done);
}

std::int32_t Do_Write(THandle handle, const void* address, std::int32_t count) {
  const Transfer t = WriteAll(static_cast<int>(handle), address, static_cast<std::size_t>(count));
  if (t.Error != 0) FailWith(t.Error);
  return static_cast<std::int32_t>(t.Done);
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
