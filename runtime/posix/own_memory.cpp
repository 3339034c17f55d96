// Safe copies within the own process: the kernel does them and reports what it could not
// reach. Where process_vm_readv and process_vm_writev are missing (qemu's user-mode
// emulation lacks them), the bytes pass through a pipe instead: its write reads them and
// its read stores them, each failing on memory it cannot reach.
#include "runtime/own_memory.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Copies count bytes (at most a pipe's capacity) from source to target through a new pipe.
bool CopyThroughPipe(void* target, const void* source, std::size_t count) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  const auto expected = static_cast<ssize_t>(count);
  const bool copied =
      write(ends[1], source, count) == expected && read(ends[0], target, count) == expected;
  close(ends[0]);
  close(ends[1]);
  return copied;
}

}  // namespace

bool ReadOwnMemory(const void* address, void* buffer, std::size_t count) {
  const iovec local{buffer, count};
  const iovec remote{const_cast<void*>(address), count};
  const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  if (copied < 0 && errno == ENOSYS) return CopyThroughPipe(buffer, address, count);
  return copied == static_cast<ssize_t>(count);
}

bool WriteOwnMemory(void* address, const void* buffer, std::size_t count) {
  const iovec local{const_cast<void*>(buffer), count};
  const iovec remote{address, count};
  const ssize_t copied = process_vm_writev(getpid(), &local, 1, &remote, 1, 0);
  if (copied < 0 && errno == ENOSYS) return CopyThroughPipe(address, buffer, count);
  return copied == static_cast<ssize_t>(count);
}
