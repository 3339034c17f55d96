// CallOutermost in the s390x calling convention: the body arrives in r2. The body's record
// is this routine's frame: its back chain, null, and the return address into this routine,
// which the body saves there.
#include "runtime/call_outermost.h"

asm(R"(
    .text
    .globl CallOutermost
    .p2align 3
    .type CallOutermost, @function
CallOutermost:
    .cfi_startproc
    stmg %r14, %r15, 112(%r15)
    .cfi_offset %r14, -48
    .cfi_offset %r15, -40
    aghi %r15, -160
    .cfi_adjust_cfa_offset 160
    xc 0(8, %r15), 0(%r15)
    basr %r14, %r2
    lmg %r14, %r15, 272(%r15)
    .cfi_restore %r15
    .cfi_restore %r14
    .cfi_adjust_cfa_offset -160
    br %r14
    .cfi_endproc
    .size CallOutermost, .-CallOutermost
)");
