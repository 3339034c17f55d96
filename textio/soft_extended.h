// Extended in integer arithmetic: the x87's double-extended format and its operations under
// the run-time's control word (64-bit significand, to nearest with ties to even, underflow
// masked), bit for bit, with the x87's answers for invalid operands and NaNs.
//
// An operation that raises an exception sets its flag in the status word; when the control
// word leaves it unmasked, the trap is taken at once, from the code that called the
// operation (the operators are inlined into it): the trap handler gets the frame of
// NoteSoftExceptions, whose return address lies in that code. Only the three exceptions
// that the run-time unmasks are kept: invalid operation, zero divide and overflow.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "textio/extended_format.h"
#include "textio/uint128.h"

// Sets the flags in the status word and takes the trap for those the control word unmasks.
void NoteSoftExceptions(std::uint16_t exceptions);

class SoftExtended {
 public:
  SoftExtended() = default;

  template <std::integral Integer>
  constexpr SoftExtended(Integer n) : SoftExtended(FromInteger(n)) {}

  [[gnu::always_inline]] constexpr SoftExtended(double d)
      : SoftExtended(Checked(FromDouble(std::bit_cast<std::uint64_t>(d)))) {}

  // From long double, the x87 format, binary128 or a double (the test programs' literals);
  // rounded from binary128, exact from the others, and rounded to a double where long double
  // is one.
  constexpr SoftExtended(long double x) : SoftExtended(FromLongDouble(x)) {}

  // A value held in a volatile (to keep the compiler from folding it) is read whole.
  template <typename Same>
    requires std::same_as<Same, SoftExtended>
  constexpr SoftExtended(const volatile Same& other)
      : significand_(other.significand_), signExponent_(other.signExponent_) {}
  // A store into a volatile gives back nothing, so that no statement reads the volatile
  // object again after storing it.
  template <typename Same>
    requires std::same_as<Same, SoftExtended>
  void operator=(const Same& other) volatile {  // NOLINT(misc-unconventional-assign-operator)
    significand_ = other.significand_;
    signExponent_ = other.signExponent_;
  }

