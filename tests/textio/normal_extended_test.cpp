// The exact operations on positive extended values as integers against the x87's own: sums
// rounded to nearest even (ties, carries, far smaller addends, zero), fractions, whole parts,
// comparisons and the count of thresholds a significand reaches.
#include "textio/normal_extended.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#include "model_support.h"

namespace {

// Holds the integer model of extended arithmetic against the processor's own results. The tests
// draw random operands from fixed seeds, so a failure repeats on every run; they compute the
// result in the model and again in Extended, convert the latter with ModelOf and compare
// significand and exponent. Purely random operands seldom meet ties, carries or equal values, so
// several tests shape a share of them to lie at those edges.
Extended X87Sum(Extended a, Extended b) {
  volatile Extended left = a;  // an addition at run time
  return left + b;
}

std::uint64_t RandomSignificand(std::mt19937_64& random) { return random() | 0x8000000000000000; }

// b's significand shaped so that what falls below a's last place is exactly half of it, or just
// above or below half (for a distance d of 1 to 64 places: the lowest d bits of b).
std::uint64_t NearHalf(std::uint64_t significand, int d, int shape) {
  // At d = 0 the shift by d - 1 would be negative, and at d = 64 the mask's shift would be as wide
  // as the type, both undefined, so such distances keep the random significand.
  if (d < 1 || d > 63) return significand;
  const std::uint64_t half = std::uint64_t{1} << (d - 1);
  const std::uint64_t low = shape == 0 ? half : shape == 1 ? half - 1 : half + 1;
  // For d = 4 half is 8, so shapes 0, 1 and 2 put 8, 7 and 9 into the lowest four bits. The final
  // OR keeps the leading bit set, as a normal value needs.
  return (significand & ~((std::uint64_t{1} << d) - 1)) | (low & ((std::uint64_t{1} << d) - 1)) |
         0x8000000000000000;
}

TEST(NormalExtendedTest, SumOfIsTheExtendedAddition) {
  std::mt19937_64 random(31);
  for (int i = 0; i < 6000000; ++i) {
    // From a distance of 65 places on, b is less than half a unit of a's last place and the sum
    // must be a itself; the range to 71 covers both sides of that limit.
    const int d = static_cast<int>(random() % 72);
    const NormalExtended a{RandomSignificand(random), 16300 + static_cast<int>(random() % 100)};
    std::uint64_t bSignificand = RandomSignificand(random);
    if (i % 2 == 1) bSignificand = NearHalf(bSignificand, d, static_cast<int>(random() % 3));
    const NormalExtended b{bSignificand, a.exponent - d};
    ASSERT_EQ((SumOf(a, b)), ModelOf(X87Sum(ExtendedOf(a), ExtendedOf(b))))
        << Describe(a) << " + " << Describe(b);
    // The operands are swapped as well, since the smaller one may come first and the sum must not
    // depend on it.
    ASSERT_EQ((SumOf(b, a)), ModelOf(X87Sum(ExtendedOf(a), ExtendedOf(b))))
        << Describe(b) << " + " << Describe(a);
  }
}

// Sums that carry into a new binade and round up to the next power of two.
TEST(NormalExtendedTest, SumOfCarriesIntoTheNextBinade) {
  std::mt19937_64 random(32);
  for (int i = 0; i < 1000000; ++i) {
    const int d = static_cast<int>(random() % 4);
    // Both significands lie just below all ones, a at most 63 units and b at most 1023, so that
    // adding them carries out of the top bit.
    const NormalExtended a{~(random() % 64), 16383};
    const NormalExtended b{0xFFFFFFFFFFFFFFFF - random() % 1024, 16383 - d};
    ASSERT_EQ((SumOf(a, b)), ModelOf(X87Sum(ExtendedOf(a), ExtendedOf(b))))
        << Describe(a) << " + " << Describe(b);
  }
  // A tie: the sum lies halfway between the largest value below 2 and 2 itself. The significand is
  // odd, so rounding to even goes up and carries through all 64 bits to exponent 16384.
  const NormalExtended largest{0xFFFFFFFFFFFFFFFF, 16383};
  const NormalExtended halfUnit{0x8000000000000000, 16383 - 64};
  EXPECT_EQ((SumOf(largest, halfUnit)), ModelOf(X87Sum(ExtendedOf(largest), ExtendedOf(halfUnit))));
}

TEST(NormalExtendedTest, SumWithZeroIsTheOtherValue) {
  const NormalExtended c{0x800000000C4D485B, 0x3FCB};
  EXPECT_EQ((SumOf(ZeroExtended, c)), c);
  EXPECT_EQ((SumOf(c, ZeroExtended)), c);
  EXPECT_EQ((SumOf(ZeroExtended, c)), ModelOf(X87Sum(0.0L, ExtendedOf(c))));
}

TEST(NormalExtendedTest, FractionAndWholePartAreTheExtendedOnes) {
  if (!LongDoubleHoldsExtended) GTEST_SKIP() << "long double is a double here";
  std::mt19937_64 random(33);
  for (int i = 0; i < 2000000; ++i) {
    // The exponents run from 2^-70 to 2^69, so the values include pure fractions, mixed numbers
    // and, from 2^63 up, whole numbers whose fraction must be zero.
    const NormalExtended u{RandomSignificand(random),
                           16383 - 70 + static_cast<int>(random() % 140)};
    const Extended x = ExtendedOf(u);
    const Extended whole = Truncated(x);
    ASSERT_EQ((FractionOf(u)), ModelOf(x - whole)) << Describe(u);
    // Converting a value of 2^64 or more to a 64-bit integer is undefined, so whole parts are
    // compared only below that.
    if (x < 0x1p64L) {
      ASSERT_EQ(WholePart(u), static_cast<std::uint64_t>(static_cast<long double>(whole)))
          << Describe(u);
    }
  }
  EXPECT_EQ((FractionOf({0x8000000000000000, 16383})), ZeroExtended);  // 1
  EXPECT_EQ(WholePart({0xFFFFFFFFFFFFFFFF, 16382}), 0u);               // just below 1
}

TEST(NormalExtendedTest, NormalisedKeepsTheValue) {
  if (!LongDoubleHoldsExtended) GTEST_SKIP() << "long double is a double here";
  std::mt19937_64 random(34);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t significand = random() >> (random() % 64);
    const int exponent = 16000 + static_cast<int>(random() % 100);
    const NormalExtended u = Normalised(significand, exponent);
    // The significand counts units of 2^(exponent - 16383 - 63). A significand of 1 with exponent
    // 16000 is 2^-446, which in normal form has only the top bit set and exponent 15937.
    ASSERT_EQ(ExtendedOf(u),
              Extended(std::ldexp(static_cast<long double>(significand), exponent - 16383 - 63)));
    if (significand != 0) {
      ASSERT_NE(u.significand >> 63, 0u);
    }
  }
  EXPECT_EQ((Normalised(0, 16383)), ZeroExtended);
}

