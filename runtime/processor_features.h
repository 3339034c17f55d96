// Whether SSE can be used: the processor must report it and the system must let it run.
#pragma once

// The processor reports SSE and the operating system lets SSE instructions run.
extern bool Has_SSE_Support;
// Outcome of the SSE trial instruction; the fault handler clears it when the trial fails.
extern volatile bool OS_Supports_SSE;
// True only while the SSE trial instruction runs.
extern volatile bool SSE_Check;

// Asks CPUID for SSE and tries one SSE instruction; sets Has_SSE_Support.
void SetupProcessorFeatures();
