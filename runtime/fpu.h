// The floating-point settings of the whole run.
#pragma once

#include <cstdint>

// x87: invalid operation, zero divide and overflow unmasked; 64-bit significand; to nearest.
inline constexpr std::uint16_t Default8087CW = 0x1332;
// SSE: the same exceptions unmasked, status flags clear, to nearest.
inline constexpr std::uint32_t MXCSR = 0x1900;

// Loads Default8087CW into the extended arithmetic, then sets up the processor's own unit.
void SysInitFPU();
// The processor's own floating-point unit beside the extended arithmetic: MXCSR on x86-64
// when Has_SSE_Support is true; other processors keep the system's defaults, with no traps.
void InitProcessorFPU();
// Clears the pending exception flags of the extended arithmetic; the control word (and the
// x87 register stack) stay.
void SysResetFPU();
// The software extended type's trap handler: the run-time error of the exception (invalid
// operation 207, zero divide 200, overflow 205) at the place of the operation, which is the
// return address in the frame.
[[noreturn]] void ExtendedTrap(std::uint16_t exception, void* frame);
