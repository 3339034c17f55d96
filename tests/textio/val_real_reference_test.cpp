// ValReal against its slow step-by-step reference: the same bits, the same position and the
// same exceptions that the run-time traps, token for token, on the edges where the fast paths
// begin and end and on random tokens of every shape.
#include "val_real_reference.h"
#include "reference_cases.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <random>
#include <string>
#include <vector>

#include "textio/powers_of_ten.h"
#include "textio/val_real.h"

namespace {

// The exceptions that matter: the three that trap under the run-time's control word, and
// underflow, which the final division may raise.
constexpr int Watched = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO | FE_UNDERFLOW;

struct Outcome {
  ExtendedBits bits;
  std::int32_t position;
  int exceptions;
};

template <typename Conversion>
Outcome Run(Conversion convert, const std::string& token) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::int32_t position = -1;
  const Extended value = convert(ShortString(token), position);
  const int exceptions = std::fetestexcept(Watched);
  std::feclearexcept(FE_ALL_EXCEPT);
  return {BitsOf(value), position, exceptions};
}

::testing::AssertionResult SameAsReference(const std::string& token) {
  const Outcome fast = Run(ValReal, token);
  const Outcome slow = Run(ReferenceValReal, token);
  if (fast.bits.Significand == slow.bits.Significand &&
      fast.bits.SignExponent == slow.bits.SignExponent && fast.position == slow.position &&
      fast.exceptions == slow.exceptions) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hex << "token " << token << ": got " << fast.bits.SignExponent << ":"
         << fast.bits.Significand << " at " << std::dec << fast.position << " flags "
         << fast.exceptions << std::hex << ", expected " << slow.bits.SignExponent << ":"
         << slow.bits.Significand << " at " << std::dec << slow.position << " flags "
         << slow.exceptions;
}

TEST(ValRealReferenceTest, TheTableIsTheChainOfRoundedProducts) {
  volatile Extended ten = 10;
  Extended power = 1;
  for (std::int32_t n = 0; n <= LargestFinitePowerOfTen; ++n) {
    const ExtendedBits table = BitsOf(PowerOfTenFromTable(n));
    const ExtendedBits chain = BitsOf(power);
    ASSERT_EQ(table.Significand, chain.Significand) << n;
    ASSERT_EQ(table.SignExponent, chain.SignExponent) << n;
    power = power * ten;
  }
  EXPECT_TRUE(power > std::numeric_limits<Extended>::max());
}

// Integers where the 64-bit integer path hands over to extended arithmetic: 2^64 - 1 and its
// neighbours, with up to 25 digits, a point at every place and a few exponents.
TEST(ValRealReferenceTest, AroundTheEndOfTheExactIntegers) {
  const std::string stems[] = {
      "18446744073709551615",    "18446744073709551616",       "18446744073709551614",
      "18446744073709551610",    "18446744073709551619",       "1844674407370955161",
      "1844674407370955162",     "9999999999999999999",        "99999999999999999999",
      "12345678901234567890123", "10000000000000000000000000", "9223372036854775808",
      "9223372036854775807"};
  for (const std::string& stem : stems) {
    for (const char* tail : {"", "0", "5", "9", "99999"}) {
      const std::string digits = stem + tail;
      for (std::size_t point = 0; point <= digits.size(); ++point) {
        const std::string number = digits.substr(0, point) + "." + digits.substr(point);
        for (const char* exponent : {"", "e0", "e3", "e-3", "e-30", "e300", "e-4950"}) {
          ASSERT_TRUE(SameAsReference(number + exponent));
          ASSERT_TRUE(SameAsReference("-" + number + exponent));
        }
      }
      ASSERT_TRUE(SameAsReference(digits));
    }
  }
}

// Every exponent the scaling meets, on both sides of each step of it: the table's end, the
// first overflowing power, the split at 4930 and the last count that can stay finite.
TEST(ValRealReferenceTest, EveryExponentOfTheScaling) {
  const std::vector<std::string> mantissas = {"1",   "0",   "-0",      "9",
                                              "119", "0.5", "3.14159", "12345678901234567890"};
  std::vector<std::int64_t> exponents;
  for (std::int64_t e = 0; e <= 5000; e += e < 40 ? 1 : 37) exponents.push_back(e);
  for (std::int64_t e = 4920; e <= 4940; ++e) exponents.push_back(e);
  for (std::int64_t e = 9850; e <= 9870; ++e) exponents.push_back(e);
  for (std::int64_t e : {2147483646LL, 2147483647LL, 2147483648LL, 99999999999LL})
    exponents.push_back(e);
  for (const std::string& mantissa : mantissas) {
    for (const std::int64_t e : exponents) {
      for (const char* sign : {"", "+", "-"}) {
        const std::string token = mantissa + "e" + sign + std::to_string(e);
        ASSERT_TRUE(SameAsReference(token));
        ASSERT_TRUE(SameAsReference(token + "x"));
      }
    }
  }
}

// Random tokens: numbers of every length and shape, and strings of the bytes a number is made
// of, which are mostly no number at all.
TEST(ValRealReferenceTest, RandomTokens) {
  std::mt19937_64 random(15);
  const auto below = [&](std::uint64_t n) { return random() % n; };
  const auto digits = [&](std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += static_cast<char>('0' + below(10));
    return s;
  };
  for (int i = 0; i < ReferenceCases(300000); ++i) {
    std::string token;
    if (below(4) == 0) {
      static const char alphabet[] = "0123456789.eE+- \tx";
      const std::size_t length = below(12);
      for (std::size_t k = 0; k < length; ++k) token += alphabet[below(sizeof alphabet - 1)];
    } else {
      if (below(3) == 0) token += below(2) == 0 ? "-" : "+";
      token += digits(below(4) == 0 ? below(60) : below(22));
      if (below(2) == 0) token += "." + digits(below(4) == 0 ? below(200) : below(22));
      if (below(2) == 0) {
        token += below(2) == 0 ? "e" : "E";
        if (below(2) == 0) token += below(2) == 0 ? "-" : "+";
        token += std::to_string(below(8) == 0 ? below(10000) : below(400));
      }
    }
    ASSERT_TRUE(SameAsReference(token.substr(0, 255)));
  }
}

}  // namespace
