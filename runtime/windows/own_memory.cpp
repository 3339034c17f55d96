// Safe copies within the own process: the system does them and reports what it could not reach.
#include "runtime/own_memory.h"

#include <windows.h>

bool ReadOwnMemory(const void* address, void* buffer, std::size_t count) {
  SIZE_T done = 0;
  return ReadProcessMemory(GetCurrentProcess(), address, buffer, count, &done) && done == count;
}

bool WriteOwnMemory(void* address, const void* buffer, std::size_t count) {
  SIZE_T done = 0;
  return WriteProcessMemory(GetCurrentProcess(), address, buffer, count, &done) && done == count;
}
