// The file device's operating-system calls on POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "textio/filedevice.h"
#include "textio/inoutres.h"
#include "textio/posix/descriptor_io.h"
#include "textio/posix/descriptor_kind.h"
#include "textio/posix/posix_calls.h"

namespace {
void FailWith(int error) {
  Errno = error;
  Errno2InOutRes();
}

// A write to a closed pipe (EPIPE) or past the file-size limit (EFBIG) must fail and reach
// the channel as an I/O result, not end the process with SIGPIPE or SIGXFSZ. Both signals
// are blocked, with one call for the two: the write fails all the same, and the signal
// waits unseen until the process ends. The program starts no other program that would
// inherit the mask.
void HoldBackWriteSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  sigaddset(&signals, SIGXFSZ);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
}
}  // namespace

THandle SysGetStdHandle(int which) {
  static bool held = false;
  if (!held) {
    HoldBackWriteSignals();
    held = true;
  }
  return which;
}

bool Do_IsDevice(THandle handle) {
  return DescriptorKindOf(static_cast<int>(handle)) != DescriptorKind::Other;
}

std::int32_t Do_Read(THandle handle, void* address, std::int32_t count) {
  const int fd = static_cast<int>(handle);
  const auto n = static_cast<std::size_t>(count);
  if (BeforeInputWait) {
    // What is there already is taken without a wait; only a read that would wait, or that
    // cannot tell, lets the held output go first.
    const ssize_t ready = Posix.ReadWithoutWaiting(fd, address, n);
    if (ready >= 0) return static_cast<std::int32_t>(ready);
    BeforeInputWait();
    // The held output could not be written: that failure stands, and nothing is read.
    if (InOutRes != 0) return 0;
  }
  const Transfer t = ReadSome(fd, address, n);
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
