// Conversion of a token to an extended value. Every real step is one 80-bit operation,
// rounded to 64 significant bits, in the order written here; the results are reproduced
// bit for bit, so none of them may be merged, reordered or replaced by a better algorithm.
#include "textio/val_real.h"

#include <limits>

namespace {

constexpr Extended Ten = 10;
constexpr Extended MinusOne = -1;
// The largest power of ten applied in one step of the scaling.
constexpr std::int32_t MaxScaleStep = 4930;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// value × 10, then + the digit: two rounded operations.
Extended AppendDigit(Extended value, unsigned char digit) {
  value = value * Ten;
  return value + static_cast<Extended>(digit - '0');
}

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
// The loop may stop once scale is infinite. Only an overflowing product makes it infinite,
// and that product has raised the overflow exception: with the overflow trap unmasked the
// trap is taken at the next x87 instruction (the comparison below), so nothing after it runs;
// with the trap masked every further product is inf × 10 = inf, exact, raising nothing. The
// remaining products would change neither the result nor the exception flags, and a huge
// exponent costs at most 4933 products instead of up to 2^31.
Extended PowerOfTen(std::int32_t count) {
  Extended scale = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    scale = scale * Ten;
    if (scale > std::numeric_limits<Extended>::max()) break;
  }
  return scale;
}

// value × 10^count, or value ÷ 10^count for a negative exponent.
Extended Scaled(Extended value, std::int32_t count, bool negativeExponent) {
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

  Extended value = 0;
  Extended sign = 1;
  bool negativeExponent = false;
  std::int32_t exponent = 0;
  bool digitSeen = false;
  position = 1;

  while (more() && (at() == ' ' || at() == '\t')) ++position;

  if (more() && at() == '+') {
    ++position;
  } else if (more() && at() == '-') {
    sign = MinusOne;
    ++position;
  }

  while (more() && IsDigit(at())) {
    digitSeen = true;
    value = AppendDigit(value, at());
    ++position;
  }

  if (more() && at() == '.') {
    // The fraction digits join the integer; one division by 10^k then places the point.
    Extended scale = 1;
    ++position;
    while (more() && IsDigit(at())) {
      digitSeen = true;
      value = AppendDigit(value, at());
      scale = scale * Ten;
      ++position;
    }
    value = value / scale;
  }

  if (!digitSeen) return 0;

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

  // The sign goes on before the scaling, as one exact product: a zero value with a minus gives -0.
  value = sign * value;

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