  static constexpr SoftExtended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
    SoftExtended x;
    x.significand_ = significand;
    x.signExponent_ = signExponent;
    return x;
  }
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr std::uint16_t SignExponent() const { return signExponent_; }

  // The store into a double: rounded once, to nearest, into the double's range and its
  // denormals; overflow gives an infinity.
  [[gnu::always_inline]] constexpr explicit operator double() const {
    return std::bit_cast<double>(Checked(ToDouble(*this)));
  }

  // Truncated toward zero; out of range or not a number: the integer indefinite and invalid.
  [[gnu::always_inline]] constexpr explicit operator std::int64_t() const {
    return Checked(ToInteger(*this));
  }

  constexpr explicit operator long double() const { return ToLongDouble(*this); }

  [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Checked(Add(a, b, false));
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Checked(Add(a, b, true));
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return Checked(Multiply(a, b));
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return Checked(Divide(a, b));
  }
  // Only the sign changes, whatever the operand, and nothing is raised.
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return FromBits(a.significand_, a.signExponent_ ^ 0x8000);
  }

  // ==, != compare quietly (invalid only for a signaling NaN or an invalid operand);
  // <, <=, >, >= signal invalid for any NaN too. Unordered: all false but !=.
  [[gnu::always_inline]] friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    return Checked(Compare(a, b, false)) == Order::Equal;
  }
  [[gnu::always_inline]] friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    return Checked(Compare(a, b, true)) == Order::Less;
  }
  [[gnu::always_inline]] friend constexpr bool operator>(SoftExtended a, SoftExtended b) {
    return Checked(Compare(a, b, true)) == Order::Greater;
  }
  [[gnu::always_inline]] friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    const Order order = Checked(Compare(a, b, true));
    return order == Order::Less || order == Order::Equal;
  }
  [[gnu::always_inline]] friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
    const Order order = Checked(Compare(a, b, true));
    return order == Order::Greater || order == Order::Equal;
  }

  // The operations with the exceptions they raise, nothing noted: for the cross-check and
  // for the operators above.
  template <typename T>
  struct Raising {
    T value;
    std::uint16_t exceptions;
  };
  enum class Order { Less, Equal, Greater, Unordered };

  // The result, the exceptions noted.
  template <typename T>
  [[gnu::always_inline]] static constexpr T Checked(const Raising<T>& r) {
    if (r.exceptions != 0) NoteSoftExceptions(r.exceptions);
    return r.value;
  }

  static constexpr Raising<SoftExtended> Add(SoftExtended a, SoftExtended b, bool subtract);
  static constexpr Raising<SoftExtended> Multiply(SoftExtended a, SoftExtended b);
  static constexpr Raising<SoftExtended> Divide(SoftExtended a, SoftExtended b);
  static constexpr Raising<SoftExtended> Root(SoftExtended a);
  static constexpr Raising<Order> Compare(SoftExtended a, SoftExtended b, bool signaling);
  static constexpr Raising<SoftExtended> FromDouble(std::uint64_t bits);
  static constexpr Raising<std::uint64_t> ToDouble(SoftExtended a);
  static constexpr Raising<std::int64_t> ToInteger(SoftExtended a);

 private:
  static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
  static constexpr int MaxExponent = 0x7FFF;
  // significand × 2^(exponent - Bias - 63)
  static constexpr int Bias = 16383;

  // A finite non-zero value as significand × 2^(exponent - Bias - 63) with the integer bit
  // set; a denormal's exponent may lie below 1.
  struct Finite {
    std::uint64_t significand;
    int exponent;
  };

  constexpr bool Negative() const { return (signExponent_ & 0x8000) != 0; }
  constexpr ExtendedClass Class() const { return ClassOf(significand_, signExponent_); }
  static constexpr std::uint16_t SignOf(bool negative) { return negative ? 0x8000 : 0; }

  static constexpr SoftExtended Zero(bool negative) { return FromBits(0, SignOf(negative)); }
  static constexpr SoftExtended Infinity(bool negative) {
    return FromBits(IntegerBit, SignOf(negative) | MaxExponent);
  }
  // The real indefinite: the quiet NaN that an invalid operation gives.
  static constexpr SoftExtended Indefinite() { return FromBits(IntegerBit | QuietBit, 0xFFFF); }
  static constexpr Raising<SoftExtended> Invalid() { return {Indefinite(), ExtendedInvalid}; }

  // A denormal or pseudo-denormal takes the exponent 1 and is normalised.
  constexpr Finite Unpacked() const {
    const int exponent = signExponent_ & MaxExponent;
    if (exponent != 0) return {significand_, exponent};
    const int shift = std::countl_zero(significand_);
    return {significand_ << shift, 1 - shift};
  }

  template <std::integral Integer>
  static constexpr SoftExtended FromInteger(Integer n) {
    bool negative = false;
    if constexpr (std::is_signed_v<Integer>) negative = n < 0;
    const auto wide = static_cast<std::uint64_t>(n);
    const std::uint64_t magnitude = negative ? 0 - wide : wide;
    if (magnitude == 0) return Zero(false);
    const int shift = std::countl_zero(magnitude);
    return FromBits(magnitude << shift,
                    static_cast<std::uint16_t>(SignOf(negative) | (Bias + 63 - shift)));
  }

  // A long double in the x87 format: its ten bytes, then padding (packed, as ExtendedStorage).
  struct [[gnu::packed]] LongDoubleStorage {
    std::uint64_t significand;
    std::uint16_t signExponent;
    unsigned char padding[sizeof(long double) > 10 ? sizeof(long double) - 10 : 1];
  };
  // Templates, so that only the branch of this processor's long double is compiled.
  template <std::same_as<long double> LongDouble>
  static constexpr SoftExtended FromLongDouble(LongDouble x);
  template <typename LongDouble = long double>
  static constexpr LongDouble ToLongDouble(SoftExtended a);

  // (high + low / 2^64) × 2^(exponent - Bias - 63), high with its top bit set, rounded to
  // 64 bits, to nearest with ties to even; below the normal range the value is first shifted
  // to the denormals' fixed point, then rounded once. `low` may stand for a longer exact rest
  // by its top bit and by a lowest bit set for any non-zero bits below.
  static constexpr Raising<SoftExtended> Rounded(bool negative, int exponent, std::uint64_t high,
                                                 std::uint64_t low);

  static constexpr Raising<SoftExtended> NaNResult(SoftExtended a, SoftExtended b);
  static constexpr Raising<SoftExtended> Quieted(SoftExtended a);
  static constexpr bool IsNaNOrInvalid(ExtendedClass c);
  static constexpr bool IsUnsupported(ExtendedClass c);

  std::uint64_t significand_;
  std::uint16_t signExponent_;
};

