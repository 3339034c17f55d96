// 10^n as the reader builds it: 1 multiplied by 10, n times in a row, each product rounded to
// 64 significant bits (to nearest, ties to even). Exact up to 10^27, rounded at each step beyond.
//
// The table holds every finite member of the chain, n = 0 to 4932; the next product overflows.
// It is built once, when the program is compiled, by TenfoldOf, the integer model of the
// extended multiplication by 10 (tested against the processor's own); a lookup then gives the
// same bits as the n products, which a long exponent would otherwise pay for one by one.
#pragma once

#include <array>
#include <cstdint>

#include "textio/extended.h"
#include "textio/normal_extended.h"
#include "textio/tenfold_chain.h"

// The largest n whose 10^n is finite.
inline constexpr std::int32_t LargestFinitePowerOfTen = 4932;

inline constexpr auto PowersOfTen = [] {
  std::array<Extended, LargestFinitePowerOfTen + 1> powers{};
  NormalExtended power{std::uint64_t{1} << 63, ExponentOfOne};
  for (Extended& p : powers) {
    p = ExtendedOf(power);
    if (&p != &powers.back()) power = TenfoldOf(power);
  }
  return powers;
}();
