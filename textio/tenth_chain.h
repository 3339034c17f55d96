// The chain of rounded tenths that Str_Real's integer phase walks (u, u / 10, (u / 10) / 10, ...),
// computed on the significand and exponent of the extended values instead of the x87 divider.
// Every value of the chain is the one the extended division rounds to (64-bit significand,
// to nearest, ties to even); the tests hold each step against the processor's own.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "textio/normal_extended.h"

// u / 10 for an exponent of 5 or more (so that the quotient is normal).
// With M the significand, M / 10 = (M × 2^s / 5) × 2^-(s + 1), where s = 3 for M below 5 × 2^61
// and s = 2 from there on puts M × 2^s / 5 into [2^63, 2^64); the significand of the quotient is
// round(M × 2^s / 5), which never reaches 2^64 (for s = 3, 8M / 5 is at least 1.6 below it), and
// a fifth is never a half, so there is no tie. For s = 3 that is M + round(0.6 M), for s = 2
// round(0.8 M). With C = 0.6 × 2^64 + 0.4 (or 0.8 × 2^64 + 0.2), the high half of M × C + 5/16 ×
// 2^64 is floor(0.6 M + 0.4 M / 2^64 + 5/16), where 0.4 M / 2^64 lies in [0.2, 0.25) (for s = 2:
// 0.2 M / 2^64 in [0.125, 0.2)): the fifths .0 .2 .4 of 0.6 M stay below the next whole number and
// .6 .8 reach it, which is the rounding to nearest.
constexpr NormalExtended TenthOf(const NormalExtended& u) {
  const std::uint64_t m = u.significand;
  const bool wide = m < 0xA000000000000000;  // s = 3
  const Uint128 product =
      static_cast<Uint128>(m) * (wide ? 0x999999999999999A : 0xCCCCCCCCCCCCCCCD);
  const auto rounded = static_cast<std::uint64_t>((product + 0x5000000000000000) >> 64);
  return {rounded + (wide ? m : 0), u.exponent - (wide ? 4 : 3)};
}

// Four tenths at once: TenthOf(TenthOf(TenthOf(TenthOf(u)))), for an exponent of 17 or more.
//
// With M = 625t + R (R = M mod 625) and s_0..s_3 the shifts of the four steps, each step is
// M_(i+1) = floor((M_i × 2^s_i + 2) / 5), and by induction M_i = x_i + 5^(4-i) × 2^(s_0+..+s_(i-1))
// × t, where x_0 = R and x_(i+1) = floor((x_i × 2^s_i + 2) / 5): a multiple of 5 never changes such
// a floor but by itself. So M_4 = 2^S × t + x_4 with S = s_0 + .. + s_3, and x_4 depends on R and
// the shifts only. The shifts depend on M through the exponents of the four quotients; each of
// them, as M runs through [2^63, 2^64), steps up exactly once (the chain is monotone, and doubling
// M doubles every value of it), so four thresholds cut the significands into five regions of
// fixed shifts. S follows the exponent of the fourth quotient alone: it is the greatest S, less
// one from that exponent's threshold on.
struct FourTenthsTables {
  std::array<std::uint64_t, 4> thresholds;  // ascending
  std::array<std::uint64_t, 1> lastThreshold;
  int greatestShift;
  std::uint16_t lastResidues[5][625];  // x_4 of each region and R
};

constexpr FourTenthsTables BuildFourTenthsTables() {
  FourTenthsTables tables{};
  for (int i = 0; i < 4; ++i) tables.thresholds[i] = ChainExponentThreshold<TenthOf>(i + 1);
  tables.lastThreshold[0] = tables.thresholds[3];
  std::sort(tables.thresholds.begin(), tables.thresholds.end());
  for (int region = 0; region <= 4; ++region) {
    // The shifts of the region, read off the exponents of one of its significands.
    const std::uint64_t start = region == 0 ? 0x8000000000000000 : tables.thresholds[region - 1];
    NormalExtended u{start, 1000};
    int shifts[4];
    for (int& s : shifts) {
      const NormalExtended next = TenthOf(u);
      s = u.exponent - next.exponent - 1;
      u = next;
    }
    const int total = shifts[0] + shifts[1] + shifts[2] + shifts[3];
    if (region == 0) tables.greatestShift = total;
    if (total != tables.greatestShift - (start >= tables.lastThreshold[0] ? 1 : 0)) {
      throw "S does not follow the last exponent";
    }
    for (unsigned rest = 0; rest < 625; ++rest) {
      std::uint64_t x = rest;
      for (const int s : shifts) x = ((x << s) + 2) / 5;
      if (x > 0xFFFF) throw "x_4 does not fit 16 bits";
      tables.lastResidues[region][rest] = static_cast<std::uint16_t>(x);
    }
  }
  return tables;
}

inline constexpr FourTenthsTables FourTenthsTable = BuildFourTenthsTables();

constexpr NormalExtended FourTenthsOf(const NormalExtended& u) {
  const std::uint64_t m = u.significand;
  const std::uint16_t* residues =
      FourTenthsTable.lastResidues[RegionOf(m, FourTenthsTable.thresholds)];
  const std::uint64_t t = m / 625;
  const int shift =
      FourTenthsTable.greatestShift - static_cast<int>(RegionOf(m, FourTenthsTable.lastThreshold));
  return {(t << shift) + residues[m - t * 625], u.exponent - 4 - shift};
}
