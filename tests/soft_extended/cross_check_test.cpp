// SoftExtended against the x87, operation by operation: the ten bytes of every result (or
// the compared order, the double, the integer) and the exceptions raised, read from the x87
// status word with every exception masked. Edge values first, every pair of them, then
// random operands; SOFT_EXTENDED_OPERATIONS sets how many (10^6 by default).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "textio/soft_extended.h"

namespace {

// The run-time's control word with every exception masked, so that the x87 raises flags
// instead of trapping.
constexpr std::uint16_t MaskedControlWord = 0x133F;
constexpr std::uint16_t Watched = ExtendedInvalid | ExtendedZeroDivide | ExtendedOverflow;

// What an operation gave: a value's ten bytes (or a double, an integer, an order in
// `significand`) and the exceptions it raised.
struct Outcome {
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::uint16_t exceptions;
  bool operator==(const Outcome&) const = default;
};

enum class Operation {
  Add,
  Subtract,
  Multiply,
  Divide,
  Root,
  Negate,
  Less,
  Equal,
  ToDouble,
  ToInteger,
  FromDouble,
  FromInteger
};

const char* NameOf(Operation op) {
  static const char* const names[] = {
      "+", "-",  "*",         "/",        "sqrt",        "neg",
      "<", "==", "to double", "to int64", "from double", "from int64"};
  return names[static_cast<int>(op)];
}

long double X87Value(const ExtendedBits& x) {
  long double v = 0;
  std::memcpy(&v, &x.Significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &x.SignExponent, 2);
  return v;
}

Outcome X87Outcome(long double v, std::uint16_t status) {
  Outcome o{};
  std::memcpy(&o.significand, &v, 8);
  std::memcpy(&o.signExponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
  o.exceptions = status & Watched;
  return o;
}

// Each x87 instruction is written out, so that the compiler neither folds nor reorders it
// around the status word.
Outcome OnX87(Operation op, const ExtendedBits& ab, const ExtendedBits& bb) {
  const long double a = X87Value(ab);
  const long double b = X87Value(bb);
  long double r = 0;
  std::uint16_t status = 0;
  std::uint64_t word = 0;
  std::uint8_t flag = 0;
  asm volatile("fnclex");
  switch (op) {
    case Operation::Add: asm volatile("fadd %2, %0" : "=t"(r) : "0"(a), "u"(b)); break;
    case Operation::Subtract: asm volatile("fsub %2, %0" : "=t"(r) : "0"(a), "u"(b)); break;
    case Operation::Multiply: asm volatile("fmul %2, %0" : "=t"(r) : "0"(a), "u"(b)); break;
    case Operation::Divide: asm volatile("fdiv %2, %0" : "=t"(r) : "0"(a), "u"(b)); break;
    case Operation::Root: asm volatile("fsqrt" : "=t"(r) : "0"(a)); break;
    case Operation::Negate: asm volatile("fchs" : "=t"(r) : "0"(a)); break;
    case Operation::Less:  // a < b as the compiler writes it: fcomi b, a, true when CF=0 and ZF=0
      asm volatile("fcomi %2, %1\n\tseta %0" : "=q"(flag) : "t"(b), "u"(a) : "cc");
      word = flag;
      break;
    case Operation::Equal:
      asm volatile("fucomi %2, %1\n\tsetnp %%cl\n\tsete %0\n\tandb %%cl, %0"
                   : "=q"(flag)
                   : "t"(a), "u"(b)
                   : "cc", "cl");
      word = flag;
      break;
    case Operation::ToDouble: {
      double d = 0;
      asm volatile("fstl %0" : "=m"(d) : "t"(a));
      std::memcpy(&word, &d, 8);
      break;
    }
    case Operation::ToInteger: {
      std::int64_t n = 0;
      asm volatile("fisttpll %0" : "=m"(n) : "t"(a) : "st");
      word = static_cast<std::uint64_t>(n);
      break;
    }
    case Operation::FromDouble: {
      const std::uint64_t bits = ab.Significand;
      asm volatile("fldl %1" : "=t"(r) : "m"(bits));
      break;
    }
    case Operation::FromInteger: {
      const std::uint64_t bits = ab.Significand;
      asm volatile("fildll %1" : "=t"(r) : "m"(bits));
      break;
    }
  }
  asm volatile("fnstsw %0" : "=m"(status));
  Outcome o = X87Outcome(r, status);
  if (op == Operation::Less || op == Operation::Equal || op == Operation::ToDouble ||
      op == Operation::ToInteger) {
    o.significand = word;
    o.signExponent = 0;
  }
  return o;
}

template <typename T>
Outcome Word(const SoftExtended::Raising<T>& r) {
  return {static_cast<std::uint64_t>(r.value), 0, r.exceptions};
}

Outcome Value(const SoftExtended::Raising<SoftExtended>& r) {
  return {r.value.Significand(), r.value.SignExponent(), r.exceptions};
}

Outcome InSoftware(Operation op, const ExtendedBits& ab, const ExtendedBits& bb) {
  const SoftExtended a = SoftExtended::FromBits(ab.Significand, ab.SignExponent);
  const SoftExtended b = SoftExtended::FromBits(bb.Significand, bb.SignExponent);
  using Order = SoftExtended::Order;
  switch (op) {
    case Operation::Add: return Value(SoftExtended::Add(a, b, false));
    case Operation::Subtract: return Value(SoftExtended::Add(a, b, true));
    case Operation::Multiply: return Value(SoftExtended::Multiply(a, b));
    case Operation::Divide: return Value(SoftExtended::Divide(a, b));
    case Operation::Root: return Value(SoftExtended::Root(a));
    case Operation::Negate: return Value({-a, 0});
    case Operation::Less: {
      const auto r = SoftExtended::Compare(a, b, true);
      return {r.value == Order::Less, 0, r.exceptions};
    }
    case Operation::Equal: {
      const auto r = SoftExtended::Compare(a, b, false);
      return {r.value == Order::Equal, 0, r.exceptions};
    }
    case Operation::ToDouble: return Word(SoftExtended::ToDouble(a));
    case Operation::ToInteger: return Word(SoftExtended::ToInteger(a));
    case Operation::FromDouble: return Value(SoftExtended::FromDouble(ab.Significand));
    case Operation::FromInteger:
      return Value({SoftExtended(static_cast<std::int64_t>(ab.Significand)), 0});
  }
  return {};
}

std::string Describe(const ExtendedBits& x) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.SignExponent,
                static_cast<unsigned long long>(x.Significand));
  return text;
}

