// TenthOf and FourTenthsOf against the x87's own division by 10, value for value, over the
// significands and exponents where Str_Real uses them and at every edge of their arguments.
#include "textio/tenth_chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model_support.h"

namespace {

Extended X87Tenth(Extended x) {
  volatile Extended ten = 10;  // a division at run time, whatever the compiler knows of x
  return x / ten;
}

Extended X87FourTenths(Extended x) { return X87Tenth(X87Tenth(X87Tenth(X87Tenth(x)))); }

// The least and greatest exponents the models take: their quotients stay normal.
constexpr int LeastTenthExponent = 5;
constexpr int LeastFourTenthsExponent = 17;
constexpr int GreatestExponent = 0x7FFE;

std::uint64_t RandomSignificand(std::mt19937_64& random) { return random() | 0x8000000000000000; }

// One tenth, on random significands at every exponent of the extended normals from 5 on.
TEST(TenthChainTest, TenthOfIsTheExtendedDivisionAtEveryExponent) {
  std::mt19937_64 random(11);
  for (int exponent = LeastTenthExponent; exponent <= GreatestExponent; ++exponent) {
    for (int i = 0; i < 100; ++i) {
      const NormalExtended u{RandomSignificand(random), exponent};
      ASSERT_EQ((TenthOf(u)), ModelOf(X87Tenth(ExtendedOf(u)))) << Describe(u);
    }
  }
}

// Millions of random significands (each rest mod 5 comes with every fraction of the fifth, so
// the quotients nearest a half, 0.4 and 0.6 above a whole number, are among them), and the
// edges: the ends of the binade and both sides of 5 × 2^61, where the shift changes.
TEST(TenthChainTest, TenthOfIsTheExtendedDivisionForAnySignificand) {
  std::mt19937_64 random(12);
  for (int i = 0; i < 4000000; ++i) {
    const NormalExtended u{RandomSignificand(random), 16383 + static_cast<int>(random() % 2000)};
    ASSERT_EQ((TenthOf(u)), ModelOf(X87Tenth(ExtendedOf(u)))) << Describe(u);
  }
  for (const std::uint64_t edge : {0x8000000000000000, 0xA000000000000000, 0xFFFFFFFFFFFFFFFF}) {
    for (std::uint64_t offset = 0; offset < 200000; ++offset) {
      for (const std::uint64_t m : {edge + offset, edge - 1 - offset}) {
        if ((m >> 63) == 0) continue;
        const NormalExtended u{m, 20000};
        ASSERT_EQ((TenthOf(u)), ModelOf(X87Tenth(ExtendedOf(u)))) << Describe(u);
      }
    }
  }
}

TEST(TenthChainTest, FourTenthsOfIsFourExtendedDivisionsAtEveryExponent) {
  std::mt19937_64 random(13);
  for (int exponent = LeastFourTenthsExponent; exponent <= GreatestExponent; ++exponent) {
    for (int i = 0; i < 30; ++i) {
      const NormalExtended u{RandomSignificand(random), exponent};
      ASSERT_EQ((FourTenthsOf(u)), ModelOf(X87FourTenths(ExtendedOf(u)))) << Describe(u);
    }
  }
}

TEST(TenthChainTest, FourTenthsOfIsFourExtendedDivisionsForAnySignificand) {
  std::mt19937_64 random(14);
  for (int i = 0; i < 2000000; ++i) {
    const NormalExtended u{RandomSignificand(random), 16383 + static_cast<int>(random() % 5000)};
    ASSERT_EQ((FourTenthsOf(u)), ModelOf(X87FourTenths(ExtendedOf(u)))) << Describe(u);
  }
}

// Around every threshold between the regions, and at the ends of the binade, every significand
// within 3000: there the shifts of the four steps change.
TEST(TenthChainTest, FourTenthsOfIsFourExtendedDivisionsAtTheRegionEdges) {
  std::vector<std::uint64_t> edges(FourTenthsTable.thresholds.begin(),
                                   FourTenthsTable.thresholds.end());
  edges.push_back(0x8000000000000000);
  edges.push_back(0xFFFFFFFFFFFFFFFF);
  for (const std::uint64_t edge : edges) {
    for (std::uint64_t offset = 0; offset < 3000; ++offset) {
      for (const std::uint64_t m : {edge + offset, edge - 1 - offset}) {
        if ((m >> 63) == 0) continue;
        const NormalExtended u{m, 20000};
        ASSERT_EQ((FourTenthsOf(u)), ModelOf(X87FourTenths(ExtendedOf(u)))) << Describe(u);
      }
    }
  }
}

// Every rest mod 625 in every region, with random multiples of 625 around it: each entry of
// the table is used and checked.
TEST(TenthChainTest, FourTenthsOfIsFourExtendedDivisionsForEveryRestInEveryRegion) {
  std::mt19937_64 random(15);
  std::vector<std::uint64_t> starts{0x8000000000000000};
  starts.insert(starts.end(), FourTenthsTable.thresholds.begin(), FourTenthsTable.thresholds.end());
  starts.push_back(0);  // the end of the last region: 2^64
  for (std::size_t region = 0; region + 1 < starts.size(); ++region) {
    const std::uint64_t width =
        starts[region + 1] - starts[region];  // wraps to the right width at 2^64
    for (int i = 0; i < 200; ++i) {
      const std::uint64_t base = starts[region] + random() % (width - 1250) / 625 * 625;
      for (std::uint64_t rest = 0; rest < 625; ++rest) {
        const std::uint64_t m = base + 625 - base % 625 + rest;
        const NormalExtended u{m, 20000};
        ASSERT_EQ((FourTenthsOf(u)), ModelOf(X87FourTenths(ExtendedOf(u)))) << Describe(u);
      }
    }
  }
}

}  // namespace
