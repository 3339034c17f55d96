// Str_Real: the default form, the fixed form and other widths, character for character,
// the other real type codes, and any 80-bit pattern with any width and decimals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "textio/str_real.h"
#include "textio/write.h"

namespace {

// The expected texts are written as the tables write them: "␣" stands for one blank.
std::string Text(std::string_view pattern) {
  constexpr std::string_view blankSign = "\u2423";
  std::string text;
  while (!pattern.empty()) {
    if (pattern.substr(0, blankSign.size()) == blankSign) {
      text += ' ';
      pattern.remove_prefix(blankSign.size());
    } else {
      text += pattern.front();
      pattern.remove_prefix(1);
    }
  }
  return text;
}

std::string Convert(std::int32_t width, std::int32_t decimals, Extended value,
                    std::int32_t realType = RealDouble) {
  return std::string(Str_Real(width, decimals, value, realType).View());
}

struct Row {
  const char* what;
  Extended value;
  const char* text;
};

Extended Double(double d) { return d; }

const Extended PlusInfinity = std::numeric_limits<Extended>::infinity();
const Extended QuietNaN = std::numeric_limits<Extended>::quiet_NaN();

TEST(StrRealTest, DefaultFormOfADouble) {
  const Row rows[] = {
      {"0", 0.0L, "␣0.00000000000000E+000"},
      {"negative zero", -0.0L, "-0.00000000000000E+000"},
      {"0.5", 0.5L, "␣5.00000000000000E-001"},
      {"-2", -2.0L, "-2.00000000000000E+000"},
      {"1/3 computed in 80 bits", Extended(1) / 3, "␣3.33333333333334E-001"},
      {"the double nearest 1/3", Double(1.0 / 3.0), "␣3.33333333333334E-001"},
      {"the double nearest 2/3", Double(2.0 / 3.0), "␣6.66666666666667E-001"},
      {"the double nearest 0.1", Double(0.1), "␣1.00000000000000E-001"},
      {"the double nearest 1E-5", Double(1e-5), "␣1.00000000000000E-005"},
      {"the double nearest 123456.789", Double(123456.789), "␣1.23456789000000E+005"},
      {"1E20", 1e20L, "␣1.00000000000000E+020"},
      {"the double nearest 2.5E-310", Double(2.5e-310), "␣2.50000000000002E-310"},
      {"the smallest positive double", Double(std::numeric_limits<double>::denorm_min()),
       "␣4.94065645841247E-324"},
      {"the largest double", Double(std::numeric_limits<double>::max()), "␣1.79769313486232E+308"},
      {"the double nearest 9.999999999999995", Double(9.999999999999995), "␣9.99999999999999E+000"},
      {"the 80-bit value nearest 9.999999999999995", ExtendedFromBits(0x9FFFFFFFFFFFE97B, 0x4002),
       "␣1.00000000000000E+001"},
      {"the double nearest 19.999999999999998", Double(19.999999999999998),
       "␣␣2.0000000000000E+001"},
      {"the double nearest 1234567890.999999", Double(1234567890.999999), "␣␣1.2345678910000E+009"},
      {"the largest double below 10", Double(std::nextafter(10.0, 0.0)), "␣␣1.0000000000000E+001"},
      {"the 80-bit value nearest 9.9999999999999999", ExtendedFromBits(0x9FFFFFFFFFFFFF8D, 0x4002),
       "␣␣1.0000000000000E+001"},
      {"the largest double below 1", Double(1.0 - 0x1p-53), "␣␣1.0000000000000E+000"},
      {"999999999999999.5", Double(999999999999999.5), "␣1.000000000000000E+015"},
      {"the double 99999999999999.96875", Double(99999999999999.96875), "␣1.000000000000000E+014"},
      {"the double 999999999999999.375", Double(999999999999999.375), "␣9.99999999999999E+014"},
      {"the double 9999999999999996", Double(9999999999999996.0), "␣1.000000000000000E+016"},
      {"the double 9999999999999998", Double(9999999999999998.0), "␣1.00000000000000E+016"},
      {"plus infinity", PlusInfinity, "␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣+Inf"},
      {"minus infinity", -PlusInfinity, "␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣-Inf"},
      {"a NaN", QuietNaN, "␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣Nan"},
      {"a NaN with its sign bit set", -QuietNaN, "␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣Nan"},
      // Only the 63 bits below the explicit top bit tell an infinity from a NaN.
      {"a pseudo-infinity (top bit clear)", ExtendedFromBits(0, 0x7FFF), "␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣+Inf"},
      {"a negative pseudo-infinity", ExtendedFromBits(0, 0xFFFF), "␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣-Inf"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Convert(NoWidth, -1, row.value), Text(row.text)) << row.what;
}

TEST(StrRealTest, FixedFormWithFourDecimalsInAFieldOfTwo) {
  const Row rows[] = {
      {"0", 0.0L, "0.0000"},
      {"negative zero", -0.0L, "-0.0000"},
      {"0.5", 0.5L, "0.5000"},
      {"-2", -2.0L, "-2.0000"},
      {"the double nearest 1/3", Double(1.0 / 3.0), "0.3333"},
      {"the double nearest 2/3", Double(2.0 / 3.0), "0.6667"},
      {"the double nearest 1E-5", Double(1e-5), "0.0000"},
      {"the double nearest -1E-5", Double(-1e-5), "-0.0000"},
      {"the double nearest 0.00005", Double(0.00005), "0.0001"},
      {"the double nearest 0.00015", Double(0.00015), "0.0002"},
      {"the double nearest 0.05", Double(0.05), "0.0500"},
      {"the double nearest 123456.789", Double(123456.789), "123456.7890"},
      {"the double nearest 12345.67895", Double(12345.67895), "12345.6789"},
      {"the double nearest 0.99995", Double(0.99995), "1.0000"},
      {"the double nearest 9.99995", Double(9.99995), "10.0000"},
      {"the double nearest -9.99995", Double(-9.99995), "-10.0000"},
      {"1E20", 1e20L, "100000000000000000000.0000"},
      {"the double nearest 123456789012345678", Double(123456789012345678.0),
       "123456789012346000.0000"},
      {"the double 999999999999999.375", Double(999999999999999.375), "999999999999999.0000"},
      {"the double nearest 1E35", Double(1e35), "100000000000000000000000000000000000.0000"},
      {"the double nearest 1E36", Double(1e36), "␣1.00000000000000E+036"},
      {"the double nearest -1E36", Double(-1e36), "-1.00000000000000E+036"},
      {"the double nearest 2.5E-310", Double(2.5e-310), "0.0000"},
      {"plus infinity", PlusInfinity, "+Inf"},
  };
  for (const Row& row : rows) EXPECT_EQ(Convert(2, 4, row.value), Text(row.text)) << row.what;
}

TEST(StrRealTest, OtherWidthsAndDecimals) {
  const struct {
    std::int32_t width;
    std::int32_t decimals;
    double value;
    const char* text;
  } rows[] = {
      {0, -1, 0.5, "␣5.0E-001"},  // width raised to 9, 2 digits
      {10, -1, 0.5, "␣5.00E-001"},
      {12, -1, 0.5, "␣5.0000E-001"},
      {25, -1, 0.5, "␣␣␣␣5.00000000000000E-001"},
      {-5, -1, 0.5, "␣5.00000000000000E-001"},  // no blanks, 15 digits
      {9, -1, 123.456, "␣1.2E+002"},
      {9, -1, 9.7, "␣9.7E+000"},
      {9, -1, 9.97, "␣1.00E+001"},  // carry as the budget runs out: one more digit
      {2, 0, 2.5, "␣3"},
      {2, 0, 0.4, "␣0"},
      {0, 0, -0.5, "-1"},
      {0, 0, 0.5 - 0x1p-52, "1"},  // v + c rounds to 0.5 itself: a tie at half a unit rounds up
      {0, 1, 0.35, "0.4"},
      {0, 20, 0.1, "0.100000000000000"},  // decimals cut to 15
      {8, 2, 3.14159, "␣␣␣␣3.14"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Convert(row.width, row.decimals, row.value), Text(row.text))
        << "width " << row.width << ", decimals " << row.decimals << ", value " << row.value;
  }
}

// The other rows of the type table in the default form. The texts are worked out by hand,
// following the steps: for 2 the integer phase writes "2", the rest is 0 + c (+ half a unit
// of the last digit when c reaches it), multiplied out digit by digit; so the large c of a
// single shows in its last digits, and a currency value carries its c into the 19th place.
TEST(StrRealTest, OtherRealTypesInTheDefaultForm) {
  const struct {
    std::int32_t realType;
    Extended value;
    const char* text;
  } rows[] = {
      // Single: 10 digits, 2 exponent digits; 2 + c + 5E-10 = 2.00000011970928955.
      {RealSingle, 2.0L, "␣2.000000119E+00"},
      // 1E20 = 1E20 / 10^20 exactly; ten integer digits, the 11th (0) does not round.
      {RealSingle, 1e20L, "␣1.000000000E+20"},
      // The exponent gets as many digits as it needs: here three, one past the width of 16.
      {RealSingle, Double(1e100), "␣1.000000000E+100"},
      // Extended: 17 digits, 4 exponent digits; c < 5E-17 is too small to add the half unit.
      {RealExtended, 2.0L, "␣2.0000000000000000E+0000"},
      // 0.333...3342585 + c + 5E-18 = 0.3333333333333333384510...: 17 threes.
      {RealExtended, Extended(1) / 3, "␣3.3333333333333333E-0001"},
      // Comp: the 15 digits of a double with 4 exponent digits, 23 characters.
      {RealComp, 2.0L, "␣2.00000000000000E+0000"},
      // Currency: 23 digits; 0 + c + 5E-23 = 1.0847021725E-19 shows from the 19th decimal;
      // the exponent has no least length.
      {RealCurrency, 2.0L, "␣2.0000000000000000001084E+0"},
      // 0.5 + c is 0.5 + 2^-63 (c is two units of 0.5's last place, h far below one);
      // times 10 it is a tie that rounds to 5 + 2^-60, whose digits follow the 5.
      {RealCurrency, 0.5L, "␣5.0000000000000000008673E-1"},
      // 128-bit real: the row of the extended.
      {RealFloat128, -2.0L, "-2.0000000000000000E+0000"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Convert(NoWidth, -1, row.value, row.realType), Text(row.text))
        << "type " << row.realType << ", value " << static_cast<double>(row.value);
  }
}

// Widths above 255: the short string is padded to 255 characters at most; the blank count
// does not wrap modulo 256.
TEST(StrRealTest, WidthsAbove255PadTo255) {
  const std::string digits = Text("␣5.00000000000000E-001");
  for (std::int32_t width :
       {255, 256, 300, 511, 512, 100000, std::numeric_limits<std::int32_t>::max()}) {
    const std::string text = Convert(width, -1, 0.5L);
    EXPECT_EQ(text, std::string(255 - digits.size(), ' ') + digits) << "width " << width;
  }
  EXPECT_EQ(Convert(300, 4, PlusInfinity), std::string(251, ' ') + "+Inf");
}

// Any 80-bit pattern: infinities, NaNs, pseudo-infinities and pseudo-NaNs (top bit clear),
// unnormals, denormals and pseudo-denormals, the extremes of the format, each with widths
// and decimals far outside the usual ones and every type code (and codes without a row).
TEST(StrRealTest, AnyBitPatternStaysWithinTheShortString) {
  struct Pattern {
    std::uint64_t significand;
    std::uint16_t signExponent;
  };
  std::vector<Pattern> patterns = {
      // clang-format off
      {0x8000000000000000, 0x7FFF}, {0x8000000000000000, 0xFFFF},  // infinities
      {0xC000000000000000, 0x7FFF}, {0xA000000000000001, 0xFFFF},  // NaNs
      {0x0000000000000000, 0x7FFF}, {0x0000000000000001, 0x7FFF},  // pseudo-infinity, pseudo-NaN
      {0xFFFFFFFFFFFFFFFF, 0x7FFE}, {0xFFFFFFFFFFFFFFFF, 0xFFFE},  // the largest values
      {0x8000000000000000, 0x0001}, {0x0000000000000001, 0x0000},  // smallest normal and denormal
      {0x7FFFFFFFFFFFFFFF, 0x0000}, {0x8000000000000000, 0x0000},  // largest and pseudo-denormal
      {0xFFFFFFFFFFFFFFFF, 0x8000},                                // negative pseudo-denormal
      {0x0000000000000000, 0x3FFF}, {0x4000000000000000, 0x4005},  // unnormals
      {0x7FFFFFFFFFFFFFFF, 0x7FFE}, {0x0000000000000001, 0x43FF},
      {0x0000000000000000, 0x0000}, {0x0000000000000000, 0x8000},  // zeros
      // clang-format on
  };
  std::mt19937_64 random(20240613);
  for (int i = 0; i < 100; ++i) {
    patterns.push_back({random(), static_cast<std::uint16_t>(random())});
  }
  const std::int32_t widths[] = {
      NoWidth, std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 9, 22, 254, 255,
      256,     std::numeric_limits<std::int32_t>::max()};
  const std::int32_t decimals[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 4, 15, 16, 1000,
                                   std::numeric_limits<std::int32_t>::max()};
  for (const Pattern& p : patterns) {
    const Extended x = ExtendedFromBits(p.significand, p.signExponent);
    for (std::int32_t realType = -1; realType <= 6; ++realType) {
      for (std::int32_t width : widths) {
        for (std::int32_t f : decimals) {
          const ShortString text = Str_Real(width, f, x, realType);
          const int field = width == NoWidth ? 16 : std::clamp(width, 0, 255);
          ASSERT_LE(text.Length(), ShortString::MaxLength);
          ASSERT_GE(text.Length(), field) << std::hex << p.significand << " " << p.signExponent;
        }
      }
    }
  }
}

// The SSE unit's control as the run-time loads it on x86-64 (MXCSR 1900 hex), for the time
// the object lives; other processors' units trap on nothing.
class SseTrapsUnmasked {
#if defined(__x86_64__)
 public:
  SseTrapsUnmasked() {
    asm volatile("stmxcsr %0" : "=m"(saved_));
    const std::uint32_t mxcsr = 0x1900;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
  }
  ~SseTrapsUnmasked() { asm volatile("ldmxcsr %0" : : "m"(saved_)); }

 private:
  std::uint32_t saved_ = 0;
#endif
};

// The run-time loads the x87 control word 1332 hex and MXCSR 1900 hex, which unmask the
// invalid, divide-by-zero and overflow traps. Every value the processor takes as an operand
// (normal, denormal, pseudo-denormal, zero, infinity, NaN) must convert without a trap.
TEST(StrRealTest, ConvertsWithTheRunTimeTrapsUnmasked) {
  const Extended values[] = {
      0.0L,
      -0.0L,
      0.5L,
      Extended(1) / 3,
      ExtendedFromBits(0x9FFFFFFFFFFFFF8D, 0x4002),
      Double(1e35),
      Double(1e36),
      Double(std::numeric_limits<double>::max()),
      Double(std::numeric_limits<double>::denorm_min()),
      std::numeric_limits<Extended>::max(),
      -std::numeric_limits<Extended>::max(),
      std::numeric_limits<Extended>::denorm_min(),
      std::numeric_limits<Extended>::min(),
      ExtendedFromBits(0x8000000000000000, 0x0000),  // pseudo-denormal
      PlusInfinity,
      -PlusInfinity,
      QuietNaN,
      std::numeric_limits<Extended>::signaling_NaN(),
  };
  const std::uint16_t savedControl = ExtendedControl();
  ClearExtendedExceptions();
  LoadExtendedControl(0x1332);
  int longest = 0;
  {
    [[maybe_unused]] const SseTrapsUnmasked sse;  // empty off x86-64
    for (const Extended x : values) {
      for (std::int32_t realType = RealSingle; realType <= RealFloat128; ++realType) {
        for (std::int32_t width : {NoWidth, 0, 2, 9, 300}) {
          for (std::int32_t f : {-1, 0, 4, 15, 100})
            longest = std::max(longest, Str_Real(width, f, x, realType).Length());
        }
      }
    }
  }
  ClearExtendedExceptions();
  LoadExtendedControl(savedControl);
  EXPECT_EQ(longest, 255);
}

// Every finite double in the default form: blanks, an optional "-", a digit, ".", 13 to 15
// digits, "E", the exponent's sign and three digits, 22 or 23 characters in all, and a
// value within one unit of the 14th significant digit of the double.
TEST(StrRealTest, DefaultFormHasItsShapeAndValueForAnyDouble) {
  std::mt19937_64 random(77);
  for (int i = 0; i < 20000; ++i) {
    double d;
    const std::uint64_t bits = random();
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    const std::string text = Convert(NoWidth, -1, d);
    SCOPED_TRACE(testing::Message() << std::hexfloat << d << " gives \"" << text << "\"");
    ASSERT_TRUE(text.size() == 22 || text.size() == 23);
    const std::size_t e = text.find('E');
    ASSERT_EQ(e + 5, text.size());
    EXPECT_TRUE(text[e + 1] == '+' || text[e + 1] == '-');
    EXPECT_EQ(text.find_first_not_of("0123456789", e + 2), std::string::npos);

    std::size_t first = text.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos);
    if (std::signbit(d)) {
      ASSERT_EQ(text[first], '-');
      ++first;
    } else {
      ASSERT_GE(first, 1u);
    }
    const std::string mantissa = text.substr(first, e - first);
    EXPECT_GE(mantissa.size(), 15u);
    EXPECT_LE(mantissa.size(), 17u);
    EXPECT_TRUE(mantissa[0] != '0' || d == 0);
    EXPECT_EQ(mantissa[1], '.');
    EXPECT_EQ(mantissa.find_first_not_of("0123456789", 2), std::string::npos);

    const long double shown = std::strtold(text.c_str(), nullptr);
    EXPECT_LE(std::fabs(shown - d), std::fabs(static_cast<long double>(d)) * 1e-14L);
  }
}

}  // namespace
