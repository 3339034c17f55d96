// ValReal: the accepted and rejected tokens, the bits of the delivered values, and the
// overflow that only the scaling can raise.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model_support.h"
#include "textio/val_real.h"

namespace {

// Comparing bits tells minus zero from plus zero and shows a difference of one unit, which a
// comparison of values or a short printout could hide.
std::uint64_t DoubleBits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// The caller's store of a value read into a double.
std::uint64_t StoredBits(Extended x) { return DoubleBits(static_cast<double>(x)); }

::testing::AssertionResult SameBits(Extended actual, Extended expected) {
  // The operator == would take -0 and +0 as equal, so the significand and the sign with exponent
  // are compared as integers.
  const ExtendedBits a = BitsOf(actual);
  const ExtendedBits e = BitsOf(expected);
  if (a.Significand == e.Significand && a.SignExponent == e.SignExponent)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hex << "got " << a.SignExponent << ":" << a.Significand << ", expected "
         << e.SignExponent << ":" << e.Significand;
}

struct Accepted {
  const char* token;
  Extended value;
};

TEST(ValRealTest, AcceptedTokensGiveTheirValueAndPositionZero) {
  // The zeros carry a sign on purpose: -0e5 and -1e-5000 must both give minus zero. 1e-9862 is the
  // smallest power accepted without overflow, as 9862 = 4930 + 4932 and 10^4932 is the last finite
  // power.
  const Accepted cases[] = {
      {"1.5e3", 1500},
      {"5.", 5},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.e2", 500},
      {"+5", 5},
      {"007", 7},
      {"1E5", 100000},
      {"1e5", 100000},
      {"1e+5", 100000},
      {"1e05", 100000},
      {"1E-0", 1},
      {"-0", -0.0L},
      {"-0.0", -0.0L},
      {"-0e5", -0.0L},
      {"1e-5000", 0},
      {"-1e-5000", -0.0L},
      {"1e-9862", 0},
      {"0e9862", 0},
      {" \t5", 5},
      {"123456789012345678", ExtendedFromBits(0xDB4DA5D31879A700, 0x4037)},
  };
  for (const auto& c : cases) {
    // Starts at a value no conversion should deliver, so a position left unset fails the check.
    std::int32_t position = -1;
    const Extended value = ValReal(ShortString(c.token), position);
    EXPECT_EQ(position, 0) << c.token;
    EXPECT_TRUE(SameBits(value, c.value)) << c.token;
  }
}

struct Rejected {
  std::string token;
  std::int32_t position;
};

// Positions count from 1, and a token that ends too early is rejected one past its end: "1e" gives
// 3 and the empty token 1. Blanks are skipped only in front, so "5 " stops at 2. The value is plus
// zero even after a minus sign, as in "-1,5".
TEST(ValRealTest, RejectedTokensGivePlusZeroAndTheFirstRejectedPosition) {
  const Rejected cases[] = {
      {"1,5", 2}, {"1.2.3", 4}, {".", 2},    {"-", 2},     {"+", 2},      {"e5", 1},  {".e1", 2},
      {"--5", 2}, {"+-5", 2},   {"1e", 3},   {"1e+", 4},   {"1E-", 4},    {"1ex", 3}, {"1e5.5", 4},
      {"1d5", 2}, {"1e5x", 4},  {"$10", 1},  {"0x10", 2},  {"Inf", 1},    {"NaN", 1}, {"", 1},
      {"5 ", 2},  {"-1,5", 3},  {"\xA0", 1}, {"1\xAE", 2}, {"12\xE1", 3},
  };
  for (const auto& c : cases) {
    // Here 0 would mean acceptance, so a position left unset fails as well.
    std::int32_t position = 0;
    const Extended value = ValReal(ShortString(c.token), position);
    EXPECT_EQ(position, c.position) << c.token;
    EXPECT_TRUE(SameBits(value, 0)) << c.token;
  }
}

// Uses EXPECT_EQ because the ASSERT macros return without a value and so cannot stand in a
// function that returns one.
Extended Convert(const char* token) {
  std::int32_t position = -1;
  const Extended value = ValReal(ShortString(token), position);
  EXPECT_EQ(position, 0) << token;
  return value;
}

TEST(ValRealTest, MinusZeroIsStoredWithItsSign) {
  EXPECT_EQ(StoredBits(Convert("-0")), 0x8000000000000000u);
}

// The token becomes 1 ÷ 10, a single rounding. 0.1 is 1.6 × 2^-4, hence the biased exponent 16383
// - 4 = 0x3FFB, and the repeating significand rounds up in its last digit from C to D.
TEST(ValRealTest, OneTenthIsTheNearestExtendedAndStoresAsTheNearestDouble) {
  const ExtendedBits bits = BitsOf(Convert("0.1"));
  EXPECT_EQ(bits.Significand, 0xCCCCCCCCCCCCCCCDu);
  EXPECT_EQ(bits.SignExponent, 0x3FFBu);
  EXPECT_EQ(StoredBits(Convert("0.1")), 0x3FB999999999999Au);
}

// Powers up to 10^27 are exact in 64 bits, since 5^27 is below 2^64. From 10^28 on the chain of
// products rounds, and by 10^30 the result has drifted one unit from the nearest value.
TEST(ValRealTest, TenToTheThirtyIsOneUnitBelowTheNearestExtended) {
  const Extended value = Convert("1e30");
  const ExtendedBits bits = BitsOf(value);
  EXPECT_EQ(bits.Significand, 0xC9F2C9CD04674EDEu);
  // value = significand × 2^36: biased exponent 16383 + 63 + 36.
  EXPECT_EQ(bits.SignExponent, 16383 + 63 + 36);
  // The C library can serve as a check only where long double has the full 64-bit significand.
  if (LongDoubleHoldsExtended) {
    EXPECT_TRUE(SameBits(value, TowardZero(std::strtold("1e30", nullptr))));
  }
}

TEST(ValRealTest, DoubleRoundingIsVisibleInTheStoredValue) {
  // 491 ÷ 10^8 lands exactly halfway between two doubles; ties to even rounds it up.
  const Extended small = Convert("491e-8");
  // A store into a double drops 11 of the 64 significand bits, a range of 0x800, so 0x400 is
  // exactly half of the last kept unit. strtod rounds the exact decimal value only once and ends
  // one unit lower.
  EXPECT_EQ(BitsOf(small).Significand & 0x7FF, 0x400u);
  EXPECT_EQ(StoredBits(small), 0x3ED4981285E98E7Au);
  EXPECT_EQ(DoubleBits(std::strtod("491e-8", nullptr)), 0x3ED4981285E98E79u);

  EXPECT_EQ(StoredBits(Convert("83e25")), 0x4585747AB143E354u);
  EXPECT_EQ(DoubleBits(std::strtod("83e25", nullptr)), 0x4585747AB143E353u);
}

// Up to 19 digits form an exact integer and 10^k is exact up to k = 27, so a token with a
// fraction or with an exponent, but not both, takes a single rounding: it must agree with
// the correctly rounded conversion of the C library.
TEST(ValRealTest, TokensWithOneRoundingAreCorrectlyRounded) {
  if (!LongDoubleHoldsExtended) GTEST_SKIP() << "long double is a double here";
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&](std::uint64_t bound) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a generator repeat after short periods, so the draw uses the upper 31
    // bits.
    return (state >> 33) % bound;
  };
  for (int i = 0; i < 5000; ++i) {
    std::string token = next(2) == 0 ? "-" : "";
    const std::uint64_t digits = 1 + next(19);
    // 0 puts the point before the first digit, digits puts it after the last, and digits + 1
    // leaves it out. Only that last case gets an exponent, from 0 to 27, which keeps each token to
    // one rounding.
    const std::uint64_t point = next(digits + 2);  // digits + 1: no point at all
    for (std::uint64_t d = 0; d < digits; ++d) {
      if (d == point) token += '.';
      token += static_cast<char>('0' + next(10));
    }
    // The loop ends before d reaches digits, so a trailing point is added here.
    if (point == digits) token += '.';
    if (point > digits) token += (next(2) == 0 ? "e-" : "e") + std::to_string(next(28));
    std::int32_t position = -1;
    const Extended value = ValReal(ShortString(token), position);
    ASSERT_EQ(position, 0) << token;
    ASSERT_TRUE(SameBits(value, std::strtold(token.c_str(), nullptr))) << token;
  }
}

