// TenfoldOf and ThreeTenfoldsOf against the x87's own multiplication by 10, value for value,
// over the significands and exponents where Str_Real uses them, ties and edges included.
#include "textio/tenfold_chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model_support.h"

namespace {

Extended X87Tenfold(Extended x) {
  volatile Extended ten = 10;  // a multiplication at run time, whatever the compiler knows of x
  return x * ten;
}

Extended X87ThreeTenfolds(Extended x) { return X87Tenfold(X87Tenfold(X87Tenfold(x))); }

// The models take normal values whose products stay normal; Str_Real uses them below 1.
constexpr int GreatestExponent = 16383;

std::uint64_t RandomSignificand(std::mt19937_64& random) { return random() | 0x8000000000000000; }

// A significand whose 5M drops exactly half of its last kept unit, with a random kept part:
// 5M = 2 mod 4 (M = 2 mod 4) below 0xCCCCCCCCCCCCCCCD, where 2 bits go; 5M = 4 mod 8 (M = 4
// mod 8) from there on, where 3 go. Both parities of the kept part come up.
std::uint64_t TieSignificand(std::mt19937_64& random) {
  const std::uint64_t m = RandomSignificand(random);
  return m < 0xCCCCCCCCCCCCCCCD ? (m & ~std::uint64_t{3}) | 2 : (m & ~std::uint64_t{7}) | 4;
}

TEST(TenfoldChainTest, TenfoldOfIsTheExtendedMultiplicationAtEveryExponent) {
  std::mt19937_64 random(21);
  for (int exponent = 1; exponent <= GreatestExponent; ++exponent) {
    for (int i = 0; i < 100; ++i) {
      const NormalExtended u{i % 4 == 0 ? TieSignificand(random) : RandomSignificand(random),
                             exponent};
      ASSERT_EQ((TenfoldOf(u)), ModelOf(X87Tenfold(ExtendedOf(u)))) << Describe(u);
    }
  }
}

// Random significands, ties with either parity of the kept bits, their neighbours one unit
// away, and the edges: the ends of the binade and both sides of 0xCCCCCCCCCCCCCCCD, where the
// number of dropped bits changes.
TEST(TenfoldChainTest, TenfoldOfIsTheExtendedMultiplicationForAnySignificand) {
  std::mt19937_64 random(22);
  for (int i = 0; i < 2000000; ++i) {
    const std::uint64_t tie = TieSignificand(random);
    for (const std::uint64_t m : {RandomSignificand(random), tie, tie - 1, tie + 1}) {
      if ((m >> 63) == 0) continue;
      const NormalExtended u{m, 16000};
      ASSERT_EQ((TenfoldOf(u)), ModelOf(X87Tenfold(ExtendedOf(u)))) << Describe(u);
    }
  }
  for (const std::uint64_t edge : {0x8000000000000000, 0xCCCCCCCCCCCCCCCD, 0xFFFFFFFFFFFFFFFF}) {
    for (std::uint64_t offset = 0; offset < 200000; ++offset) {
      for (const std::uint64_t m : {edge + offset, edge - 1 - offset}) {
        if ((m >> 63) == 0) continue;
        const NormalExtended u{m, 16000};
        ASSERT_EQ((TenfoldOf(u)), ModelOf(X87Tenfold(ExtendedOf(u)))) << Describe(u);
      }
    }
  }
}

TEST(TenfoldChainTest, ThreeTenfoldsOfIsThreeExtendedMultiplicationsAtEveryExponent) {
  std::mt19937_64 random(23);
  for (int exponent = 1; exponent <= GreatestExponent; ++exponent) {
    for (int i = 0; i < 60; ++i) {
      const NormalExtended u{i % 4 == 0 ? TieSignificand(random) : RandomSignificand(random),
                             exponent};
      ASSERT_EQ((ThreeTenfoldsOf(u)), ModelOf(X87ThreeTenfolds(ExtendedOf(u)))) << Describe(u);
    }
  }
}

TEST(TenfoldChainTest, ThreeTenfoldsOfIsThreeExtendedMultiplicationsForAnySignificand) {
  std::mt19937_64 random(24);
  for (int i = 0; i < 3000000; ++i) {
    const NormalExtended u{i % 4 == 0 ? TieSignificand(random) : RandomSignificand(random), 15000};
    ASSERT_EQ((ThreeTenfoldsOf(u)), ModelOf(X87ThreeTenfolds(ExtendedOf(u)))) << Describe(u);
  }
}

// Around every threshold between the regions and at the ends of the binade, every significand
// within 3000: there the drops of the three steps change.
TEST(TenfoldChainTest, ThreeTenfoldsOfIsThreeExtendedMultiplicationsAtTheRegionEdges) {
  std::vector<std::uint64_t> edges(ThreeTenfoldsTable.thresholds.begin(),
                                   ThreeTenfoldsTable.thresholds.end());
  edges.push_back(0x8000000000000000);
  edges.push_back(0xFFFFFFFFFFFFFFFF);
  for (const std::uint64_t edge : edges) {
    for (std::uint64_t offset = 0; offset < 3000; ++offset) {
      for (const std::uint64_t m : {edge + offset, edge - 1 - offset}) {
        if ((m >> 63) == 0) continue;
        const NormalExtended u{m, 15000};
        ASSERT_EQ((ThreeTenfoldsOf(u)), ModelOf(X87ThreeTenfolds(ExtendedOf(u)))) << Describe(u);
      }
    }
  }
}

// Every low byte in every region, with random high parts: each entry of the table is used and
// checked (the later steps' ties come from the low bits).
TEST(TenfoldChainTest, ThreeTenfoldsOfIsThreeExtendedMultiplicationsForEveryLowByteInEveryRegion) {
  std::mt19937_64 random(25);
  std::vector<std::uint64_t> starts{0x8000000000000000};
  starts.insert(starts.end(), ThreeTenfoldsTable.thresholds.begin(),
                ThreeTenfoldsTable.thresholds.end());
  starts.push_back(0);  // the end of the last region: 2^64
  for (std::size_t region = 0; region + 1 < starts.size(); ++region) {
    const std::uint64_t width =
        starts[region + 1] - starts[region];  // wraps to the right width at 2^64
    for (int i = 0; i < 400; ++i) {
      const std::uint64_t base =
          (starts[region] + 256 + random() % (width - 512)) & ~std::uint64_t{255};
      for (std::uint64_t low = 0; low < 256; ++low) {
        const NormalExtended u{base + low, 15000};
        ASSERT_EQ((ThreeTenfoldsOf(u)), ModelOf(X87ThreeTenfolds(ExtendedOf(u)))) << Describe(u);
      }
    }
  }
}

}  // namespace