// Ten bytes of parts, padded to the alignment of the 64-bit significand (16 or 12 bytes).
static_assert(std::is_trivially_copyable_v<SoftExtended> &&
              sizeof(SoftExtended) == (10 + alignof(std::uint64_t) - 1) / alignof(std::uint64_t) *
                                          alignof(std::uint64_t));
static_assert(std::numeric_limits<long double>::digits == 64 ||
                  std::numeric_limits<long double>::digits == 113 ||
                  std::numeric_limits<long double>::digits == 53,
              "long double must be the x87 format, binary128 or a double");

constexpr bool SoftExtended::IsUnsupported(ExtendedClass c) {
  return c == ExtendedClass::Unnormal || c == ExtendedClass::PseudoInfinity ||
         c == ExtendedClass::PseudoNaN;
}

constexpr bool SoftExtended::IsNaNOrInvalid(ExtendedClass c) {
  return IsUnsupported(c) || c == ExtendedClass::QuietNaN || c == ExtendedClass::SignalingNaN;
}

constexpr auto SoftExtended::Quieted(SoftExtended a) -> Raising<SoftExtended> {
  const bool signaling = a.Class() == ExtendedClass::SignalingNaN;
  return {FromBits(a.significand_ | QuietBit, a.signExponent_),
          static_cast<std::uint16_t>(signaling ? ExtendedInvalid : 0)};
}

// Two operands of which one at least is a NaN or invalid: an invalid operand gives the
// indefinite; of two NaNs the one with the larger significand (so a quiet one before a
// signaling one), of equal ones the positive; a signaling NaN raises invalid and comes out
// quiet.
constexpr auto SoftExtended::NaNResult(SoftExtended a, SoftExtended b) -> Raising<SoftExtended> {
  const ExtendedClass ca = a.Class();
  const ExtendedClass cb = b.Class();
  if (IsUnsupported(ca) || IsUnsupported(cb)) return Invalid();
  const bool aNaN = ca == ExtendedClass::QuietNaN || ca == ExtendedClass::SignalingNaN;
  const bool bNaN = cb == ExtendedClass::QuietNaN || cb == ExtendedClass::SignalingNaN;
  const std::uint16_t signaling =
      (ca == ExtendedClass::SignalingNaN || cb == ExtendedClass::SignalingNaN) ? ExtendedInvalid
                                                                               : 0;
  SoftExtended chosen = aNaN ? a : b;
  if (aNaN && bNaN &&
      (b.significand_ > a.significand_ || (b.significand_ == a.significand_ && !b.Negative()))) {
    chosen = b;
  }
  return {FromBits(chosen.significand_ | QuietBit, chosen.signExponent_), signaling};
}