TEST(ValRealTest, LargePowersOfTenStayWithinTheErrorOfTheirRoundedProducts) {
  if (!LongDoubleHoldsExtended) GTEST_SKIP() << "long double is a double here";
  struct Case {
    const char* token;
    int products;
  } cases[] = {{"1e400", 400}, {"1e4932", 4932}, {"1e-4000", 4000}};
  for (const auto& c : cases) {
    const Extended value = Convert(c.token);
    const Extended nearest = std::strtold(c.token, nullptr);
    ASSERT_TRUE(std::isfinite(static_cast<long double>(value))) << c.token;
    // Rounding to 64 bits adds a relative error of at most 2^-64, so the bound grows with the
    // number of products: 402 × 2^-64 for 1e400. The extra 2 leaves room for roundings outside the
    // products, such as the final scaling and strtold's own.
    EXPECT_LE(
        std::fabs(static_cast<long double>(value - nearest)) / static_cast<long double>(nearest),
        (c.products + 2) * 0x1p-64L)
        << c.token;
  }
}

class OverflowFlag : public ::testing::Test {
 protected:
  // Converts with every exception masked, as a test process runs, and tells whether the
  // extended arithmetic raised the overflow flag.
  static bool Overflows(const std::string& token, std::int32_t* position = nullptr) {
    // The flags are sticky: one left from earlier arithmetic would count as raised by this
    // conversion.
    ClearExtendedExceptions();
    std::int32_t p = -1;
    last_ = ValReal(ShortString(token), p);
    const bool raised = (ExtendedExceptions() & ExtendedOverflow) != 0;
    ClearExtendedExceptions();
    if (position != nullptr) *position = p;
    return raised;
  }
  // Holds the value of the latest conversion only, so a test must check it before the next call of
  // Overflows.
  static inline Extended last_ = 0;
};

