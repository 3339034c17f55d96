// CallOutermost in the AArch64 procedure call standard: the body arrives in x0. Its own
// frame record then holds the null link in x29 and the return address into this routine.
#include "runtime/call_outermost.h"

asm(R"(
    .text
    .globl CallOutermost
    .p2align 2
    .type CallOutermost, %function
CallOutermost:
    .cfi_startproc
    stp x29, x30, [sp, #-16]!
    .cfi_def_cfa_offset 16
    .cfi_offset x29, -16
    .cfi_offset x30, -8
    mov x29, xzr
    blr x0
    ldp x29, x30, [sp], #16
    .cfi_restore x30
    .cfi_restore x29
    .cfi_def_cfa_offset 0
    ret
    .cfi_endproc
    .size CallOutermost, .-CallOutermost
)");
