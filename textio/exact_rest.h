// The fraction that Str_Real multiplies out digit by digit, in exact integer arithmetic.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "textio/normal_extended.h"
#include "textio/tenfold_chain.h"

// The rest is held exactly as M / 2^q (M below 2^64), so that the digit loop runs on
// integers instead of a chain of x87 operations, with the same results: frac(v) clears the
// integer bits, and v × 10 keeps the 64 leading bits of the product, rounded to nearest with
// ties to even, as the extended multiplication does with its 64-bit significand. Valid for a
// rest from 0 to below 16 (Str_Real's rest starts below 2 and never passes 10), which keeps q
// above 59 (or 0 for a rest of 0).
class ExactRest {
 public:
  // v: zero or a positive normal value below 16.
  explicit ExactRest(const NormalExtended& v)
      : m_(v.significand), q_(v.significand == 0 ? 0 : FractionBits(v)) {}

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
    const int shift =
        static_cast<int>(std::bit_width(high));  // the bits beyond 64 significant ones: 0 to 4
    const std::uint64_t kept = (low >> shift) | ((high << 1) << (63 - shift));
    const std::uint64_t lost = low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = (std::uint64_t{1} << shift) >> 1;
    // Rounding up never carries out of the 64 bits: that needs 10m to lie less than
    // 2^(shift-1) below 2^(64+shift), where no multiple of 10 lies for a shift of 1, 2 or 3,
    // and a shift of 4 puts 10m below 10 × 2^64, far from 2^68.
    m_ = kept + static_cast<std::uint64_t>(shift != 0 &&
                                           (lost > half || (lost == half && (kept & 1) != 0)));
    q_ -= shift;
  }

  // `count` times "DropIntegerPartAboveOne, TimesTen, IntegerPart", the integer parts into
  // digits[0..count).
  //
  // A rest F / 2^q (after the drop) has Q = q - (trailing zero bits of F) bits below the point
  // that matter. Times 10 it has Q - 1 of them (5 is odd, and the 2 adds a zero) and at most 4
  // above the point, so once Q is 60 or less every product that follows is exact, 1 never
  // comes back (2^q is no multiple of 5), and the j-th rest is X_j = F × 10^j mod 2^q (X_0 = F:
  // a v of exactly 1 is not dropped), whose digit is 10 X_j >> q. Those need no rest before
  // them, so they are computed side by side. Until then the steps go one by one, or three at
  // once below 2^-10, where the digits are 0.
  void MultiplyOut(int count, std::uint8_t* digits) {
    for (int done = 0; done < count;) {
      if (q_ >= 74 && count - done >= 3) {
        const NormalExtended v = ThreeTenfoldsOf({m_, ExponentOfOne + 63 - q_});
        m_ = v.significand;
        q_ = FractionBits(v);
        for (int i = 0; i < 3; ++i) digits[done++] = 0;
        continue;
      }
      DropIntegerPartAboveOne();
      if (m_ == 0 || q_ - std::countr_zero(m_) <= 60) {
        MultiplyOutExactly(count - done, digits + done);
        return;
      }
      TimesTen();
      digits[done++] = static_cast<std::uint8_t>(IntegerPart());
    }
  }

 private:
  // The exact steps of MultiplyOut, for a rest after its drop with at most 60 bits below the
  // point that matter: held with q at most 60, every 10 X_j lies below 2^64.
  void MultiplyOutExactly(int count, std::uint8_t* digits) {
    const int q = q_ < 60 ? q_ : 60;
    const std::uint64_t rest = m_ >> (q_ - q);  // only zero bits go
    const std::uint64_t fractionMask = (std::uint64_t{1} << q) - 1;
    std::uint64_t x = rest;
    for (int j = 0; j < count; ++j) {
      if (j > 0) x = (rest * PowersOfTenModulo[j]) & fractionMask;
      digits[j] = static_cast<std::uint8_t>((x * 10) >> q);
    }
    m_ = x * 10;
    q_ = q;
  }

  // 10^j modulo 2^64 for every step a conversion may take.
  static constexpr auto PowersOfTenModulo = [] {
    std::array<std::uint64_t, 24> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
      power = p;
      p *= 10;
    }
    return powers;
  }();

  std::uint64_t m_ = 0;
  int q_ = 0;
};