constexpr auto SoftExtended::Rounded(bool negative, int exponent, std::uint64_t high,
                                     std::uint64_t low) -> Raising<SoftExtended> {
  if (exponent < 1) {
    const int shift = 1 - exponent;
    Uint128 x = (static_cast<Uint128>(high) << 64) | low;
    if (shift >= 128) {
      x = 1;
    } else {
      const bool lost = (x & ((static_cast<Uint128>(1) << shift) - 1)) != 0;
      x = (x >> shift) | static_cast<Uint128>(lost);
    }
    high = static_cast<std::uint64_t>(x >> 64);
    low = static_cast<std::uint64_t>(x);
    exponent = 0;
  }
  if (low > IntegerBit || (low == IntegerBit && (high & 1) != 0)) {
    if (++high == 0) {
      high = IntegerBit;
      ++exponent;
    }
  }
  // A denormal that rounds up to the smallest normal takes the exponent 1.
  if (exponent == 0 && (high & IntegerBit) != 0) exponent = 1;
  if (exponent >= MaxExponent) return {Infinity(negative), ExtendedOverflow};
  return {FromBits(high, static_cast<std::uint16_t>(SignOf(negative) | exponent)), 0};
}

constexpr auto SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract)
    -> Raising<SoftExtended> {
  const ExtendedClass ca = a.Class();
  const ExtendedClass cb = b.Class();
  if (IsNaNOrInvalid(ca) || IsNaNOrInvalid(cb)) return NaNResult(a, b);  // a NaN keeps its sign
  if (subtract) b = -b;
  const bool na = a.Negative();
  const bool nb = b.Negative();
  if (ca == ExtendedClass::Infinity || cb == ExtendedClass::Infinity) {
    if (ca == ExtendedClass::Infinity && cb == ExtendedClass::Infinity && na != nb)
      return Invalid();
    return {Infinity(ca == ExtendedClass::Infinity ? na : nb), 0};
  }
  if (ca == ExtendedClass::Zero && cb == ExtendedClass::Zero) return {Zero(na && nb), 0};
  if (ca == ExtendedClass::Zero) std::swap(a, b);
  if (b.Class() == ExtendedClass::Zero) {
    const Finite u = a.Unpacked();
    return Rounded(a.Negative(), u.exponent, u.significand, 0);
  }

  Finite u = a.Unpacked();
  Finite v = b.Unpacked();
  bool negative = a.Negative();
  if (u.exponent < v.exponent || (u.exponent == v.exponent && u.significand < v.significand)) {
    std::swap(u, v);
    negative = b.Negative();
  }
  const int d = u.exponent - v.exponent;
  const Uint128 top = static_cast<Uint128>(u.significand) << 64;
  Uint128 other = static_cast<Uint128>(v.significand) << 64;
  if (d >= 128) {
    other = 1;
  } else if (d > 0) {
    const bool lost = (other & ((static_cast<Uint128>(1) << d) - 1)) != 0;
    other = (other >> d) | static_cast<Uint128>(lost);
  }
  int exponent = u.exponent;
  Uint128 sum;
  if (na == nb) {
    sum = top + other;
    if (sum < top) {
      sum = (sum >> 1) | (sum & 1) | (static_cast<Uint128>(1) << 127);
      ++exponent;
    }
  } else {
    sum = top - other;
    if (sum == 0) return {Zero(false), 0};
    const auto high = static_cast<std::uint64_t>(sum >> 64);
    const int shift =
        high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
    sum <<= shift;
    exponent -= shift;
  }
  return Rounded(negative, exponent, static_cast<std::uint64_t>(sum >> 64),
                 static_cast<std::uint64_t>(sum));
}

