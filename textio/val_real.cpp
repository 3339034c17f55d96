// Conversion of a token to an extended value. Every real step is one 80-bit operation,
// rounded to 64 significant bits, in the order written here; the results are reproduced
// bit for bit, so none of them may be merged, reordered or replaced by a better algorithm.
// Speed comes only from leaving out steps whose result is known exactly beforehand; the
// argument for each stands beside it.
#include "textio/val_real.h"

#include <limits>

#include "textio/powers_of_ten.h"

namespace {

constexpr Extended Ten = 10;
// The largest power of ten applied in one step of the scaling.
constexpr std::int32_t MaxScaleStep = 4930;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The digits before and after the point, as one integer: value := value × 10, then
// value := value + the digit, two rounded operations per digit.
//
// While value × 10 + digit stays below 2^64 neither operation rounds, since every integer
// below 2^64 fits the 64-bit significand; so the integer is kept in 64-bit integer arithmetic,
// where it is exactly the extended value of the chain. The first digit that would pass 2^64
// moves it into extended arithmetic (the conversion is exact), and each further step rounds.
class DigitChain {
 public:
  void Append(unsigned char digit) {
    const unsigned d = digit - '0';
    if (!rounding_) {
      if (exact_ <= (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
        exact_ = exact_ * 10 + d;
        return;
      }
      rounded_ = static_cast<Extended>(exact_);
      rounding_ = true;
    }
    rounded_ = rounded_ * Ten;
    rounded_ = rounded_ + static_cast<Extended>(d);
  }

  Extended Value() const { return rounding_ ? rounded_ : static_cast<Extended>(exact_); }

 private:
  std::uint64_t exact_ = 0;
  Extended rounded_ = 0;
  bool rounding_ = false;
};

// The exponent digits in 32-bit arithmetic. A count that would pass the 32-bit range stays
// at the largest 32-bit value instead of wrapping around: any count from 9863 up ends in the
// same overflow of the scaling, and so does this one.
std::int32_t AppendExponentDigit(std::int32_t exponent, unsigned char digit) {
  constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
  const std::int32_t d = digit - '0';
  if (exponent > (Largest - d) / 10) return Largest;
  return exponent * 10 + d;
}

// 10^count as count products of 10, each one rounded: exact up to 10^27.
//
// The finite members of the chain come from the table. Beyond it, the chain's next product
// overflows and is computed here, so that it raises the overflow exception as the products
// would: with the overflow trap unmasked the trap is taken at the next x87 instruction; with
// it masked every further product is inf × 10 = inf, exact and raising nothing, so none of
// them would change the result or the exception flags.
//
// Inlined, as Scaled is, on every processor: a run-time error raised here is placed in
// ValReal, and its report lists the same callers whichever extended type computes it.
[[gnu::always_inline]] inline Extended PowerOfTen(std::int32_t count) {
  if (count <= LargestFinitePowerOfTen) return PowerOfTenFromTable(count);
  // Read through a volatile so that the compiler cannot fold the product away, exception and all.
  const volatile Extended largest = PowerOfTenFromTable(LargestFinitePowerOfTen);
  return largest * Ten;
}

// value × 10^count, or value ÷ 10^count for a negative exponent. With count 0 or less the
// scale is exactly 1, and a finite value times or divided by 1 is that value, its sign
// included, with no exception: the operation is left out.
[[gnu::always_inline]] inline Extended Scaled(Extended value, std::int32_t count,
                                              bool negativeExponent) {
  if (count <= 0) return value;
  const Extended scale = PowerOfTen(count);
  // Stored through a volatile so that the operation is carried out, and its overflow raised,
  // even when the left-over test throws the result away.
  volatile Extended result = negativeExponent ? value / scale : value * scale;
  return result;
}

}  // namespace

Extended ValReal(const ShortString& token, std::int32_t& position) {
  const std::int32_t length = token.Length();
  const auto more = [&] { return position <= length; };
  const auto at = [&] { return token[position]; };

  DigitChain digits;
  bool negative = false;
  bool negativeExponent = false;
  std::int32_t exponent = 0;
  bool digitSeen = false;
  position = 1;

  while (more() && (at() == ' ' || at() == '\t')) ++position;

  if (more() && at() == '+') {
    ++position;
  } else if (more() && at() == '-') {
    negative = true;
    ++position;
  }

  while (more() && IsDigit(at())) {
    digitSeen = true;
    digits.Append(at());
    ++position;
  }

  // The fraction digits join the integer; one division by 10^k then places the point. The
  // scale 10^k is the chain of k products by 10; with no digit after the point it is 1, and
  // the division by it is left out (exact, as in the scaling).
  std::int32_t fractionDigits = 0;
  if (more() && at() == '.') {
    ++position;
    while (more() && IsDigit(at())) {
      digitSeen = true;
      digits.Append(at());
      ++fractionDigits;
      ++position;
    }
  }

  if (!digitSeen) return 0;

  Extended value = digits.Value();
  if (fractionDigits != 0) value = value / PowerOfTen(fractionDigits);

  if (more() && (at() == 'E' || at() == 'e')) {
    ++position;
    if (more() && at() == '+') {
      ++position;
    } else if (more() && at() == '-') {
      negativeExponent = true;
      ++position;
    }
    if (!more() || !IsDigit(at())) return 0;
    while (more() && IsDigit(at())) {
      exponent = AppendExponentDigit(exponent, at());
      ++position;
    }
  }

  // The sign goes on before the scaling. The product by -1 is exact: it is the negation, which
  // turns a zero value into -0 as the product does.
  if (negative) value = -value;

  // The scaling runs also without an exponent (a product by 1), and before the left-over test,
  // so a token with trailing bytes can overflow too.
  if (exponent > MaxScaleStep) {
    value = Scaled(value, MaxScaleStep, negativeExponent);
    exponent -= MaxScaleStep;
  }
  value = Scaled(value, exponent, negativeExponent);

  if (more()) return 0;
  position = 0;
  return value;
}
