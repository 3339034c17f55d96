// Copies from and into the process's own memory that fail instead of faulting.
#pragma once

#include <cstddef>

// False unless all count bytes could be read.
bool ReadOwnMemory(const void* address, void* buffer, std::size_t count);
// False unless all count bytes could be written.
bool WriteOwnMemory(void* address, const void* buffer, std::size_t count);
