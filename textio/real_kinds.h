// The rows of Str_Real's real type table and the constants its conversion computes with, as
// the integer models of normal_extended.h take them.
//
// The compiler folds the rounded constants (1 - c, tenth - c, 0.5 / 10^P) once, to the same
// extended values the x87 gives at run time (the tests compare them).
#pragma once

#include <cstdint>

#include "textio/extended.h"
#include "textio/normal_extended.h"
#include "textio/str_real.h"

// One row per real type code: the lengths of its text, its rounding correction c and the two
// limits the conversion derives from c.
struct RealKind {
  int Lmax;  // default width
  int Lmin;  // least width of the scientific form
  int X;     // exponent length, "E" and sign included
  NormalExtended c;
  NormalExtended oneMinusC;    // 1 - c, rounded
  NormalExtended tenthMinusC;  // tenth - c, rounded
};

// The extended value nearest 0.1, from its bytes.
inline constexpr Extended Tenth = ExtendedFromBits(0xCCCCCCCCCCCCCCCD, 0x3FFB);

constexpr RealKind MakeRealKind(int Lmax, int Lmin, int X, Extended c) {
  return {Lmax, Lmin, X, NormalOf(BitsOf(c)), NormalOf(BitsOf(1 - c)), NormalOf(BitsOf(Tenth - c))};
}

// Each c is the extended value nearest the decimal shown, given by its ten bytes.
inline constexpr Extended SingleC =
    ExtendedFromBits(0xFFFFFFFFF8CB535A, 0x3FE7);  // 1.1920928955E-7
inline constexpr Extended DoubleC =
    ExtendedFromBits(0x800000000C4D485B, 0x3FCB);  // 2.2204460493E-16
inline constexpr Extended ExtendedC =
    ExtendedFromBits(0x800000000759A1CE, 0x3FC0);  // 1.0842021725E-19

inline constexpr RealKind RealKinds[] = {
    MakeRealKind(16, 8, 4, SingleC),     // 0 single
    MakeRealKind(22, 9, 5, DoubleC),     // 1 double
    MakeRealKind(25, 10, 6, ExtendedC),  // 2 extended
    MakeRealKind(23, 10, 6, DoubleC),    // 3 comp
    MakeRealKind(25, 10, 0, ExtendedC),  // 4 currency
    MakeRealKind(25, 10, 6, ExtendedC),  // 5 128-bit real
};

// For a double, 1 - c is exactly 1 - 2^-52.
static_assert(RealKinds[RealDouble].oneMinusC.significand == 0xFFFFFFFFFFFFF000 &&
              RealKinds[RealDouble].oneMinusC.exponent == ExponentOfOne - 1);

// A code without a row of its own is never passed; it converts as a double rather than
// reading past the table.
inline const RealKind& RealKindOf(std::int32_t realType) {
  return realType >= 0 && realType <= RealFloat128 ? RealKinds[realType] : RealKinds[RealDouble];
}

// The most digits a row lets a conversion compute (currency: 25 - 0 - 2).
inline constexpr int MaxBudget = 23;
static_assert([] {
  for (const RealKind& kind : RealKinds) {
    if (kind.Lmax - kind.X - 2 > MaxBudget) return false;
  }
  return true;
}());

// h = 0.5 / m for every budget P a row allows, m being "1 multiplied by 10, P times" (each
// product is exact up to 10^27): half a unit of the last digit, rounded.
inline constexpr auto HalfUnits = [] {
  struct {
    NormalExtended at[MaxBudget + 1];
  } halves{};
  Extended m = 1;
  for (NormalExtended& h : halves.at) {
    h = NormalOf(BitsOf(Extended(0.5) / m));
    m = m * 10;
  }
  return halves;
}();
