// How many random cases a long reference test runs: all of them on the processor itself, a
// share of them under an emulator, where each costs tens of times more. The build sets the
// divisor (QUADRATIC_REFERENCE_DIVISOR, 1 natively); edge values always run in full.
#pragma once

#ifndef QUADRATIC_REFERENCE_DIVISOR
#define QUADRATIC_REFERENCE_DIVISOR 1
#endif

#include <cstddef>

constexpr int ReferenceCases(int full) { return full / QUADRATIC_REFERENCE_DIVISOR; }

// Whether the index-th of a long run of random cases runs: every one natively, every
// divisor-th under an emulator.
constexpr bool InReferenceShare(std::size_t index) {
  return index % QUADRATIC_REFERENCE_DIVISOR == 0;
}
