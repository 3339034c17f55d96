// A routine that calls none keeps its return address in a register and saves only its
// caller's frame link, where a whole record would keep the return address (riscv64, 32-bit
// ARM). Such a frame is told by that word: a frame link (null, or a frame above this one)
// where a record would hold a code address.
#pragma once

#include <cstdint>

// Gives a faulting leaf frame a whole record, on the stack below sp, so that the report's
// walk goes on from it to the leaf's caller: frame then holds the new record's frame and
// sp the stack below it. Any other frame is left as it is. False when the stack below sp
// cannot be written.
bool GiveLeafFrameItsRecord(std::uintptr_t& frame, std::uintptr_t returnAddress,
                            std::uintptr_t& sp);