constexpr auto SoftExtended::Multiply(SoftExtended a, SoftExtended b) -> Raising<SoftExtended> {
  const ExtendedClass ca = a.Class();
  const ExtendedClass cb = b.Class();
  if (IsNaNOrInvalid(ca) || IsNaNOrInvalid(cb)) return NaNResult(a, b);
  const bool negative = a.Negative() != b.Negative();
  if (ca == ExtendedClass::Infinity || cb == ExtendedClass::Infinity) {
    if (ca == ExtendedClass::Zero || cb == ExtendedClass::Zero) return Invalid();
    return {Infinity(negative), 0};
  }
  if (ca == ExtendedClass::Zero || cb == ExtendedClass::Zero) return {Zero(negative), 0};
  const Finite u = a.Unpacked();
  const Finite v = b.Unpacked();
  Uint128 product = static_cast<Uint128>(u.significand) * v.significand;
  int exponent = u.exponent + v.exponent - Bias + 1;
  if ((product >> 127) == 0) {
    product <<= 1;
    --exponent;
  }
  return Rounded(negative, exponent, static_cast<std::uint64_t>(product >> 64),
                 static_cast<std::uint64_t>(product));
}

namespace soft_extended_detail {

// (high × 2^64) / divisor and its remainder, for high below divisor.
constexpr std::uint64_t DivideShifted(std::uint64_t high, std::uint64_t divisor,
                                      std::uint64_t& remainder) {
#if defined(__x86_64__)
  if (!std::is_constant_evaluated()) {
    std::uint64_t quotient;
    asm("divq %4"
        : "=a"(quotient), "=d"(remainder)
        : "a"(std::uint64_t{0}), "d"(high), "rm"(divisor));
    return quotient;
  }
#endif
  const Uint128 dividend = static_cast<Uint128>(high) << 64;
  remainder = static_cast<std::uint64_t>(dividend % divisor);
  return static_cast<std::uint64_t>(dividend / divisor);
}

}  // namespace soft_extended_detail

constexpr auto SoftExtended::Divide(SoftExtended a, SoftExtended b) -> Raising<SoftExtended> {
  const ExtendedClass ca = a.Class();
  const ExtendedClass cb = b.Class();
  if (IsNaNOrInvalid(ca) || IsNaNOrInvalid(cb)) return NaNResult(a, b);
  const bool negative = a.Negative() != b.Negative();
  if (ca == ExtendedClass::Infinity) {
    if (cb == ExtendedClass::Infinity) return Invalid();
    return {Infinity(negative), 0};
  }
  if (cb == ExtendedClass::Infinity) return {Zero(negative), 0};
  if (cb == ExtendedClass::Zero) {
    if (ca == ExtendedClass::Zero) return Invalid();
    return {Infinity(negative), ExtendedZeroDivide};
  }
  if (ca == ExtendedClass::Zero) return {Zero(negative), 0};
  const Finite u = a.Unpacked();
  const Finite v = b.Unpacked();
  // q = floor(u × 2^64 / v) lies in (2^63, 2^65): 65 bits when u >= v, else 64.
  const bool wide = u.significand >= v.significand;
  std::uint64_t remainder = 0;
  const std::uint64_t q = soft_extended_detail::DivideShifted(
      wide ? u.significand - v.significand : u.significand, v.significand, remainder);
  if (wide) {
    const std::uint64_t low = ((q & 1) << 63) | static_cast<std::uint64_t>(remainder != 0);
    return Rounded(negative, u.exponent - v.exponent + Bias, (q >> 1) | IntegerBit, low);
  }
  // The rest remainder / v against one half, kept exact enough for any rounding point.
  const Uint128 twice = static_cast<Uint128>(remainder) << 1;
  std::uint64_t low = remainder == 0 ? 0 : 1;
  if (twice >= v.significand) low |= IntegerBit;
  if (twice == v.significand) low = IntegerBit;
  return Rounded(negative, u.exponent - v.exponent + Bias - 1, q, low);
}

