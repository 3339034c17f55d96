// The 80-bit extended real that every conversion and every computation uses, and the
// floating-point control and status that go with it.
//
// On x86 it is the x87's own long double. Elsewhere, or on x86 when the build asks for it
// (QUADRATIC_SOFT_EXTENDED), it is SoftExtended, which computes the same bits in integer
// arithmetic and raises the same exceptions.
//
// Either way: BitsOf and ExtendedFromBits, the ten bytes; StoreDouble, the store into a
// double, which raises its overflow at the store; SquareRoot; LoadExtendedControl,
// ExtendedControl, ExtendedExceptions and ClearExtendedExceptions, the control word and the
// raised exception flags.
#pragma once

#include "textio/extended_format.h"

#if defined(QUADRATIC_SOFT_EXTENDED) || !(defined(__x86_64__) || defined(__i386__))
#define EXTENDED_IN_SOFTWARE 1
#include "textio/extended_soft.h"
#else
#define EXTENDED_IN_SOFTWARE 0
#include "textio/extended_x87.h"
#endif
