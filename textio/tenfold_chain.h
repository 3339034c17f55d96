// The chain of rounded tenfolds that scales a value below 0.1 into the first decimal place in
// Str_Real (v := v × 10 while v < tenth - c), computed on the significand and exponent instead of
// the x87 multiplier. Every value is the one the extended multiplication rounds to (64-bit
// significand, to nearest, ties to even); the tests hold each step against the processor's own.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "textio/normal_extended.h"

// round(2^-s × x) to nearest, ties to even, for s from 1 to 3 and x = high × 2^64 + low.
constexpr std::uint64_t RoundedShift(std::uint64_t high, std::uint64_t low, int s) {
  const std::uint64_t kept = (low >> s) | (high << (64 - s));
  const std::uint64_t lost = low & ((std::uint64_t{1} << s) - 1);
  const std::uint64_t half = std::uint64_t{1} << (s - 1);
  return kept + (lost > half || (lost == half && (kept & 1) != 0) ? 1 : 0);
}

// u × 10 for a u whose product is normal. With M the significand, u × 10 = 5M × 2^(e+1), and 5M
// has 66 bits below 2^66 (M up to 0xCCCCCCCCCCCCCCCC) and 67 from there on: 2 or 3 bits go, rounded
// to nearest, ties to even. The rounding never reaches 2^64: below 2^66 the largest multiple of
// 5 is 2^66 - 4, whose quarter is 2^64 - 1, and 5M / 8 stays below 5 × 2^61.
constexpr NormalExtended TenfoldOf(const NormalExtended& u) {
  const std::uint64_t m = u.significand;
  const std::uint64_t low4 = m << 2;
  const std::uint64_t low = low4 + m;
  const std::uint64_t high = (m >> 62) + (low < low4 ? 1 : 0);  // 2 to 4
  const int s = static_cast<int>(std::bit_width(high));         // 2, or 3 for high = 4
  return {RoundedShift(high, low, s), u.exponent + 1 + s};
}

// Three tenfolds at once: TenfoldOf(TenfoldOf(TenfoldOf(u))), for a u whose products are normal.
//
// With M = 256t + R (R = M mod 256) and s_0..s_2 the bits that the three steps drop, each step
// is M_(i+1) = round(5 M_i / 2^s_i), and by induction M_i = x_i + 5^i × 2^(8 - s_0 - .. - s_(i-1))
// × t, where x_0 = R and x_(i+1) = round(5 x_i / 2^s_i): the added multiple of t is an even whole
// number as long as the dropped bits total at most 7, and adding an even whole number commutes
// with rounding to nearest even. Three steps drop 6 or 7 bits (5^3 / 2^S must lie in (1/2, 2)),
// so M_3 = 125 × 2^(8 - S) × t + x_3, where x_3 depends on R and the drops only. The drops depend
// on M through the exponents of the three products; each of them, as M runs through [2^63, 2^64),
// steps up exactly once (the chain is monotone, and doubling M doubles every value of it), so
// three thresholds cut the significands into four regions of fixed drops.
// S follows the exponent of the third product alone: it is the least S plus one from that
// exponent's threshold on. The table holds, for each R, the four x_3 of the regions side by
// side in 16-bit fields, so that its load does not wait for the region.
struct ThreeTenfoldsTables {
  std::array<std::uint64_t, 3> thresholds;  // ascending
  std::array<std::uint64_t, 1> lastThreshold;
  int leastDrop;
  std::uint64_t lastLows[256];  // x_3 of region r in bits 16r to 16r + 15
};

// round(x / 2^s) to nearest, ties to even, for a small x.
constexpr std::uint64_t RoundedSmallShift(std::uint64_t x, int s) { return RoundedShift(0, x, s); }

constexpr ThreeTenfoldsTables BuildThreeTenfoldsTables() {
  ThreeTenfoldsTables tables{};
  for (int i = 0; i < 3; ++i) tables.thresholds[i] = ChainExponentThreshold<TenfoldOf>(i + 1);
  tables.lastThreshold[0] = tables.thresholds[2];
  std::sort(tables.thresholds.begin(), tables.thresholds.end());
  for (int region = 0; region <= 3; ++region) {
    // The drops of the region, read off the exponents of one of its significands.
    const std::uint64_t start = region == 0 ? 0x8000000000000000 : tables.thresholds[region - 1];
    NormalExtended u{start, 1000};
    int drops[3];
    for (int& s : drops) {
      const NormalExtended next = TenfoldOf(u);
      s = next.exponent - u.exponent - 1;
      u = next;
    }
    const int total = drops[0] + drops[1] + drops[2];
    if (total > 7) throw "more than 7 bits dropped";
    if (region == 0) tables.leastDrop = total;
    if (total != tables.leastDrop + (start >= tables.lastThreshold[0] ? 1 : 0))
      throw "S does not follow the last exponent";
    for (unsigned rest = 0; rest < 256; ++rest) {
      std::uint64_t x = rest;
      for (const int s : drops) x = RoundedSmallShift(5 * x, s);
      if (x > 0xFFFF) throw "x_3 does not fit 16 bits";
      tables.lastLows[rest] |= x << (16 * region);
    }
  }
  return tables;
}

inline constexpr ThreeTenfoldsTables ThreeTenfoldsTable = BuildThreeTenfoldsTables();

constexpr NormalExtended ThreeTenfoldsOf(const NormalExtended& u) {
  const std::uint64_t m = u.significand;
  const unsigned region = RegionOf(m, ThreeTenfoldsTable.thresholds);
  const std::uint64_t lows = ThreeTenfoldsTable.lastLows[m & 255];
  const int drop = ThreeTenfoldsTable.leastDrop +
                   static_cast<int>(RegionOf(m, ThreeTenfoldsTable.lastThreshold));
  const std::uint64_t high = (m >> 8) * 125;
  return {(high << (8 - drop)) + ((lows >> (16 * region)) & 0xFFFF), u.exponent + 3 + drop};
}