constexpr auto SoftExtended::Root(SoftExtended a) -> Raising<SoftExtended> {
  const ExtendedClass ca = a.Class();
  if (IsUnsupported(ca)) return Invalid();
  if (ca == ExtendedClass::QuietNaN || ca == ExtendedClass::SignalingNaN) return Quieted(a);
  if (ca == ExtendedClass::Zero) return {a, 0};
  if (a.Negative()) return Invalid();
  if (ca == ExtendedClass::Infinity) return {a, 0};
  const Finite u = a.Unpacked();
  // value = m × 2^x; M = m × 2^s with x - s even puts M in [2^126, 2^128) and its root in
  // [2^63, 2^64), found two bits at a time.
  const int x = u.exponent - Bias - 63;
  const int s = ((x - 63) & 1) == 0 ? 63 : 64;
  Uint128 m = static_cast<Uint128>(u.significand) << s;
  Uint128 rest = 0;
  std::uint64_t root = 0;
  for (int i = 0; i < 64; ++i) {
    rest = (rest << 2) | (m >> 126);
    m <<= 2;
    const Uint128 trial = (static_cast<Uint128>(root) << 2) | 1;
    root <<= 1;
    if (rest >= trial) {
      rest -= trial;
      root |= 1;
    }
  }
  // M - root² against root + 1/2: never a tie.
  std::uint64_t low = rest == 0 ? 0 : 1;
  if (rest > root) low |= IntegerBit;
  return Rounded(false, Bias + 63 + (x - s) / 2, root, low);
}

constexpr auto SoftExtended::Compare(SoftExtended a, SoftExtended b, bool signaling)
    -> Raising<Order> {
  const ExtendedClass ca = a.Class();
  const ExtendedClass cb = b.Class();
  if (IsNaNOrInvalid(ca) || IsNaNOrInvalid(cb)) {
    const bool invalid = signaling || IsUnsupported(ca) || IsUnsupported(cb) ||
                         ca == ExtendedClass::SignalingNaN || cb == ExtendedClass::SignalingNaN;
    return {Order::Unordered, static_cast<std::uint16_t>(invalid ? ExtendedInvalid : 0)};
  }
  // Magnitudes in order: zero, finite by exponent then significand, infinity.
  const auto magnitude = [](SoftExtended x, ExtendedClass c) -> std::pair<int, std::uint64_t> {
    if (c == ExtendedClass::Zero) return {-(1 << 20), 0};
    if (c == ExtendedClass::Infinity) return {1 << 20, 0};
    const Finite f = x.Unpacked();
    return {f.exponent, f.significand};
  };
  const auto ma = magnitude(a, ca);
  const auto mb = magnitude(b, cb);
  if (ca == ExtendedClass::Zero && cb == ExtendedClass::Zero) return {Order::Equal, 0};
  const bool na = ca != ExtendedClass::Zero && a.Negative();
  const bool nb = cb != ExtendedClass::Zero && b.Negative();
  if (na != nb) return {na ? Order::Less : Order::Greater, 0};
  if (ma == mb) return {Order::Equal, 0};
  const bool smaller = ma < mb;
  return {smaller != na ? Order::Less : Order::Greater, 0};
}

constexpr auto SoftExtended::FromDouble(std::uint64_t bits) -> Raising<SoftExtended> {
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    if (fraction == 0) return {Infinity(negative), 0};
    return Quieted(FromBits(IntegerBit | fraction << 11, SignOf(negative) | MaxExponent));
  }
  if (exponent == 0) {
    if (fraction == 0) return {Zero(negative), 0};
    const int shift = std::countl_zero(fraction);
    return {FromBits(fraction << shift, static_cast<std::uint16_t>(
                                            SignOf(negative) | (Bias - 1022 - 1 - (shift - 12)))),
            0};
  }
  return {FromBits(IntegerBit | fraction << 11,
                   static_cast<std::uint16_t>(SignOf(negative) | (exponent - 1023 + Bias))),
          0};
}

namespace soft_extended_detail {

// round(m / 2^shift), to nearest with ties to even, for any shift from 0 on.
constexpr std::uint64_t RoundedShift(std::uint64_t m, int shift) {
  if (shift == 0) return m;
  if (shift > 64) return 0;
  const std::uint64_t kept = shift == 64 ? 0 : m >> shift;
  const std::uint64_t rest = shift == 64 ? m : m & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return kept + static_cast<std::uint64_t>(rest > half || (rest == half && (kept & 1) != 0));
}

}  // namespace soft_extended_detail

