// The two-halves 128-bit integer against the compiler's own, operation by operation, on edge
// values and random ones; where the compiler has none (32-bit processors) the soft extended
// type's tests stand on it instead.
#include "textio/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#if defined(__SIZEOF_INT128__)

namespace {

// __extension__ keeps a pedantic build quiet about a type that is not in the C++ standard.
__extension__ typedef unsigned __int128 Native;

// FromHalves takes the high half first; the second cast keeps just the low 64 bits of x.
PortableUint128 PortableOf(Native x) {
  return PortableUint128::FromHalves(static_cast<std::uint64_t>(x >> 64),
                                     static_cast<std::uint64_t>(x));
}

// Standard streams cannot print a native 128-bit integer, so a failure shows its two halves as
// separate numbers.
void ExpectSame(PortableUint128 portable, Native native, const char* operation) {
  EXPECT_EQ(portable, PortableOf(native))
      << operation << " high " << static_cast<std::uint64_t>(native >> 64) << " low "
      << static_cast<std::uint64_t>(native);
}

// The halves sit at the 32-bit and 64-bit limits, where a carry or borrow crosses a word. All 11 ×
// 11 = 121 pairs come first, then 2000 random values; the fixed seed repeats the same list in
// every run.
std::vector<Native> Values() {
  const std::uint64_t halves[] = {0,
                                  1,
                                  2,
                                  0x7FFFFFFF,
                                  0x80000000,
                                  0xFFFFFFFF,
                                  0x100000000,
                                  0x7FFFFFFFFFFFFFFF,
                                  0x8000000000000000,
                                  0xFFFFFFFFFFFFFFFE,
                                  0xFFFFFFFFFFFFFFFF};
  std::vector<Native> values;
  for (const std::uint64_t high : halves)
    for (const std::uint64_t low : halves) values.push_back(static_cast<Native>(high) << 64 | low);
  std::mt19937_64 random(128);
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<Native>(random()) << 64 | random());
  return values;
}

TEST(PortableUint128, EveryOperationGivesTheBitsOfTheCompilersType) {
  const std::vector<Native> values = Values();
  std::mt19937_64 random(3);
  for (const Native a : values) {
    const Native b = values[random() % values.size()];
    const PortableUint128 pa = PortableOf(a), pb = PortableOf(b);
    ExpectSame(pa + pb, a + b, "+");
    ExpectSame(pa - pb, a - b, "-");
    ExpectSame(pa * pb, a * b, "*");
    ExpectSame(pa | pb, a | b, "|");
    ExpectSame(pa & pb, a & b, "&");
    EXPECT_EQ(pa < pb, a < b);
    EXPECT_EQ(pa <= pb, a <= b);
    EXPECT_EQ(pa > pb, a > b);
    EXPECT_EQ(pa >= pb, a >= b);
    EXPECT_EQ(pa == pb, a == b);
    EXPECT_EQ(static_cast<std::uint64_t>(pa), static_cast<std::uint64_t>(a));
    // Both sides of 32 and 64 are here, as bits start to cross between the halves there. Counts
    // stay within 0 to 127, because shifting the native type by 128 is undefined.
    for (const int n : {0, 1, 2, 31, 32, 49, 63, 64, 65, 112, 126, 127}) {
      ExpectSame(pa << n, a << n, "<<");
      ExpectSame(pa >> n, a >> n, ">>");
    }
    // Divisors are 64 bits wide: the low half of b, made odd about half of the time. A low half of
    // 0 can stay 0, and then only the two division checks are skipped.
    const auto divisor = static_cast<std::uint64_t>(b) | (random() % 2 == 0 ? 1 : 0);
    if (divisor == 0) continue;
    ExpectSame(pa / divisor, a / divisor, "/");
    ExpectSame(pa % divisor, a % divisor, "%");
  }
}

}  // namespace

#endif
