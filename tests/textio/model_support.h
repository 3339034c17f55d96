// For the tests of the integer models of extended operations: the x87's own value in the
// model's terms, and a readable form of either for the messages.
#pragma once

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include "textio/extended.h"
#include "textio/normal_extended.h"

// The bits of an x87 result, as a model value (the sign bit shows in the exponent).
inline NormalExtended ModelOf(Extended x) { return NormalOf(BitsOf(x)); }

inline std::string Describe(const NormalExtended& u) {
  char text[48];
  std::snprintf(text, sizeof text, "%016llx e%d", static_cast<unsigned long long>(u.significand),
                u.exponent);
  return text;
}

inline std::string Describe(Extended x) { return Describe(ModelOf(x)); }

// The neighbour of an extended value one unit of the last place nearer zero (zero stays),
// and farther from zero, in the x87's encodings (a denormal that grows to 2^-16382 takes the
// exponent 1).
inline Extended TowardZero(Extended x) {
  ExtendedBits b = BitsOf(x);
  const unsigned exponent = b.SignExponent & 0x7FFFu;
  if (b.Significand == 0 && exponent == 0) return x;
  if (b.Significand == 0x8000000000000000 && exponent > 1) {
    b.Significand = 0xFFFFFFFFFFFFFFFF;
    --b.SignExponent;
  } else {
    if (b.Significand == 0x8000000000000000 && exponent == 1) --b.SignExponent;
    --b.Significand;
  }
  return ExtendedFromBits(b.Significand, b.SignExponent);
}

inline Extended AwayFromZero(Extended x) {
  ExtendedBits b = BitsOf(x);
  if (++b.Significand == 0) {
    b.Significand = 0x8000000000000000;
    ++b.SignExponent;
  } else if (b.Significand == 0x8000000000000000 && (b.SignExponent & 0x7FFF) == 0) {
    ++b.SignExponent;
  }
  return ExtendedFromBits(b.Significand, b.SignExponent);
}

// Whether long double holds every extended value exactly (the x87 format or binary128): the
// tests that take the C library's long double functions as their reference need it, and skip
// where long double is a double (32-bit ARM).
inline constexpr bool LongDoubleHoldsExtended = std::numeric_limits<long double>::digits >= 64;

// int(x), the extended value truncated toward zero, through long double.
inline Extended Truncated(Extended x) { return Extended(std::trunc(static_cast<long double>(x))); }

// So that the tests compare model values directly and print them only when they differ.
inline bool operator==(const NormalExtended& a, const NormalExtended& b) {
  return a.significand == b.significand && a.exponent == b.exponent;
}

inline void PrintTo(const NormalExtended& u, std::ostream* out) { *out << Describe(u); }
