/*
 * Converts a token in one pass from left to right: blanks, a sign, digits, a fraction and an
 * exponent, then the scaling by powers of ten. Every real operation goes through Times, Plus or
 * Over, so each one rounds and raises its exceptions separately. The position serves as the cursor
 * during the pass and as the result after it: 0 for an accepted token, otherwise the 1-based place
 * where reading stopped.
 */
#include "val_real_reference.h"

#include <limits>

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// volatile, so that the compiler folds none of the steps: each one runs on the processor.
Extended Times(Extended a, Extended b) {
  volatile Extended product = a * b;
  return product;
}

Extended Plus(Extended a, Extended b) {
  volatile Extended sum = a + b;
  return sum;
}

Extended Over(Extended a, Extended b) {
  volatile Extended quotient = a / b;
  return quotient;
}

// 1 multiplied by 10, count times; the products after the first infinite one change nothing.
Extended Power(std::int32_t count) {
  Extended scale = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    scale = Times(scale, 10);
    if (scale > std::numeric_limits<Extended>::max()) break;
  }
  return scale;
}

Extended Scale(Extended value, std::int32_t count, bool negativeExponent) {
  const Extended scale = Power(count);
  // A negative exponent divides by the power; multiplying by a reciprocal would add a rounding.
  return negativeExponent ? Over(value, scale) : Times(value, scale);
}

}  // namespace

Extended ReferenceValReal(const ShortString& token, std::int32_t& position) {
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
    sign = -1;
    ++position;
  }
  while (more() && IsDigit(at())) {
    digitSeen = true;
    value = Plus(Times(value, 10), at() - '0');
    ++position;
  }
  if (more() && at() == '.') {
    Extended scale = 1;
    ++position;
    while (more() && IsDigit(at())) {
      digitSeen = true;
      value = Plus(Times(value, 10), at() - '0');
      scale = Times(scale, 10);
      ++position;
    }
    // The fraction costs one division at the end: 1.25 is gathered as 125 and divided by 100.
    value = Over(value, scale);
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
      const std::int32_t d = at() - '0';
      // Saturates instead of wrapping. With 214748364 so far, a 7 still gives 2147483647, while an
      // 8 lowers the limit to 214748363 and the exponent sticks at the maximum.
      exponent = exponent > (std::numeric_limits<std::int32_t>::max() - d) / 10
                     ? std::numeric_limits<std::int32_t>::max()
                     : exponent * 10 + d;
      ++position;
    }
  }
  // Multiplying by the sign, even for zero, is what turns -0 into minus zero.
  value = Times(sign, value);
  // 10^4932 is the last finite power, so the split lets 1e-5000 divide by 10^4930 and then 10^70
  // without an infinite power.
  if (exponent > 4930) {
    value = Scale(value, 4930, negativeExponent);
    exponent -= 4930;
  }
  value = Scale(value, exponent, negativeExponent);
  // Checked after the scaling, so a token with trailing bytes still raises the scaling's
  // exceptions.
  if (more()) return 0;
  position = 0;
  return value;
}