constexpr auto SoftExtended::ToDouble(SoftExtended a) -> Raising<std::uint64_t> {
  const std::uint64_t sign = static_cast<std::uint64_t>(a.Negative()) << 63;
  switch (a.Class()) {
    case ExtendedClass::Zero: return {sign, 0};
    case ExtendedClass::Infinity: return {sign | 0x7FF0000000000000, 0};
    case ExtendedClass::QuietNaN:
    case ExtendedClass::SignalingNaN: {
      const Raising<SoftExtended> quiet = Quieted(a);
      return {sign | 0x7FF0000000000000 | (quiet.value.significand_ << 1 >> 12), quiet.exceptions};
    }
    case ExtendedClass::Unnormal:
    case ExtendedClass::PseudoInfinity:
    case ExtendedClass::PseudoNaN: return {0xFFF8000000000000, ExtendedInvalid};
    default: break;
  }
  const Finite u = a.Unpacked();
  const int exponent = u.exponent - Bias + 1023;
  if (exponent < 1)
    return {sign | soft_extended_detail::RoundedShift(u.significand, 11 + 1 - exponent), 0};
  std::uint64_t m = soft_extended_detail::RoundedShift(u.significand, 11);
  int e = exponent;
  if (m >> 53 != 0) {
    m >>= 1;
    ++e;
  }
  if (e >= 0x7FF) return {sign | 0x7FF0000000000000, ExtendedOverflow};
  return {sign | static_cast<std::uint64_t>(e) << 52 | (m & ((std::uint64_t{1} << 52) - 1)), 0};
}

constexpr auto SoftExtended::ToInteger(SoftExtended a) -> Raising<std::int64_t> {
  constexpr std::int64_t IntegerIndefinite = std::numeric_limits<std::int64_t>::min();
  const ExtendedClass c = a.Class();
  if (c == ExtendedClass::Zero) return {0, 0};
  if (c != ExtendedClass::Normal && c != ExtendedClass::Denormal &&
      c != ExtendedClass::PseudoDenormal) {
    return {IntegerIndefinite, ExtendedInvalid};
  }
  const Finite u = a.Unpacked();
  const int shift = Bias + 63 - u.exponent;
  if (shift <= 0) {
    const bool lowest = a.Negative() && shift == 0 && u.significand == IntegerBit;
    return {IntegerIndefinite, static_cast<std::uint16_t>(lowest ? 0 : ExtendedInvalid)};
  }
  const std::uint64_t magnitude = shift >= 64 ? 0 : u.significand >> shift;
  return {
      a.Negative() ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude),
      0};
}

template <std::same_as<long double> LongDouble>
constexpr SoftExtended SoftExtended::FromLongDouble(LongDouble x) {
  if constexpr (std::numeric_limits<LongDouble>::digits == 64) {
    const auto storage = std::bit_cast<LongDoubleStorage>(x);
    return FromBits(storage.significand, storage.signExponent);
  } else if constexpr (std::numeric_limits<LongDouble>::digits == 53) {
    return FromDouble(std::bit_cast<std::uint64_t>(x)).value;
  } else {
    // binary128: the same exponent range; the 112 fraction bits round to 63.
    const auto bits = std::bit_cast<Uint128>(x);
    const auto high = static_cast<std::uint64_t>(bits >> 64);
    const bool negative = (high >> 63) != 0;
    const int exponent = static_cast<int>(high >> 48 & MaxExponent);
    const Uint128 fraction = bits & ((static_cast<Uint128>(1) << 112) - 1);
    if (exponent == MaxExponent) {
      if (fraction == 0) return Infinity(negative);
      return FromBits(IntegerBit | static_cast<std::uint64_t>(fraction >> 49),
                      SignOf(negative) | MaxExponent);
    }
    if (exponent == 0 && fraction == 0) return Zero(negative);
    Uint128 m = exponent == 0 ? fraction : fraction | (static_cast<Uint128>(1) << 112);
    int e = exponent == 0 ? 1 : exponent;
    const auto top = static_cast<std::uint64_t>(m >> 64);
    const int lead =
        top != 0 ? std::countl_zero(top) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
    m <<= lead;
    e -= lead - 15;
    return Rounded(negative, e, static_cast<std::uint64_t>(m >> 64), static_cast<std::uint64_t>(m))
        .value;
  }
}

