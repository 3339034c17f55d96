// CallOutermost in the i386 System V calling convention: the body arrives on the stack, and
// the stack stays aligned to 16 bytes at the call.
#include "runtime/call_outermost.h"

asm(R"(
    .text
    .globl CallOutermost
    .p2align 4
    .type CallOutermost, @function
CallOutermost:
    .cfi_startproc
    pushl %ebp
    .cfi_def_cfa_offset 8
    .cfi_offset %ebp, -8
    xorl %ebp, %ebp
    subl $8, %esp
    .cfi_def_cfa_offset 16
    calll *16(%esp)
    addl $8, %esp
    .cfi_def_cfa_offset 8
    popl %ebp
    .cfi_def_cfa_offset 4
    retl
    .cfi_endproc
    .size CallOutermost, .-CallOutermost
)");
