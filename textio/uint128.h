// The unsigned 128-bit integer that the exact models of extended operations compute in: the
// compiler's own where it has one (64-bit processors), otherwise two 64-bit halves.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

// Unsigned 128-bit arithmetic in two halves, modulo 2^128 as the compiler's type computes it.
// Shifts take counts from 0 to 127; division takes a divisor that fits 64 bits.
class PortableUint128 {
 public:
  PortableUint128() = default;
  template <std::integral Integer>
  constexpr PortableUint128(Integer n) : high_(0), low_(static_cast<std::uint64_t>(n)) {}
  static constexpr PortableUint128 FromHalves(std::uint64_t high, std::uint64_t low) {
    PortableUint128 x;
    x.high_ = high;
    x.low_ = low;
    return x;
  }
  template <std::integral Integer>
  constexpr explicit operator Integer() const {
    return static_cast<Integer>(low_);
  }

  friend constexpr PortableUint128 operator|(PortableUint128 a, PortableUint128 b) {
    return FromHalves(a.high_ | b.high_, a.low_ | b.low_);
  }
  friend constexpr PortableUint128 operator&(PortableUint128 a, PortableUint128 b) {
    return FromHalves(a.high_ & b.high_, a.low_ & b.low_);
  }
  friend constexpr PortableUint128 operator+(PortableUint128 a, PortableUint128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return FromHalves(a.high_ + b.high_ + static_cast<std::uint64_t>(low < a.low_), low);
  }
  friend constexpr PortableUint128 operator-(PortableUint128 a, PortableUint128 b) {
    return FromHalves(a.high_ - b.high_ - static_cast<std::uint64_t>(a.low_ < b.low_),
                      a.low_ - b.low_);
  }
  // The whole product of the low halves and the low 128 bits of the rest.
  friend constexpr PortableUint128 operator*(PortableUint128 a, PortableUint128 b) {
    const std::uint64_t a0 = a.low_ & 0xFFFFFFFF, a1 = a.low_ >> 32;
    const std::uint64_t b0 = b.low_ & 0xFFFFFFFF, b1 = b.low_ >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    const std::uint64_t low = (middle << 32) | (p00 & 0xFFFFFFFF);
    const std::uint64_t high =
        p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32) + a.high_ * b.low_ + a.low_ * b.high_;
    return FromHalves(high, low);
  }
  friend constexpr PortableUint128 operator<<(PortableUint128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return FromHalves(a.low_ << (n - 64), 0);
    return FromHalves(a.high_ << n | a.low_ >> (64 - n), a.low_ << n);
  }
  friend constexpr PortableUint128 operator>>(PortableUint128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return FromHalves(0, a.high_ >> (n - 64));
    return FromHalves(a.high_ >> n, a.low_ >> n | a.high_ << (64 - n));
  }
  friend constexpr PortableUint128 operator/(PortableUint128 a, std::uint64_t divisor);
  friend constexpr PortableUint128 operator%(PortableUint128 a, std::uint64_t divisor);
  friend constexpr bool operator==(PortableUint128 a, PortableUint128 b) = default;
  friend constexpr bool operator<(PortableUint128 a, PortableUint128 b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }
  friend constexpr bool operator>(PortableUint128 a, PortableUint128 b) { return b < a; }
  friend constexpr bool operator<=(PortableUint128 a, PortableUint128 b) { return !(b < a); }
  friend constexpr bool operator>=(PortableUint128 a, PortableUint128 b) { return !(a < b); }

  constexpr PortableUint128& operator<<=(int n) { return *this = *this << n; }
  constexpr PortableUint128& operator>>=(int n) { return *this = *this >> n; }
  constexpr PortableUint128& operator-=(PortableUint128 b) { return *this = *this - b; }
  constexpr PortableUint128& operator|=(PortableUint128 b) { return *this = *this | b; }

 private:
  std::uint64_t high_;
  std::uint64_t low_;
};

namespace uint128_detail {

struct Division {
  PortableUint128 quotient;
  std::uint64_t remainder;
};

}  // namespace uint128_detail

// The quotient of (high × 2^64 + low) by a divisor above high, and the remainder: long
// division in 32-bit digits of the divisor shifted up to its top bit (Knuth's algorithm D),
// each quotient digit estimated from the top two digits and corrected at most twice.
constexpr std::uint64_t DivideTwoWords(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                       std::uint64_t& remainder) {
  constexpr std::uint64_t Base = std::uint64_t{1} << 32;
  const int shift = std::countl_zero(divisor);
  const std::uint64_t v = divisor << shift;
  const std::uint64_t v1 = v >> 32, v0 = v & 0xFFFFFFFF;
  const std::uint64_t u32 = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
  const std::uint64_t u10 = low << shift;
  const std::uint64_t u1 = u10 >> 32, u0 = u10 & 0xFFFFFFFF;
  const auto digit = [&](std::uint64_t top, std::uint64_t next) {
    std::uint64_t q = top / v1;
    std::uint64_t rest = top - q * v1;
    while (q >= Base || q * v0 > ((rest << 32) | next)) {
      --q;
      rest += v1;
      if (rest >= Base) break;
    }
    return q;
  };
  const std::uint64_t q1 = digit(u32, u1);
  const std::uint64_t u21 = ((u32 << 32) | u1) - q1 * v;
  const std::uint64_t q0 = digit(u21, u0);
  remainder = (((u21 << 32) | u0) - q0 * v) >> shift;
  return (q1 << 32) | q0;
}

// The quotient's high word first, then the rest below the divisor.
constexpr uint128_detail::Division DivideWithRemainder(PortableUint128 a, std::uint64_t divisor) {
  const auto high = static_cast<std::uint64_t>(a >> 64);
  const auto low = static_cast<std::uint64_t>(a);
  std::uint64_t remainder = 0;
  const std::uint64_t quotientHigh = DivideTwoWords(0, high, divisor, remainder);
  const std::uint64_t quotientLow = DivideTwoWords(remainder, low, divisor, remainder);
  return {PortableUint128::FromHalves(quotientHigh, quotientLow), remainder};
}

constexpr PortableUint128 operator/(PortableUint128 a, std::uint64_t divisor) {
  return DivideWithRemainder(a, divisor).quotient;
}

constexpr PortableUint128 operator%(PortableUint128 a, std::uint64_t divisor) {
  return DivideWithRemainder(a, divisor).remainder;
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Uint128;
#else
using Uint128 = PortableUint128;
#endif
