// The constants that the compiler folds for Str_Real are the values the x87 computes at run time.
#include "textio/real_kinds.h"

#include <gtest/gtest.h>

#include "model_support.h"

namespace {

TEST(RealKindsTest, TheLimitsOfEveryRowAreTheExtendedDifferences) {
  for (const RealKind& kind : RealKinds) {
    volatile Extended c = ExtendedOf(kind.c);  // subtractions at run time
    EXPECT_EQ((kind.oneMinusC), ModelOf(1 - c));
    EXPECT_EQ((kind.tenthMinusC), ModelOf(Tenth - c));
  }
}

TEST(RealKindsTest, TheCorrectionsAreTheBytesOfTheTable) {
  EXPECT_EQ((RealKinds[RealSingle].c), (NormalExtended{0xFFFFFFFFF8CB535A, 0x3FE7}));
  EXPECT_EQ((RealKinds[RealDouble].c), (NormalExtended{0x800000000C4D485B, 0x3FCB}));
  EXPECT_EQ((RealKinds[RealExtended].c), (NormalExtended{0x800000000759A1CE, 0x3FC0}));
  EXPECT_EQ((RealKinds[RealComp].c), (RealKinds[RealDouble].c));
  EXPECT_EQ((RealKinds[RealCurrency].c), (RealKinds[RealExtended].c));
  EXPECT_EQ((RealKinds[RealFloat128].c), (RealKinds[RealExtended].c));
}

TEST(RealKindsTest, HalfUnitsAreTheExtendedQuotients) {
  volatile Extended m = 1;  // 1 multiplied by 10, P times, and 0.5 / m, at run time
  for (int p = 0; p <= MaxBudget; ++p) {
    EXPECT_EQ((HalfUnits.at[p]), ModelOf(Extended(0.5) / m)) << "P = " << p;
    m = m * 10;
  }
}

}  // namespace
