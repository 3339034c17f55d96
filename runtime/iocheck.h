// Run-time error stops: the I/O check after every item and the raising of an error.
#pragma once

#include <cstdint>

// Stops the program with run-time error InOutRes when an I/O result is pending.
void IOCheck();
[[noreturn]] void RunError(std::uint16_t number);
[[noreturn]] void HandleError(std::int32_t number);
