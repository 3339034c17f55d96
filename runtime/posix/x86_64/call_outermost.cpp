// CallOutermost in the System V calling convention: the body arrives in rdi.
#include "runtime/call_outermost.h"

asm(R"(
    .text
    .globl CallOutermost
    .p2align 4
    .type CallOutermost, @function
CallOutermost:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    xorl %ebp, %ebp
    callq *%rdi
    popq %rbp
    .cfi_def_cfa_offset 8
    retq
    .cfi_endproc
    .size CallOutermost, .-CallOutermost
)");
