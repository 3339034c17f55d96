// CallOutermost in the ARM procedure call standard, as ARM code: the body arrives in r0. Its
// own record then holds the null link in fp and the return address into this routine.
#include "runtime/call_outermost.h"

asm(R"(
    .text
    .arm
    .globl CallOutermost
    .p2align 2
    .type CallOutermost, %function
CallOutermost:
    .fnstart
    .cfi_startproc
    push {fp, lr}
    .save {fp, lr}
    .cfi_def_cfa_offset 8
    .cfi_offset fp, -8
    .cfi_offset lr, -4
    mov fp, #0
    blx r0
    pop {fp, pc}
    .cfi_endproc
    .fnend
    .size CallOutermost, .-CallOutermost
)");
