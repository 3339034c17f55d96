// Extended as SoftExtended computes it. Included through textio/extended.h.
#pragma once

#include <cstdint>

#include "textio/soft_extended.h"

using Extended = SoftExtended;

constexpr ExtendedBits BitsOf(Extended x) { return {x.Significand(), x.SignExponent()}; }

constexpr Extended ExtendedFromBits(std::uint64_t significand, std::uint16_t signExponent) {
  return SoftExtended::FromBits(significand, signExponent);
}

// The store into a double raises its overflow at once, like every other operation.
[[gnu::always_inline]] inline double StoreDouble(Extended value) {
  return static_cast<double>(value);
}

inline void LoadExtendedControl(std::uint16_t controlWord) { LoadSoftControl(controlWord); }
inline std::uint16_t ExtendedControl() { return SoftControl(); }
inline std::uint16_t ExtendedExceptions() { return SoftExceptions(); }
inline void ClearExtendedExceptions() { ClearSoftExceptions(); }
