// 10^n as the reader builds it: 1 multiplied by 10, n times in a row, each product rounded to
// 64 significant bits (to nearest, ties to even). Exact up to 10^27, rounded at each step beyond.
//
// The table holds every finite member of the chain, n = 0 to 4932; the next product overflows.
// It is built once, when the program is compiled, by TenfoldOf, the integer model of the
// extended multiplication by 10 (tested against the processor's own); a lookup then gives the
// same bits as the n products, which a long exponent would otherwise pay for one by one.
//
// Only the significands are kept: the exponent of 10^n is that of the exact power, floor(n ×
// log2 10), which the build checks for every member. Half the size of whole extended values,
// it is less of the program for every start to map.
#pragma once

#include <array>
#include <cstdint>

#include "textio/extended.h"
#include "textio/normal_extended.h"
#include "textio/tenfold_chain.h"

// The largest n whose 10^n is finite.
inline constexpr std::int32_t LargestFinitePowerOfTen = 4932;

// floor(n × log2 10) for n from 0 to LargestFinitePowerOfTen.
constexpr int BinaryExponentOfPowerOfTen(std::int32_t n) {
  return static_cast<int>((n * std::int64_t{55732705}) >> 24);
}

// Calls visit(n, 10^n) for each member of the chain, in order.
template <typename Visit>
constexpr void WalkPowersOfTen(Visit visit) {
  NormalExtended power{std::uint64_t{1} << 63, ExponentOfOne};
  for (std::int32_t n = 0; n <= LargestFinitePowerOfTen; ++n) {
    visit(n, power);
    if (n < LargestFinitePowerOfTen) power = TenfoldOf(power);
  }
}

static_assert(
    [] {
  bool exact = true;
  WalkPowersOfTen([&exact](std::int32_t n, const NormalExtended& power) {
    exact = exact && power.exponent == ExponentOfOne + BinaryExponentOfPowerOfTen(n);
  });
  return exact;
    }(),
    "the exponent of each 10^n is floor(n log2 10)");

inline constexpr auto PowerOfTenSignificands = [] {
  std::array<std::uint64_t, LargestFinitePowerOfTen + 1> significands{};
  WalkPowersOfTen([&significands](std::int32_t n, const NormalExtended& power) {
    significands[static_cast<std::size_t>(n)] = power.significand;
  });
  return significands;
}();

// The chain's 10^n, n from 0 to LargestFinitePowerOfTen.
inline Extended PowerOfTenFromTable(std::int32_t n) {
  return ExtendedOf({PowerOfTenSignificands[static_cast<std::size_t>(n)],
                     ExponentOfOne + BinaryExponentOfPowerOfTen(n)});
}
