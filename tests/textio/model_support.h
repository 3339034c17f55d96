// For the tests of the integer models of extended operations: the x87's own value in the
// model's terms, and a readable form of either for the messages.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "textio/extended.h"
#include "textio/normal_extended.h"

// The bits of an x87 result, as a model value (the sign bit shows in the exponent).
inline NormalExtended ModelOf(Extended x) { return NormalOf(BitsOf(x)); }

inline std::string Describe(const NormalExtended& u) {
  char text[48];
  std::snprintf(text, sizeof text, "%016llx e%d", static_cast<unsigned long long>(u.significand), u.exponent);
  return text;
}

inline std::string Describe(Extended x) { return Describe(ModelOf(x)); }

// So that the tests compare model values directly and print them only when they differ.
inline bool operator==(const NormalExtended& a, const NormalExtended& b) {
  return a.significand == b.significand && a.exponent == b.exponent;
}

inline void PrintTo(const NormalExtended& u, std::ostream* out) { *out << Describe(u); }
