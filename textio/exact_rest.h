// The fraction that Str_Real multiplies out digit by digit, in exact integer arithmetic.
#pragma once

#include <bit>
#include <cstdint>

#include "textio/extended.h"

// The rest is held exactly as M / 2^q (M below 2^64, not always normalised), so that the
// digit loop runs on integers instead of a chain of x87 operations, with the same results:
// frac(v) clears the integer bits, and v × 10 keeps the 64 leading bits of the product,
// rounded to nearest with ties to even, as the extended multiplication does with its
// 64-bit significand. Valid for a rest from 0 to below 16 (Str_Real's rest starts below 1
// and never passes 10), which keeps q above 59. A NaN (only an invalid operand leads
// there) is taken as 0: its digits are "0" either way, since trunc(NaN) is the integer
// indefinite, whose low byte is 0. No step branches on the digits.
class ExactRest {
 public:
  explicit ExactRest(Extended v) {
    const ExtendedBits bits = BitsOf(v);
    const int exponent = bits.SignExponent & 0x7FFF;
    if (exponent == 0x7FFF) return;
    m_ = bits.Significand;
    q_ = 16383 + 63 - (exponent == 0 ? 1 : exponent);  // denormals share the least exponent
  }

  // trunc(v).
  std::uint64_t IntegerPart() const { return q_ >= 64 ? 0 : m_ >> q_; }

  // If v > 1, v := frac(v).
  void DropIntegerPartAboveOne() {
    if (q_ >= 64) return;
    const std::uint64_t one = std::uint64_t{1} << q_;
    m_ = m_ > one ? m_ & (one - 1) : m_;
  }

  // v := v × 10, rounded to 64 significant bits.
  void TimesTen() {
    // m × 10 = m × 8 + m × 2, as the 128-bit pair high:low.
    const std::uint64_t low8 = m_ << 3;
    const std::uint64_t low = low8 + (m_ << 1);
    const std::uint64_t high = (m_ >> 61) + (m_ >> 63) + (low < low8 ? 1 : 0);
    const int shift = static_cast<int>(std::bit_width(high));  // the bits beyond 64 significant ones: 0 to 4
    const std::uint64_t kept = (low >> shift) | ((high << 1) << (63 - shift));
    const std::uint64_t lost = low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = (std::uint64_t{1} << shift) >> 1;
    // Rounding up never carries out of the 64 bits: that needs 10m to lie less than
    // 2^(shift-1) below 2^(64+shift), where no multiple of 10 lies for a shift of 1, 2 or 3,
    // and a shift of 4 puts 10m below 10 × 2^64, far from 2^68.
    m_ = kept + static_cast<std::uint64_t>(shift != 0 && (lost > half || (lost == half && (kept & 1) != 0)));
    q_ -= shift;
  }

 private:
  std::uint64_t m_ = 0;
  int q_ = 0;
};
