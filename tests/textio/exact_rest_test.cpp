// ExactRest against the x87's own extended operations: the same digits, step after step.
#include "textio/exact_rest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// The digits that "if v > 1, v := frac(v) × 10, otherwise v := v × 10; trunc(v)" gives
// with native extended arithmetic and with ExactRest, for as many steps as asked; the
// first step where they part, or -1.
int FirstDifference(Extended start, int steps) {
  Extended v = start;
  ExactRest rest(start);
  for (int i = 0; i < steps; ++i) {
    v = v > 1 ? (v - std::trunc(v)) * 10 : v * 10;
    rest.DropIntegerPartAboveOne();
    rest.TimesTen();
    if (static_cast<std::uint64_t>(std::trunc(v)) != rest.IntegerPart()) return i;
  }
  return -1;
}

// A difference of one unit in the last place grows tenfold a step and shows in the digits
// within about 20 steps, so 40 steps compare the rests themselves.
constexpr int Steps = 40;

TEST(ExactRestTest, SpecialRestsGiveTheDigitsOfTheExtendedOperations) {
  const Extended rests[] = {
      0.0L, 0.5L, 1.0L, 1.0L / 3.0L, 0.1L, 0x1p-63L, 0x1p-64L, 1.0L - 0x1p-64L, 0.999999999999999999L,
      2.2204460492999999999e-16L, 1.0842021725e-19L, 1.1920928955e-7L, std::numeric_limits<Extended>::min(),
      std::numeric_limits<Extended>::denorm_min(), 0.75L + 0x1p-62L,
  };
  for (const Extended r : rests) EXPECT_EQ(FirstDifference(r, Steps), -1) << static_cast<double>(r);
}

TEST(ExactRestTest, RandomRestsGiveTheDigitsOfTheExtendedOperations) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 200000; ++i) {
    // Any significand; exponents from 2^-1 down to 2^-80, as c and its sums reach.
    const auto exponent = static_cast<std::uint16_t>(16382 - random() % 80);
    const Extended r = ExtendedFromBits(random() | 0x8000000000000000, exponent);
    ASSERT_EQ(FirstDifference(r, Steps), -1) << std::hexfloat << r;
  }
}

TEST(ExactRestTest, ANaNGivesZeroDigits) {
  ExactRest rest(std::numeric_limits<Extended>::quiet_NaN());
  for (int i = 0; i < 5; ++i) {
    rest.DropIntegerPartAboveOne();
    rest.TimesTen();
    EXPECT_EQ(rest.IntegerPart(), 0u);
  }
}

}  // namespace