TEST_F(OverflowFlag, RaisedWhenTheScalingLeavesTheExtendedRange) {
  const std::string beyond32Bits = "1e" + std::string(11, '9');
  // 119e4930 has a finite power, but its product passes the greatest extended value, about 1.1897
  // × 10^4932. 1e-9863 and 0e9863 overflow in the power itself: 4933 remains after the first 4930,
  // although the true results are tiny or zero.
  const std::string cases[] = {"119e4930",     "1e5000",
                               "-1e5000",      "1e-9863",
                               "0e9863",       "1e99999x",
                               beyond32Bits,   "1e-" + std::string(11, '9'),
                               "5e2147483647", "1e" + std::string(200, '9')};
  for (const auto& token : cases) EXPECT_TRUE(Overflows(token)) << token;
}

TEST_F(OverflowFlag, NotRaisedInsideTheRange) {
  // 1e4932 and 1e-9862 sit at the last finite power; 1e-5000 ends in zero, which is an underflow
  // and must not set the overflow flag.
  const char* cases[] = {"1e4932", "1e-9862", "0e9862", "1e400", "1e-5000", "-1e4932", "491e-8"};
  for (const char* token : cases) EXPECT_FALSE(Overflows(token)) << token;
}

TEST_F(OverflowFlag, TrailingBytesAreRejectedOnlyAfterTheScalingOverflowed) {
  std::int32_t position = 0;
  EXPECT_TRUE(Overflows("1e99999x", &position));
  // The x is the eighth byte, so the whole exponent was read before the rejection.
  EXPECT_EQ(position, 8);
  EXPECT_TRUE(SameBits(last_, 0));
}

TEST_F(OverflowFlag, ExponentDigitsBeyond32BitsDoNotWrapAround) {
  // 2^31 would wrap to a negative count and 2^32 + 10 to 10: both would scale quietly.
  for (const char* token : {"1e2147483648", "1e4294967306", "1e-4294967306"}) {
    EXPECT_TRUE(Overflows(token)) << token;
  }
  EXPECT_TRUE(Overflows("2e99999999999"));
  EXPECT_TRUE(std::isinf(static_cast<long double>(last_)) && last_ > 0);
  EXPECT_TRUE(Overflows("-2e99999999999"));
  EXPECT_TRUE(std::isinf(static_cast<long double>(last_)) && last_ < 0);
  // Dividing by the infinite power gives plus zero, so only the flag tells of the overflow.
  EXPECT_TRUE(Overflows("2e-99999999999"));
  EXPECT_TRUE(SameBits(last_, 0));
}

// The run-time's floating-point setting: overflow, zero divide and invalid operation trap.
void LoadStartUpControlWord() {
  // An overflow flag still set from before could trap once its mask is lifted, ahead of the
  // conversion under test.
  ClearExtendedExceptions();
  LoadExtendedControl(0x1332);
}

// Meant to run inside EXPECT_EXIT, in a child process, so the signal action and the control word
// do not reach the other tests.
void ConvertUnderTraps(const char* token) {
  // The default action, not a sanitizer's handler, so that the trap ends the process by SIGFPE.
  std::signal(SIGFPE, SIG_DFL);
  LoadStartUpControlWord();
  std::int32_t position = -1;
  ValReal(ShortString(token), position);
  // Reached only if nothing trapped. It ends the process without running exit handlers or static
  // destructors under the trapping control word; returning instead would fail the death test.
  std::_Exit(0);
}

TEST(ValRealDeathTest, OverflowTrapsUnderTheStartUpControlWord) {
  // 1e99999x must trap although its last byte makes it no number, because the scaling runs before
  // the rejection.
  for (const char* token : {"1e5000", "1e99999x", "0e9863", "1e99999999999"}) {
    EXPECT_EXIT(ConvertUnderTraps(token), ::testing::KilledBySignal(SIGFPE), "") << token;
  }
}

TEST(ValRealDeathTest, NoTrapInsideTheRangeUnderTheStartUpControlWord) {
  // The same limits as for the flag: 1e-5000 may underflow and 491e-8 is inexact, and neither may
  // end the process.
  for (const char* token : {"1e4932", "1e-9862", "0e9862", "491e-8", "1e-5000"}) {
    EXPECT_EXIT(ConvertUnderTraps(token), ::testing::ExitedWithCode(0), "") << token;
  }
}

}  // namespace