std::string Describe(const Outcome& o) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx flags %x", o.signExponent,
                static_cast<unsigned long long>(o.significand), o.exceptions);
  return text;
}

class CrossCheck {
 public:
  CrossCheck() {
    asm volatile("fnstcw %0" : "=m"(saved_));
    asm volatile("fldcw %0" : : "m"(MaskedControlWord));
  }
  ~CrossCheck() { asm volatile("fnclex\n\tfldcw %0" : : "m"(saved_)); }

  // Returns false, with a message, at the first difference.
  ::testing::AssertionResult Check(Operation op, const ExtendedBits& a,
                                   const ExtendedBits& b = {}) {
    ++count_;
    const Outcome hardware = OnX87(op, a, b);
    const Outcome software = InSoftware(op, a, b);
    if (hardware == software) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Describe(a) << " " << NameOf(op) << " " << Describe(b) << ": x87 "
           << Describe(hardware) << ", software " << Describe(software);
  }

  std::uint64_t Count() const { return count_; }

 private:
  std::uint16_t saved_ = 0;
  std::uint64_t count_ = 0;
};

constexpr Operation Binary[] = {Operation::Add,    Operation::Subtract, Operation::Multiply,
                                Operation::Divide, Operation::Less,     Operation::Equal};
constexpr Operation Unary[] = {Operation::Root, Operation::Negate, Operation::ToDouble,
                               Operation::ToInteger};

ExtendedBits Bits(std::uint64_t significand, unsigned signExponent) {
  return {significand, static_cast<std::uint16_t>(signExponent)};
}

// The value one unit of the last place above and below in magnitude, across the edges of
// the exponent field.
ExtendedBits Above(ExtendedBits x) {
  if (++x.Significand == 0) {
    x.Significand = 0x8000000000000000;
    ++x.SignExponent;
  }
  return x;
}

ExtendedBits Below(ExtendedBits x) {
  if (x.Significand-- == 0x8000000000000000 && (x.SignExponent & 0x7FFF) > 1) {
    x.Significand = 0xFFFFFFFFFFFFFFFF;
    --x.SignExponent;
  }
  return x;
}

