/*
 * Halves a sum, rounding toward zero: 3 and 4 give 3.
 */
#include "shared_inline.h"
int HalfOfSum(int a, int b) { return Half(a + b); }
