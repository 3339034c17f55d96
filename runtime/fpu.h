// The floating-point settings of the whole run.
#pragma once

#include <cstdint>

// x87: invalid operation, zero divide and overflow unmasked; 64-bit significand; to nearest.
inline constexpr std::uint16_t Default8087CW = 0x1332;
// SSE: the same exceptions unmasked, status flags clear, to nearest.
inline constexpr std::uint32_t MXCSR = 0x1900;

// Loads Default8087CW, and MXCSR when Has_SSE_Support is true.
void SysInitFPU();
// Clears the pending x87 exception flags; the control word and the register stack stay.
void SysResetFPU();