ExtendedBits FromDoubleBits(std::uint64_t d) {
  const SoftExtended x = SoftExtended::FromDouble(d).value;
  return {x.Significand(), x.SignExponent()};
}

// ±0, denormals and pseudo-denormals, the smallest and largest normals, powers of two and
// ten, the double range's edges and the halfway points beside them, values with ties in
// their low bits, infinities, NaNs and the invalid encodings; each with its neighbours.
std::vector<ExtendedBits> EdgeValues() {
  std::vector<ExtendedBits> centres = {
      Bits(0, 0),
      Bits(1, 0),
      Bits(2, 0),
      Bits(3, 0),
      Bits(0x4000000000000000, 0),
      Bits(0x7FFFFFFFFFFFFFFF, 0),
      Bits(0x0000000080000001, 0),
      Bits(0x8000000000000000, 0),
      Bits(0xFFFFFFFFFFFFFFFF, 0),
      Bits(0xC000000000000001, 0),
      Bits(0x8000000000000000, 1),
      Bits(0xFFFFFFFFFFFFFFFF, 1),
      Bits(0x8000000000000000, 2),
      Bits(0xFFFFFFFFFFFFFFFF, 0x7FFE),
      Bits(0x8000000000000000, 0x7FFE),
      Bits(0x8000000000000000, 0x7FFF),
      Bits(0xC000000000000000, 0x7FFF),
      Bits(0xC000000000000001, 0x7FFF),
      Bits(0xFFFFFFFFFFFFFFFF, 0x7FFF),
      Bits(0x8000000000000001, 0x7FFF),
      Bits(0xA000000000000000, 0x7FFF),
      Bits(0xBFFFFFFFFFFFFFFF, 0x7FFF),
      Bits(0, 0x7FFF),
      Bits(0x4000000000000000, 0x7FFF),
      Bits(0x0000000000000001, 0x7FFF),
      Bits(0, 1),
      Bits(0, 0x3FFF),
      Bits(0x4000000000000000, 0x3FFF),
      Bits(0x7FFFFFFFFFFFFFFF, 0x4000),
      Bits(1, 0x7FFE),
      Bits(0xCCCCCCCCCCCCCCCD, 0x3FFB),
      Bits(0xAAAAAAAAAAAAAAAB, 0x3FFD),
      Bits(0x8000000000000001, 0x3FFF),
      Bits(0xC000000000000000, 0x4000),
      Bits(0xFFFFFFFFFFFFF800, 0x43FE),
      Bits(0xFFFFFFFFFFFFFC00, 0x43FE),
      Bits(0x8000000000000000, 0x43FF),
      Bits(0x8000000000000000, 0x3C01),
      Bits(0x8000000000000000, 0x3C00),
      Bits(0x8000000000000000, 0x3BCD),
      Bits(0x8000000000000000, 0x3BCC),
      Bits(0xC000000000000000, 0x3BCC),
      Bits(0x8000000000000400, 0x3FFF),
      Bits(0x8000000000000C00, 0x3FFF),
      Bits(0x8000000000000002, 0x3FFF),
      Bits(0x8000000000000003, 0x3FFF),
      Bits(0xFFFFFFFFFFFFFFFF, 0x3FFE),
      Bits(0x8000000000000000, 0x403E),
      Bits(0xFFFFFFFFFFFFFFFF, 0x403D),
      Bits(0x8000000000000000, 0x403D),
      Bits(0x8000000000000000, 0x3FBF),
      Bits(0x8000000000000000, 0x3FC0),
  };
  for (const unsigned e :
       {0x3FFFu, 0x3FFEu, 0x4000u, 0x2000u, 0x0040u, 0x003Fu, 0x7F00u, 0x4040u, 0x3F80u}) {
    centres.push_back(Bits(0x8000000000000000, e));
  }
  // Powers of ten, from the x87's products: exact up to 10^27, rounded beyond.
  long double ten = 1;
  for (int k = 0; k <= 40; ++k) {
    ExtendedBits b{};
    std::memcpy(&b.Significand, &ten, 8);
    std::memcpy(&b.SignExponent, reinterpret_cast<unsigned char*>(&ten) + 8, 2);
    if (k % 3 == 0 || k < 6 || k == 27 || k == 28) centres.push_back(b);
    ten *= 10;
  }
  for (const std::uint64_t d :
       {0x7FEFFFFFFFFFFFFFull, 0x0010000000000000ull, 0x0000000000000001ull, 0x000FFFFFFFFFFFFFull,
        0x3FF0000000000001ull, 0x3FB999999999999Aull, 0x0008000000000000ull}) {
    centres.push_back(FromDoubleBits(d));
  }
  std::vector<ExtendedBits> values;
  for (const ExtendedBits& c : centres) {
    for (const bool negative : {false, true}) {
      const ExtendedBits x{c.Significand,
                           static_cast<std::uint16_t>(c.SignExponent | (negative ? 0x8000 : 0))};
      values.push_back(x);
      values.push_back(Above(x));
      values.push_back(Below(x));
    }
  }
  return values;
}

