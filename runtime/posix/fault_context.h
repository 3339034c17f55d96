// The fault handler's view of the interrupted thread's saved registers; each processor
// has its own file (runtime/posix/<processor>/fault_context.cpp).
#pragma once

#include <sys/ucontext.h>

#include <cstdint>

// Bytes below the stack pointer that the interrupted code may still be using.
extern const std::uintptr_t StackRedZone;

// The address of the faulting instruction.
std::uintptr_t FaultPlace(const mcontext_t& context);
std::uintptr_t StackPointer(const mcontext_t& context);

// Lets the thread, once the handler returns, enter the routine as if the faulting
// instruction had called it, on the stack below top: the fault's place is that call's
// return address and the frame pointer still holds the faulting frame. False when the
// stack below top cannot be written.
bool EnterAsCalled(mcontext_t& context, void (*routine)(), std::uintptr_t top);

// The thread gets its floating-point state back without pending exception flags.
void ClearPendingExceptions(mcontext_t& context);

// An illegal instruction that was the processor-feature trial of start-up: records the
// refusal and resumes after the trial instruction.
bool EndsRefusedTrial(int signal, mcontext_t& context);
