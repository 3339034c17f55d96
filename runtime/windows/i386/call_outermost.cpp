// CallOutermost in the 32-bit Windows calling convention: the body arrives on the stack, and
// the stack stays aligned to 16 bytes at the call. C names carry a leading underscore here.
#include "runtime/call_outermost.h"

asm(R"(
    .text
    .globl _CallOutermost
    .p2align 4
    .def _CallOutermost; .scl 2; .type 32; .endef
_CallOutermost:
    pushl %ebp
    xorl %ebp, %ebp
    subl $8, %esp
    calll *16(%esp)
    addl $8, %esp
    popl %ebp
    retl
)");