template <typename LongDouble>
constexpr LongDouble SoftExtended::ToLongDouble(SoftExtended a) {
  if constexpr (std::numeric_limits<LongDouble>::digits == 64) {
    return std::bit_cast<LongDouble>(LongDoubleStorage{a.significand_, a.signExponent_, {}});
  } else if constexpr (std::numeric_limits<LongDouble>::digits == 53) {
    return std::bit_cast<LongDouble>(ToDouble(a).value);
  } else {
    const auto sign = static_cast<Uint128>(a.Negative()) << 127;
    const ExtendedClass c = a.Class();
    if (c == ExtendedClass::Zero) return std::bit_cast<LongDouble>(sign);
    // An infinity, a NaN or an invalid encoding: its fraction bits under the all-ones exponent.
    if (c != ExtendedClass::Normal && c != ExtendedClass::Denormal &&
        c != ExtendedClass::PseudoDenormal) {
      const Uint128 fraction = static_cast<Uint128>(a.significand_ << 1 >> 1) << 49;
      return std::bit_cast<LongDouble>(sign | static_cast<Uint128>(MaxExponent) << 112 | fraction);
    }
    const Finite u = a.Unpacked();
    if (u.exponent >= 1) {
      const Uint128 fraction = static_cast<Uint128>(u.significand << 1 >> 1) << 49;
      return std::bit_cast<LongDouble>(sign | static_cast<Uint128>(u.exponent) << 112 | fraction);
    }
    // Below binary128's normal range: its denormal fixed point has room for all 64 bits.
    const Uint128 m = (static_cast<Uint128>(u.significand) << 49) >> (1 - u.exponent);
    return std::bit_cast<LongDouble>(sign | m);
  }
}

[[gnu::always_inline]] inline SoftExtended SquareRoot(SoftExtended a) {
  return SoftExtended::Checked(SoftExtended::Root(a));
}

template <>
struct std::numeric_limits<SoftExtended> {
  static constexpr bool is_specialized = true;
  static constexpr int digits = 64;
  static constexpr SoftExtended min() { return SoftExtended::FromBits(0x8000000000000000, 0x0001); }
  static constexpr SoftExtended max() { return SoftExtended::FromBits(0xFFFFFFFFFFFFFFFF, 0x7FFE); }
  static constexpr SoftExtended denorm_min() { return SoftExtended::FromBits(1, 0); }
  static constexpr SoftExtended infinity() {
    return SoftExtended::FromBits(0x8000000000000000, 0x7FFF);
  }
  static constexpr SoftExtended quiet_NaN() {
    return SoftExtended::FromBits(0xC000000000000000, 0x7FFF);
  }
  static constexpr SoftExtended signaling_NaN() {
    return SoftExtended::FromBits(0xA000000000000000, 0x7FFF);
  }
};

using SoftTrapHandler = void (*)(std::uint16_t exception, void* frame);
// The handler gets the exception (one flag: invalid before zero divide before overflow)
// and the frame whose return address is the place of the operation. Without one, an
// unmasked exception ends the process by SIGFPE, as the processor's trap would.
void SetSoftTrapHandler(SoftTrapHandler handler);

// The control word (initially every exception masked) and the raised exception flags.
void LoadSoftControl(std::uint16_t controlWord);
std::uint16_t SoftControl();
std::uint16_t SoftExceptions();
void ClearSoftExceptions();
