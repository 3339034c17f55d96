// Safe copies within the own process: the kernel does them and reports what it could not reach.
#include "runtime/own_memory.h"

#include <sys/uio.h>
#include <unistd.h>

bool ReadOwnMemory(const void* address, void* buffer, std::size_t count) {
  const iovec local{buffer, count};
  const iovec remote{const_cast<void*>(address), count};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(count);
}

bool WriteOwnMemory(void* address, const void* buffer, std::size_t count) {
  const iovec local{const_cast<void*>(buffer), count};
  const iovec remote{address, count};
  return process_vm_writev(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(count);
}
