// CallOutermost in the Windows x64 calling convention: the body arrives in rcx and gets
// the 32 bytes of shadow space above its return address. The unwind data lets the
// system's exception dispatch walk through this frame to the thread's start.
#include "runtime/call_outermost.h"

asm(R"(
    .text
    .globl CallOutermost
    .p2align 4
    .def CallOutermost; .scl 2; .type 32; .endef
    .seh_proc CallOutermost
CallOutermost:
    pushq %rbp
    .seh_pushreg %rbp
    subq $32, %rsp
    .seh_stackalloc 32
    .seh_endprologue
    xorl %ebp, %ebp
    callq *%rcx
    addq $32, %rsp
    popq %rbp
    retq
    .seh_endproc
)");
