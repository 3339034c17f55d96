// ExactRest against the x87's own extended operations: the same digits, step after step and
// for MultiplyOut's runs of up to 23 digits.
#include "textio/exact_rest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "model_support.h"

namespace {

// "If v > 1, v := frac(v) × 10, otherwise v := v × 10; trunc(v)", on the x87, `steps` times.
std::string X87Digits(Extended v, int steps) {
  std::string digits;
  volatile Extended ten = 10;
  for (int i = 0; i < steps; ++i) {
    v = v > 1 ? (v - Truncated(v)) * ten : v * ten;
    digits += static_cast<char>('0' + static_cast<std::int64_t>(v));
  }
  return digits;
}

std::string StepDigits(Extended v, int steps) {
  ExactRest rest(ModelOf(v));
  std::string digits;
  for (int i = 0; i < steps; ++i) {
    rest.DropIntegerPartAboveOne();
    rest.TimesTen();
    digits += static_cast<char>('0' + static_cast<int>(rest.IntegerPart()));
  }
  return digits;
}

std::string MultipliedOutDigits(Extended v, int count) {
  std::uint8_t digits[23];
  ExactRest(ModelOf(v)).MultiplyOut(count, digits);
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('0' + digits[i]);
  return text;
}

// A difference of one unit in the last place grows tenfold a step and shows in the digits
// within about 20 steps, so 40 steps compare the rests themselves.
constexpr int Steps = 40;

// Rests from 2^-1 down to 2^-80, as c and its sums reach.
Extended RandomRest(std::mt19937_64& random) {
  const auto exponent = static_cast<std::uint16_t>(16382 - random() % 80);
  return ExtendedFromBits(random() | 0x8000000000000000, exponent);
}

const Extended SpecialRests[] = {
    0.0L,
    0.5L,
    1.0L,
    1.0L / 3.0L,
    0.1L,
    0x1p-63L,
    0x1p-64L,
    1.0L - 0x1p-64L,
    0.999999999999999999L,
    2.2204460492999999999e-16L,
    1.0842021725e-19L,
    1.1920928955e-7L,
    std::numeric_limits<Extended>::min(),
    0.75L + 0x1p-62L,
    1.0L + 0x1p-63L,
    1.5L,
    1.9999999999999999999L,
};

TEST(ExactRestTest, SpecialRestsGiveTheDigitsOfTheExtendedOperations) {
  for (const Extended r : SpecialRests)
    EXPECT_EQ(StepDigits(r, Steps), X87Digits(r, Steps)) << Describe(r);
}

TEST(ExactRestTest, RandomRestsGiveTheDigitsOfTheExtendedOperations) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 200000; ++i) {
    const Extended r = RandomRest(random);
    ASSERT_EQ(StepDigits(r, Steps), X87Digits(r, Steps)) << Describe(r);
  }
}

TEST(ExactRestTest, MultiplyOutGivesTheDigitsOfTheExtendedOperations) {
  std::mt19937_64 random(6);
  for (const Extended r : SpecialRests) {
    for (int count = 1; count <= 23; ++count)
      EXPECT_EQ(MultipliedOutDigits(r, count), X87Digits(r, count)) << Describe(r);
  }
  for (int i = 0; i < 1000000; ++i) {
    const Extended r = RandomRest(random);
    const int count = 1 + static_cast<int>(random() % 23);
    ASSERT_EQ(MultipliedOutDigits(r, count), X87Digits(r, count))
        << Describe(r) << ", " << count << " digits";
  }
}

// Where the products turn exact: significands whose trailing zeros leave 58 to 63 bits that
// matter below the point, for rests below and above 1, so that MultiplyOut starts its side by
// side digits at once, after one step or after several.
TEST(ExactRestTest, MultiplyOutAtTheStartOfTheExactProducts) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    const int exponent = 16383 - static_cast<int>(random() % 6);  // [2^-5, 2)
    const int fractionBits = 16383 + 63 - exponent;
    const int significantBelowPoint = 58 + static_cast<int>(random() % 6);
    const int zeros = fractionBits - significantBelowPoint;
    std::uint64_t m = random() | 0x8000000000000000;
    if (zeros > 0 && zeros < 63) m = ((m >> zeros) | 1) << zeros | 0x8000000000000000;
    const Extended r = ExtendedFromBits(m, static_cast<std::uint16_t>(exponent));
    ASSERT_EQ(MultipliedOutDigits(r, 23), X87Digits(r, 23)) << Describe(r);
  }
}

}  // namespace
