// The ten-byte form of extended values: the x87's byte order on every processor, and on the
// x87 the bytes it stores itself.
#include "textio/extended_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "textio/extended.h"

namespace {

// Checks the ten-byte form of an extended value against a table that pairs a significand and
// exponent word with the expected bytes. The same rows drive two tests: one converts the bits with
// integers, the other builds a real value from them and copies its memory, so both must agree with
// the same literals.
struct TenBytesCase {
  ExtendedBits Bits;
  ExtendedTenBytes Bytes;
};

void PrintTo(const TenBytesCase& c, std::ostream* os) {
  *os << std::hex << c.Bits.Significand << ' ' << c.Bits.SignExponent;
}

class TenBytes : public testing::TestWithParam<TenBytesCase> {};

TEST_P(TenBytes, AreTheSignificandThenTheSignAndExponentLeastSignificantFirst) {
  EXPECT_EQ(TenBytesOf(GetParam().Bits), GetParam().Bytes);
}

TEST_P(TenBytes, AreWhatTheX87Stores) {
  if (EXTENDED_IN_SOFTWARE) GTEST_SKIP() << "the software type stores its own members";
  const Extended x = ExtendedFromBits(GetParam().Bits.Significand, GetParam().Bits.SignExponent);
  ExtendedTenBytes stored{};
  // The x87 format fills ten bytes, but the type may be larger because of padding, so the copy
  // takes only the array's size.
  std::memcpy(stored.data(), &x, stored.size());
  EXPECT_EQ(stored, GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    ExtendedFormat, TenBytes,
    testing::Values(
        TenBytesCase{{0x8000000000000000, 0x3FFF}, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        TenBytesCase{{0xCCCCCCCCCCCCCCCD, 0xBFFB},
                     {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0xBF}},
        TenBytesCase{{0x0123456789ABCDEF, 0x0001},
                     {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, 0x01, 0x00}},
        TenBytesCase{{0xC000000000000000, 0xFFFF}, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF}}));

}  // namespace
