// The floating-point settings of the whole run and the processor's SSE support.
#pragma once

#include <cstdint>

// x87: invalid operation, zero divide and overflow unmasked; 64-bit significand; to nearest.
inline constexpr std::uint16_t Default8087CW = 0x1332;
// SSE: the same exceptions unmasked, status flags clear, to nearest.
inline constexpr std::uint32_t MXCSR = 0x1900;

// The processor reports SSE and the operating system lets SSE instructions run.
extern bool Has_SSE_Support;
// Outcome of the SSE trial instruction; the fault handler clears it when the trial fails.
extern volatile bool OS_Supports_SSE;
// True only while the SSE trial instruction runs.
extern volatile bool SSE_Check;

// Loads Default8087CW, and MXCSR when Has_SSE_Support is true.
void SysInitFPU();
// Clears the pending x87 exception flags; the control word and the register stack stay.
void SysResetFPU();
// The software extended type's trap handler: the run-time error of the exception (invalid
// operation 207, zero divide 200, overflow 205) at the place of the operation, which is the
// return address in the frame.
[[noreturn]] void ExtendedTrap(std::uint16_t exception, void* frame);
// Asks CPUID for SSE and tries one SSE instruction; sets Has_SSE_Support.
void SetupProcessorFeatures();
