// The unhandled-exception filter's view of the faulting thread's context; each processor has
// its own file (runtime/windows/<processor>/fault_context.cpp).
#pragma once

#include <windows.h>

#include "runtime/caller_frame.h"

// The address of the faulting instruction.
CodePointer FaultingInstruction(const CONTEXT& context);

// Resumes after the SSE trial instruction of start-up, which the system refused.
void SkipSseTrial(CONTEXT& context);

// Lets the thread, once resumed, enter JumpToHandleErrorFrame as if the faulting instruction
// at place had called it, with the frame pointer still holding the faulting frame.
void EnterErrorPath(CONTEXT& context, CodePointer place);
