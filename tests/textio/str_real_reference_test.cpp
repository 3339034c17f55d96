// Str_Real against the reference conversion of the x87's own operations: the same text for
// millions of doubles and extended values, in every type code and in several widths and
// decimals, the edges of the integer phase, of the scaling and of the rounding included.
#include "str_real_reference.h"
#include "model_support.h"
#include "reference_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "textio/str_real.h"
#include "textio/write.h"

namespace {

struct Form {
  std::int32_t width;
  std::int32_t decimals;
};

// The solver's two forms first, then the other widths and decimals of the tables and beyond.
constexpr Form Forms[] = {
    {NoWidth, -1}, {2, 4}, {0, -1}, {9, -1}, {10, -1}, {12, -1}, {25, -1}, {-5, -1}, {2, 0},
    {0, 1},        {0, 2}, {8, 2},  {0, 6},  {0, 15},  {0, 20},  {40, 10}, {300, 3},
};

// The first input, if any, where the two conversions part.
std::string Compare(Extended x, std::int32_t width, std::int32_t decimals, std::int32_t realType) {
  const ShortString fast = Str_Real(width, decimals, x, realType);
  const ShortString reference = ReferenceStr_Real(width, decimals, x, realType);
  if (fast == reference) return {};
  const ExtendedBits bits = BitsOf(x);
  char hex[64];
  std::snprintf(hex, sizeof hex, "%016llx %04x", static_cast<unsigned long long>(bits.Significand),
                static_cast<unsigned>(bits.SignExponent));
  return std::string(hex) + " type " + std::to_string(realType) + " width " +
         std::to_string(width) + " decimals " + std::to_string(decimals) + ": \"" +
         std::string(fast.View()) + "\" against \"" + std::string(reference.View()) + "\"";
}

Extended FromDoubleBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

TEST(StrRealReferenceTest, RandomDoublesInTheSolversForms) {
  std::mt19937_64 random(101);
  for (int i = 0; i < ReferenceCases(1000000); ++i) {
    const Extended x = FromDoubleBits(random());
    ASSERT_EQ(Compare(x, NoWidth, -1, RealDouble), "");
    ASSERT_EQ(Compare(x, 2, 4, RealDouble), "");
  }
}

TEST(StrRealReferenceTest, RandomDoublesInEveryTypeAndForm) {
  std::mt19937_64 random(102);
  for (int i = 0; i < ReferenceCases(300000); ++i) {
    const Extended x = FromDoubleBits(random());
    const Form& form = Forms[random() % std::size(Forms)];
    ASSERT_EQ(Compare(x, form.width, form.decimals, static_cast<std::int32_t>(random() % 6)), "");
  }
}

// Doubles of few digits, whose text carries or stops just short of a carry: k / 10^j and the
// neighbours a few units away, from 10^-30 to 10^30.
TEST(StrRealReferenceTest, ShortDecimalsAndTheirNeighbours) {
  std::mt19937_64 random(103);
  for (int i = 0; i < ReferenceCases(200000); ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    const double whole =
        std::floor(std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, digits));
    const double d =
        std::nextafter(whole * std::pow(10.0, static_cast<int>(random() % 61) - 30 - digits), 0.0);
    const double neighbour = std::nextafter(d, (random() & 1) != 0 ? 1e300 : -1e300);
    for (const double value : {d, neighbour, -d}) {
      ASSERT_EQ(Compare(value, NoWidth, -1, RealDouble), "");
      ASSERT_EQ(Compare(value, 2, 4, RealDouble), "");
      const Form& form = Forms[random() % std::size(Forms)];
      ASSERT_EQ(Compare(value, form.width, form.decimals, static_cast<std::int32_t>(random() % 6)),
                "");
    }
  }
}

// Any significand with exponents over the whole range of the extended normals, and the
// denormals, pseudo-denormals and unnormals with the top bit clear. The reference walks
// every tenth of a large value one by one, so fewer of those.
TEST(StrRealReferenceTest, RandomExtendedValues) {
  std::mt19937_64 random(104);
  for (int i = 0; i < ReferenceCases(60000); ++i) {
    std::uint64_t significand = random();
    if (i % 4 != 0) significand |= 0x8000000000000000;
    const auto signExponent = static_cast<std::uint16_t>(random() % 0x10000);
    const Extended x = ExtendedFromBits(significand, signExponent);
    const Form& form = Forms[random() % std::size(Forms)];
    ASSERT_EQ(Compare(x, form.width, form.decimals, static_cast<std::int32_t>(random() % 6)), "");
  }
}

// The values that the conversion scales on the x87: denormals and pseudo-denormals (exponent
// field 0), unnormals and pseudo-zeros (the top bit clear above it), of either sign.
TEST(StrRealReferenceTest, DenormalsPseudoDenormalsAndUnnormals) {
  std::mt19937_64 random(108);
  for (int i = 0; i < ReferenceCases(4000); ++i) {
    std::uint64_t significand = random() >> (random() % 64);
    std::uint16_t signExponent = 0;
    switch (i % 4) {
      case 0: significand &= 0x7FFFFFFFFFFFFFFF; break;  // denormal
      case 1: significand |= 0x8000000000000000; break;  // pseudo-denormal
      case 2:
        significand &= 0x7FFFFFFFFFFFFFFF;
        signExponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
        break;  // unnormal
      default:
        significand = 0;
        signExponent = static_cast<std::uint16_t>(1 + random() % 0x7FFE);
        break;  // pseudo-zero
    }
    if ((random() & 1) != 0) signExponent |= 0x8000;
    const Extended x = ExtendedFromBits(significand, signExponent);
    for (std::int32_t realType = 0; realType <= 5; ++realType) {
      const Form& form = Forms[random() % std::size(Forms)];
      ASSERT_EQ(Compare(x, form.width, form.decimals, realType), "");
      ASSERT_EQ(Compare(x, NoWidth, -1, realType), "");
    }
  }
}

