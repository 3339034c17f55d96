// A positive extended value held as integers, and the few extended operations Str_Real needs on
// such values, computed exactly as the x87 computes them (64-bit significand, to nearest, ties
// to even), so that a conversion can run without moving values between the x87 and the
// integer registers (every such move waits some 20 cycles for the store in between).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "textio/extended.h"
#include "textio/uint128.h"

// significand × 2^(exponent - 16383 - 63): a normal value (the top bit of the significand set,
// the biased exponent from 1 to 32766) or zero ({0, 0}).
struct NormalExtended {
  std::uint64_t significand;
  int exponent;
};

inline constexpr NormalExtended ZeroExtended{0, 0};
inline constexpr int ExponentOfOne = 16383;

constexpr bool IsPositiveNormal(const ExtendedBits& bits) {
  const int exponent = bits.SignExponent;  // a set sign bit puts it above 32766
  return (bits.Significand >> 63) != 0 && exponent >= 1 && exponent <= 0x7FFE;
}

constexpr bool IsZero(const ExtendedBits& bits) {
  return bits.Significand == 0 && (bits.SignExponent & 0x7FFF) == 0;
}

// The bits of a positive normal value or of zero.
constexpr NormalExtended NormalOf(const ExtendedBits& bits) {
  return {bits.Significand, bits.SignExponent};
}

constexpr Extended ExtendedOf(const NormalExtended& u) {
  return ExtendedFromBits(u.significand, static_cast<std::uint16_t>(u.exponent));
}

// Zero lies below every normal value; normal values order by exponent, then significand.
constexpr bool operator<(const NormalExtended& a, const NormalExtended& b) {
  return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

constexpr bool operator>(const NormalExtended& a, const NormalExtended& b) { return b < a; }

// 16383 + 63 - exponent: the number of significand bits below the point.
constexpr int FractionBits(const NormalExtended& u) { return ExponentOfOne + 63 - u.exponent; }

// trunc(u) for u below 2^64; 0 below 1.
constexpr std::uint64_t WholePart(const NormalExtended& u) {
  const int shift = FractionBits(u);
  return shift >= 64 ? 0 : u.significand >> shift;
}

// The number of ascending thresholds that a significand reaches. Significand and thresholds
// lie in [2^63, 2^64), so m >= t is the sign of t - 1 - m: written so, without a comparison,
// the compiler cannot turn the count into branches, which would be mispredicted at random.
template <std::size_t N>
constexpr unsigned RegionOf(std::uint64_t m, const std::array<std::uint64_t, N>& thresholds) {
  unsigned region = 0;
  for (const std::uint64_t t : thresholds) region += static_cast<unsigned>((t - 1 - m) >> 63);
  return region;
}

// significand × 2^(exponent - 16383 - 63) for any significand, normalised (exact).
constexpr NormalExtended Normalised(std::uint64_t significand, int exponent) {
  if (significand == 0) return ZeroExtended;
  const int shift = std::countl_zero(significand);
  return {significand << shift, exponent - shift};
}

// frac(u) = u - int(u), exact: the bits below the point.
constexpr NormalExtended FractionOf(const NormalExtended& u) {
  const int bits = FractionBits(u);
  if (bits >= 64) return u;
  if (bits <= 0) return ZeroExtended;
  return Normalised(u.significand & ((std::uint64_t{1} << bits) - 1), u.exponent);
}

// a + b, rounded, for a and b zero or positive normal and a normal sum.
// With a the larger, b's significand goes d = exponent difference places below a's in a 128-bit
// window. From d = 65 on, b lies below half of a's last place and the sum rounds to a. Up to
// d = 64 the window holds the exact sum; when that passes 2^128 (which needs a d below 64, so
// that its lowest bit is 0) it holds the sum halved, again exactly. Its upper 64 bits are kept,
// and the lower 64 round them to nearest, ties to even.
constexpr NormalExtended SumOf(NormalExtended a, NormalExtended b) {
  if (a < b) std::swap(a, b);
  if (b.significand == 0) return a;
  const int d = a.exponent - b.exponent;
  if (d >= 65) return a;
  const Uint128 top = static_cast<Uint128>(a.significand) << 64;
  Uint128 sum = top + ((static_cast<Uint128>(b.significand) << 64) >> d);
  int exponent = a.exponent;
  if (sum < top) {
    sum = (sum >> 1) | (static_cast<Uint128>(1) << 127);
    ++exponent;
  }
  std::uint64_t kept = static_cast<std::uint64_t>(sum >> 64);
  const auto rest = static_cast<std::uint64_t>(sum);
  constexpr std::uint64_t Half = std::uint64_t{1} << 63;
  if (rest > Half || (rest == Half && (kept & 1) != 0)) {
    if (++kept == 0) {
      kept = Half;
      ++exponent;
    }
  }
  return {kept, exponent};
}

// For a chain of `steps` rounded steps (tenths or tenfolds) from a significand at a fixed
// exponent: the least significand whose result has the higher of the two exponents the
// results take. Found by bisection over the step's own model, when the tables are built.
template <NormalExtended (*Step)(const NormalExtended&)>
constexpr std::uint64_t ChainExponentThreshold(int steps) {
  const auto chain = [steps](std::uint64_t significand) {
    NormalExtended u{significand, 1000};
    for (int i = 0; i < steps; ++i) u = Step(u);
    return u.exponent;
  };
  const int low = chain(0x8000000000000000);
  if (chain(0xFFFFFFFFFFFFFFFF) != low + 1) throw "the exponent does not step up";
  std::uint64_t below = 0x8000000000000000;
  std::uint64_t above = 0xFFFFFFFFFFFFFFFF;
  while (above - below > 1) {
    const std::uint64_t middle = below + (above - below) / 2;
    (chain(middle) == low ? below : above) = middle;
  }
  return above;
}
