// CallOutermost in the RISC-V calling convention: the body arrives in a0. Its own frame
// record then holds the null link in s0 and the return address into this routine.
#include "runtime/call_outermost.h"

asm(R"(
    .text
    .globl CallOutermost
    .p2align 2
    .type CallOutermost, @function
CallOutermost:
    .cfi_startproc
    addi sp, sp, -16
    .cfi_def_cfa_offset 16
    sd ra, 8(sp)
    sd s0, 0(sp)
    .cfi_offset ra, -8
    .cfi_offset s0, -16
    li s0, 0
    jalr a0
    ld ra, 8(sp)
    ld s0, 0(sp)
    .cfi_restore ra
    .cfi_restore s0
    addi sp, sp, 16
    .cfi_def_cfa_offset 0
    ret
    .cfi_endproc
    .size CallOutermost, .-CallOutermost
)");