TEST(StrRealReferenceTest, RandomExtendedValuesOfTheDoubleRange) {
  std::mt19937_64 random(105);
  for (int i = 0; i < ReferenceCases(400000); ++i) {
    const auto exponent = static_cast<std::uint16_t>(16383 - 1100 + random() % 2200);
    const Extended x = ExtendedFromBits(random() | 0x8000000000000000, exponent);
    const Form& form = Forms[i % 2 == 0 ? i / 2 % 2 : random() % std::size(Forms)];
    ASSERT_EQ(Compare(x, form.width, form.decimals,
                      static_cast<std::int32_t>(i % 3 == 0 ? RealDouble : random() % 6)),
              "");
  }
}

// Values a few units of the last place away from the powers of ten (as the x87 computes them)
// and from the limits the conversion compares with: 1 - c and tenth - c of every row, and the
// values that sit next to them after being scaled.
TEST(StrRealReferenceTest, NeighboursOfPowersOfTenAndOfTheLimits) {
  std::vector<Extended> centres;
  Extended power = 1;
  for (int i = 0; i < 4940; ++i) {
    centres.push_back(power);
    power = power * 10;
  }
  power = 1;
  for (int i = 0; i < 4950; ++i) {
    centres.push_back(power);
    power = power / 10;
  }
  // The extended values nearest 1.1920928955e-7, 2.2204460493e-16, 1.0842021725e-19 and 0.1.
  const Extended tenth = ExtendedFromBits(0xCCCCCCCCCCCCCCCD, 0x3FFB);
  for (const Extended c :
       {ExtendedFromBits(0xFFFFFFFFF8CB535A, 0x3FE7), ExtendedFromBits(0x800000000C4D485B, 0x3FCB),
        ExtendedFromBits(0x800000000759A1CE, 0x3FC0)}) {
    centres.push_back(1 - c);
    centres.push_back(tenth - c);
    centres.push_back((tenth - c) / 1e10);
    centres.push_back((tenth - c) / ExtendedFromBits(0xBF21E44003ACDD2D, 0x43E3));
  }
  std::mt19937_64 random(106);
  std::size_t count = 0;
  for (const Extended centre : centres) {
    Extended below = centre;
    Extended above = centre;
    for (int step = 0; step < 3; ++step) {
      for (const Extended x : {below, above}) {
        ASSERT_EQ(Compare(x, NoWidth, -1, RealDouble), "");
        // Each value in one more form drawn at random: a share of them under an emulator.
        if (!InReferenceShare(count++)) continue;
        const Form& form = Forms[random() % std::size(Forms)];
        ASSERT_EQ(Compare(x, form.width, form.decimals, static_cast<std::int32_t>(random() % 6)),
                  "");
      }
      below = TowardZero(below);
      above = AwayFromZero(above);
    }
  }
}

// Integers and values just below them: the integer digits carry, or the rest is (almost) 0.
TEST(StrRealReferenceTest, IntegersAndValuesJustBelowThem) {
  std::mt19937_64 random(107);
  for (int i = 0; i < ReferenceCases(200000); ++i) {
    const Extended whole =
        Truncated(std::ldexp(static_cast<long double>(random()), -static_cast<int>(random() % 64)));
    for (const Extended x : {whole, TowardZero(whole), TowardZero(TowardZero(whole))}) {
      ASSERT_EQ(Compare(x, NoWidth, -1, RealDouble), "");
      ASSERT_EQ(Compare(x, 2, 4, RealDouble), "");
      const Form& form = Forms[random() % std::size(Forms)];
      ASSERT_EQ(Compare(x, form.width, form.decimals, static_cast<std::int32_t>(random() % 6)), "");
    }
  }
}

// The fixed form's supply of 40 zeros: a whole number of 36 digits with many decimals runs
// it out behind the digits, a small value with many decimals in front of them.
TEST(StrRealReferenceTest, TheFixedFormsZerosRunOut) {
  std::mt19937_64 random(108);
  for (int i = 0; i < ReferenceCases(20000); ++i) {
    // The extended values nearest 1e35 and 1e-38.
    const Extended scale = i % 2 == 0 ? ExtendedFromBits(0x9A130B963A6C115C, 0x4073)
                                      : ExtendedFromBits(0xD9C7DCED53C72256, 0x3F80);
    const Extended x = scale * (1 + static_cast<Extended>(random() % 9000000000ULL) / 1e9L);
    for (std::int32_t realType = 0; realType < 6; ++realType) {
      for (const std::int32_t decimals : {15, 17, 20, 23}) {
        ASSERT_EQ(Compare(x, 0, decimals, realType), "");
        ASSERT_EQ(Compare(-x, 0, decimals, realType), "");
      }
    }
  }
}

}  // namespace