TEST(NormalExtendedTest, ComparisonsAreTheExtendedOnes) {
  std::mt19937_64 random(35);
  for (int i = 0; i < 2000000; ++i) {
    const NormalExtended a = i % 100 == 0 ? ZeroExtended
                                          : NormalExtended{RandomSignificand(random),
                                                           16380 + static_cast<int>(random() % 4)};
    NormalExtended b{RandomSignificand(random), 16380 + static_cast<int>(random() % 4)};
    // Every third b gets a's significand moved by -1, 0 or +1, so that equal and adjacent values
    // occur. The step can clear the top bit, and such a b is skipped because it is no longer
    // normal.
    if (i % 3 == 0) b.significand = a.significand + random() % 3 - 1;
    if ((b.significand >> 63) == 0) continue;
    ASSERT_EQ(a < b, ExtendedOf(a) < ExtendedOf(b)) << Describe(a) << " " << Describe(b);
    ASSERT_EQ(a > b, ExtendedOf(a) > ExtendedOf(b)) << Describe(a) << " " << Describe(b);
  }
}

TEST(NormalExtendedTest, RegionOfCountsTheThresholdsReached) {
  constexpr std::array<std::uint64_t, 3> thresholds{0x8000000000000001, 0xA000000000000000,
                                                    0xFFFFFFFFFFFFFFFF};
  std::mt19937_64 random(36);
  for (int i = 0; i < 1000000; ++i) {
    std::uint64_t m = RandomSignificand(random);
    // Half of the significands lie within 2 of a threshold. A step below 2^63, or past the largest
    // one round to zero, clears the top bit and is skipped on the next line.
    if (i % 2 == 0) m = thresholds[random() % 3] + random() % 5 - 2;
    if ((m >> 63) == 0) continue;
    unsigned expected = 0;
    for (const std::uint64_t t : thresholds) expected += m >= t ? 1 : 0;
    ASSERT_EQ(RegionOf(m, thresholds), expected) << std::hex << m;
  }
}

TEST(NormalExtendedTest, PositiveNormalAndZeroBits) {
  // The smallest and largest exponents of normal values, 1 and 0x7FFE, are both accepted; each
  // rejected case below breaks a single condition.
  EXPECT_TRUE(IsPositiveNormal({0x8000000000000000, 1}));
  EXPECT_TRUE(IsPositiveNormal({0xFFFFFFFFFFFFFFFF, 0x7FFE}));
  EXPECT_FALSE(IsPositiveNormal({0x8000000000000000, 0}));       // pseudo-denormal
  EXPECT_FALSE(IsPositiveNormal({0x7FFFFFFFFFFFFFFF, 0x3FFF}));  // unnormal
  EXPECT_FALSE(IsPositiveNormal({0x8000000000000000, 0x7FFF}));  // infinity
  EXPECT_FALSE(IsPositiveNormal({0x8000000000000000, 0xBFFF}));  // negative
  EXPECT_TRUE(IsZero({0, 0}));
  EXPECT_TRUE(IsZero({0, 0x8000}));
  EXPECT_FALSE(IsZero({0, 0x3FFF}));  // pseudo-zero, an unnormal
  EXPECT_FALSE(IsZero({1, 0}));
}

}  // namespace