TEST(SoftExtendedCrossCheck, EveryPairOfEdgeValues) {
  const std::vector<ExtendedBits> values = EdgeValues();
  CrossCheck check;
  for (const ExtendedBits& a : values) {
    for (const Operation op : Unary) ASSERT_TRUE(check.Check(op, a));
    for (const ExtendedBits& b : values) {
      for (const Operation op : Binary) ASSERT_TRUE(check.Check(op, a, b));
    }
  }
  std::printf("%llu operations on %zu edge values\n",
              static_cast<unsigned long long>(check.Count()), values.size());
}

// The doubles of every kind, and the integers around the powers of two.
TEST(SoftExtendedCrossCheck, EdgeDoublesAndIntegers) {
  CrossCheck check;
  const std::uint64_t doubles[] = {0,
                                   1,
                                   2,
                                   0x000FFFFFFFFFFFFF,
                                   0x0008000000000000,
                                   0x0010000000000000,
                                   0x3FF0000000000000,
                                   0x7FEFFFFFFFFFFFFF,
                                   0x7FF0000000000000,
                                   0x7FF8000000000000,
                                   0x7FF0000000000001,
                                   0x7FF7FFFFFFFFFFFF,
                                   0x7FFFFFFFFFFFFFFF,
                                   0x3FB999999999999A};
  for (const std::uint64_t d : doubles) {
    for (const std::uint64_t sign : {0ull, 0x8000000000000000ull})
      ASSERT_TRUE(check.Check(Operation::FromDouble, {d | sign, 0}));
  }
  // The integers as their 64-bit two's complement patterns: 2^63 - 1 and -2^63 without an
  // overflow in the test itself.
  for (int k = 0; k < 64; ++k) {
    const std::uint64_t power = std::uint64_t{1} << k;
    for (const std::uint64_t n : {power, power - 1, power + 1}) {
      for (const std::uint64_t m : {n, 0 - n})
        ASSERT_TRUE(check.Check(Operation::FromInteger, {m, 0}));
    }
  }
}

// The status word keeps each flag from its operation on until it is cleared: after a run of
// operations that raise the three watched exceptions one by one, the software type's status
// word holds all of them, as the x87's does (the union of what each operation raises there).
TEST(SoftExtendedCrossCheck, TheStatusWordGathersTheFlagsOfARunOfOperations) {
  const struct {
    Operation op;
    ExtendedBits a, b;
  } run[] = {
      {Operation::Subtract, Bits(0x8000000000000000, 0x7FFF), Bits(0x8000000000000000, 0x7FFF)},
      {Operation::Divide, Bits(0x8000000000000000, 0x3FFF), Bits(0, 0)},
      {Operation::Multiply, Bits(0xFFFFFFFFFFFFFFFF, 0x7FFE), Bits(0x8000000000000000, 0x4000)},
      {Operation::Add, Bits(0x8000000000000000, 0x3FFF), Bits(0x8000000000000000, 0x3FFF)},
  };
  std::uint16_t onX87 = 0;
  {
    CrossCheck check;
    for (const auto& step : run) onX87 |= OnX87(step.op, step.a, step.b).exceptions;
  }
  const std::uint16_t savedControl = SoftControl();
  LoadSoftControl(MaskedControlWord);
  ClearSoftExceptions();
  for (const auto& step : run) {
    const SoftExtended a = SoftExtended::FromBits(step.a.Significand, step.a.SignExponent);
    const SoftExtended b = SoftExtended::FromBits(step.b.Significand, step.b.SignExponent);
    volatile SoftExtended result;
    switch (step.op) {
      case Operation::Add: result = a + b; break;
      case Operation::Subtract: result = a - b; break;
      case Operation::Multiply: result = a * b; break;
      case Operation::Divide: result = a / b; break;
      default: FAIL() << NameOf(step.op);
    }
  }
  const std::uint16_t inSoftware = SoftExceptions() & Watched;
  ClearSoftExceptions();
  LoadSoftControl(savedControl);
  EXPECT_EQ(onX87, Watched);
  EXPECT_EQ(inSoftware, onX87);
}

