/*
 * Halves a product, rounding toward zero: 3 and 5 give 7.
 */
#include "shared_inline.h"
int HalfOfProduct(int a, int b) { return Half(a * b); }