// Random operands of several shapes: any bits at all; near exponents, so that sums cancel
// and round; exponents that put products and quotients at the ends of the range; few set
// bits, so that results are exact or ties; doubles and integers for the conversions.
class RandomOperands {
 public:
  explicit RandomOperands(std::uint64_t seed) : random_(seed) {}

  ExtendedBits Any() {
    const std::uint64_t m = random_();
    switch (random_() % 8) {
      case 0: return Bits(m, static_cast<unsigned>(random_()));
      case 1:
        return Bits(m >> (random_() % 64),
                    static_cast<unsigned>(random_() % 3) | Sign());  // denormals
      case 2:
        return Bits(m | 0x8000000000000000,
                    (0x3FFF + static_cast<unsigned>(random_() % 129) - 64) | Sign());
      case 3: return Bits(Sparse(), (0x3FFF + static_cast<unsigned>(random_() % 9) - 4) | Sign());
      case 4:
        return Bits(m | 0x8000000000000000, static_cast<unsigned>(random_() % 0x7FFF) | Sign());
      case 5:
        return Bits(m | 0x8000000000000000, (static_cast<unsigned>(random_() % 200)) | Sign());
      case 6:
        return Bits(m | 0x8000000000000000,
                    (0x7FFE - static_cast<unsigned>(random_() % 200)) | Sign());
      default: return FromDoubleBits(m);
    }
  }

  // An operand near the other: the same exponent or a few apart, at times the same
  // significand but for its low bits.
  ExtendedBits Near(const ExtendedBits& a) {
    ExtendedBits b = Any();
    if (random_() % 2 == 0) {
      const int delta = static_cast<int>(random_() % 140) - 70;
      b.SignExponent =
          static_cast<std::uint16_t>((((a.SignExponent & 0x7FFF) + delta) & 0x7FFF) | Sign());
      b.Significand |= 0x8000000000000000;
      if (random_() % 4 == 0) b.Significand = a.Significand ^ (random_() & 0xFF);
    }
    return b;
  }

  std::uint64_t Word() { return random_(); }

 private:
  unsigned Sign() { return (random_() & 1) != 0 ? 0x8000u : 0u; }

  // The integer bit and a few others.
  std::uint64_t Sparse() {
    std::uint64_t m = 0x8000000000000000;
    for (int i = static_cast<int>(random_() % 4); i >= 0; --i)
      m |= std::uint64_t{1} << (random_() % 64);
    return m;
  }

  std::mt19937_64 random_;
};

std::uint64_t RandomOperationCount() {
  const char* count = std::getenv("SOFT_EXTENDED_OPERATIONS");
  return count != nullptr ? std::strtoull(count, nullptr, 10) : 1000000;
}

TEST(SoftExtendedCrossCheck, RandomOperands) {
  const std::uint64_t total = RandomOperationCount();
  RandomOperands operands(20260611);
  CrossCheck check;
  while (check.Count() < total) {
    const ExtendedBits a = operands.Any();
    const ExtendedBits b = operands.Near(a);
    for (const Operation op : Binary) ASSERT_TRUE(check.Check(op, a, b));
    for (const Operation op : Unary) ASSERT_TRUE(check.Check(op, a));
    ASSERT_TRUE(check.Check(Operation::FromDouble, {operands.Word(), 0}));
    ASSERT_TRUE(
        check.Check(Operation::FromInteger, {operands.Word() >> (operands.Word() % 64), 0}));
  }
  std::printf("%llu random operations, 0 differences\n",
              static_cast<unsigned long long>(check.Count()));
}

}  // namespace
