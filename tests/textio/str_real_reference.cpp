// The reference conversion: the steps of Str_Real with x87 operations only (see the header).
#include "str_real_reference.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "textio/str_real.h"
#include "textio/write.h"

namespace {

// One row per real type code: the lengths of its text and its rounding correction c.
struct RealKind {
  int Lmax;  // default width
  int Lmin;  // least width of the scientific form
  int X;     // exponent length, "E" and sign included
  Extended c;
};

// Each c is the extended value nearest its decimal: the compiler's own correctly rounded
// reading of the literal, not the bytes the conversion holds, so that a wrong byte there shows.
constexpr Extended SingleC = ExtendedFromBits(0xFFFFFFFFF8CB535A, 0x3FE7);    // 1.1920928955E-7
constexpr Extended DoubleC = ExtendedFromBits(0x800000000C4D485B, 0x3FCB);    // 2.2204460493E-16
constexpr Extended ExtendedC = ExtendedFromBits(0x800000000759A1CE, 0x3FC0);  // 1.0842021725E-19

constexpr RealKind RealKinds[] = {
    {16, 8, 4, SingleC},     // 0 single
    {22, 9, 5, DoubleC},     // 1 double
    {25, 10, 6, ExtendedC},  // 2 extended
    {23, 10, 6, DoubleC},    // 3 comp
    {25, 10, 0, ExtendedC},  // 4 currency
    {25, 10, 6, ExtendedC},  // 5 128-bit real
};

// The most digits a row lets a conversion compute (currency: 25 - 0 - 2).
constexpr int MaxBudget = 23;
static_assert([] {
  for (const RealKind& kind : RealKinds) {
    if (kind.Lmax - kind.X - 2 > MaxBudget) return false;
  }
  return true;
}());

// A code without a row of its own is never passed; it converts as a double rather than
// reading past the table.
const RealKind& KindOf(std::int32_t realType) {
  return realType >= 0 && realType <= RealFloat128 ? RealKinds[realType] : RealKinds[RealDouble];
}

// The extended value nearest 0.1, read by the compiler.
constexpr Extended Tenth = ExtendedFromBits(0xCCCCCCCCCCCCCCCD, 0x3FFB);  // 0.1

// 10^P for every budget P a row allows. Each product of the loop "1 multiplied by 10,
// P times" is exact up to 10^27, so the table holds the same values.
constexpr auto PowersOfTen = [] {
  struct {
    Extended at[MaxBudget + 1];
  } table{};
  Extended m = 1;
  for (Extended& p : table.at) {
    p = m;
    m = m * 10;
  }
  return table;
}();

// The fixed form fills in at most this many zeros, in front or behind.
constexpr int ZeroSupply = 40;

// int(v): v truncated toward zero, exactly. For 0 < v < 2^63, adding and taking away 2^63
// rounds v to a whole number (round to nearest is the one mode in use); when that lands
// above v it is one too far. From 2^63 on every value is whole; zero and NaN pass through.
Extended IntPart(Extended v) {
  constexpr Extended TwoTo63 = 0x1p63L;
  if (v < 0) return -IntPart(-v);
  if (!(v > 0 && v < TwoTo63)) return v;
  const Extended nearest = (v + TwoTo63) - TwoTo63;
  return nearest > v ? nearest - 1 : nearest;
}

// frac(v) = v - int(v), exact.
Extended FracPart(Extended v) { return v - IntPart(v); }

// A whole number as a 64-bit integer; out of range (or NaN) it gives the processor's
// "integer indefinite", the lowest 64-bit value. Below 2^53 (every digit) it goes through a
// double, exactly, which spares the x87 the change of rounding mode of a truncating store.
std::int64_t WholeToInt64(Extended whole) {
  if (whole > -0x1p53L && whole < 0x1p53L)
    return static_cast<std::int64_t>(static_cast<double>(whole));
  if (whole >= -0x1p63L && whole < 0x1p63L) return static_cast<std::int64_t>(whole);
  return INT64_MIN;
}

// trunc(v): v toward zero as a 64-bit integer.
std::int64_t Trunc(Extended v) { return WholeToInt64(IntPart(v)); }

// The working state of one conversion. Digits go straight into T's characters and T is
// cut to k at the end; every digit written uses up one of the budget's at most 23, so k
// stays far below 255.
struct Conversion {
  ShortString& T;  // starts as " 0": the sign slot and the spare digit
  int k = 2;       // the position of the last character written to T
  int P = 0;       // digits still to be computed; -1: none will be
  int E = 0;       // the power of ten of the digit in T[3]
  Extended c = 0;

  // RoundStr: a carry into position p runs toward the front until a character does not
  // pass "9"; the spare digit in T[2] takes the carry out of the first digit.
  void RoundStr(int p) {
    for (; p >= 1; --p) {
      T[p] = static_cast<unsigned char>(T[p] + 1);
      if (T[p] <= '9') return;
      T[p] = '0';
    }
  }

  // k := k + 1; T[k] := the character 48 + digit, taken as a byte; one above "9" gives
  // back 10 and carries into the digit before it.
  void PutDigit(std::int64_t digit) {
    const auto code = static_cast<unsigned char>(48 + static_cast<std::uint64_t>(digit));
    ++k;
    if (code > '9') {
      T[k] = static_cast<unsigned char>(code - 10);
      RoundStr(k - 1);
    } else {
      T[k] = code;
    }
  }

  void GetIntPart(Extended v);
  void RoundAndFraction(Extended v, std::int32_t f);
};

constexpr int RingPlaces = 18;

// The integer digits, from the chain of rounded tenths of v. Only the last 18 tenths are
// kept; with more than 18 the walk stops after 17 places and the next one decides the
// rounding.
void Conversion::GetIntPart(Extended v) {
  const Extended oneMinusC = 1 - c;
  Extended ring[RingPlaces];
  int n = 0;
  int place = -1;  // index of the last value recorded
  // NOLINTNEXTLINE(cert-flp30-c): the run-time's own loop, one rounded division per step
  for (Extended u = v; u > oneMinusC; u = u / 10) {
    place = place == RingPlaces - 1 ? 0 : place + 1;
    ring[place] = u;
    ++n;
  }
  if (n == 0) return;
  E = n - 1;

  const int walkable = n <= RingPlaces ? n : RingPlaces - 1;
  int walked = 0;
  Extended r = 0;
  do {
    const Extended q = ring[place];
    if (P > 0) {
      const std::int64_t digit = Trunc(q - r);
      --P;
      PutDigit(digit);
    }
    r = IntPart(q) * 10;
    place = place == 0 ? RingPlaces - 1 : place - 1;
    ++walked;
  } while (P != 0 && walked < walkable);

  if (walked < n) {
    P = -1;
    const Extended q = ring[place];
    if (IntPart((q - r) + c) >= 5) RoundStr(k);
  }
}

// Rounding and the remaining digits, for a budget P >= 0: add c and half a unit of the
// last digit to be shown, carry a whole unit into the digits written, then multiply the
// rest out digit by digit.
void Conversion::RoundAndFraction(Extended v, std::int32_t f) {
  const Extended m = PowersOfTen.at[P];
  const Extended h = Extended(0.5) / m;
  v = v + c;
  if (v >= h) v = v + h;
  if (IntPart(v) == 1) {
    RoundStr(k);
    v = FracPart(v);
    if (f < 0) {
      --P;
      if (P == 0) {
        ++k;
        T[k] = '0';
      }
    }
  }
  for (int i = 0; i < P; ++i) {
    v = v > 1 ? FracPart(v) * 10 : v * 10;
    PutDigit(Trunc(v));
  }
}

// d.ddddE+xxx: the point after the first digit, then "E", the sign and the digits of |E|,
// with "0" in front up to X - 2 of them.
void ScientificAssembly(ShortString& T, int E, int X) {
  T.Insert('.', 3);
  char exponent[16];  // "E", the sign, at most 10 digits
  int start = static_cast<int>(sizeof exponent);
  int rest = E < 0 ? -E : E;
  do {
    exponent[--start] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (static_cast<int>(sizeof exponent) - start < X - 2) exponent[--start] = '0';
  exponent[--start] = E < 0 ? '-' : '+';
  exponent[--start] = 'E';
  T.Append(std::string_view(exponent + start, sizeof exponent - static_cast<std::size_t>(start)));
}

// The fixed form written out afresh from T (the sign slot, then the digits, the first of
// them the digit of 10^E, E <= 35): the sign; below 1, "0." and the zeros up to the first
// digit; otherwise the E + 1 digits of the whole part, zeros standing in for those the
// digits do not reach; then the point and the decimals, at most f of them, the digits
// followed by zeros as far as f asks. The zeros come from a supply of 40, in front or
// behind: where it runs out, the text stays shorter.
void FixedAssembly(ShortString& T, int E, std::int32_t f, bool negative) {
  std::string digits(T.View().substr(1));
  std::string whole, decimals;
  if (E < 0) {
    whole = "0";
    decimals = std::string(static_cast<std::size_t>(std::min(-E, ZeroSupply) - 1), '0') + digits;
  } else {
    const int wanted = E + 1 + f;
    const int have = static_cast<int>(digits.size());
    if (have < wanted)
      digits.append(static_cast<std::size_t>(std::min(wanted - have, ZeroSupply)), '0');
    whole = digits.substr(0, static_cast<std::size_t>(E) + 1);
    decimals = digits.substr(static_cast<std::size_t>(E) + 1);
  }
  std::string text = negative ? "-" : "";
  text += whole;
  if (f > 0) {
    text += '.';
    text.append(decimals, 0, static_cast<std::size_t>(f));
  }
  T.Assign(text);
}

// "+Inf", "-Inf" or "Nan" for a value whose exponent field is all ones, read from the value's
// ten bytes: any significand bit below the explicit top bit (bit 7 of byte 7) makes a NaN.
std::string_view NotFiniteText(const Extended& value) {
  const ExtendedTenBytes bytes = TenBytesOf(BitsOf(value));
  const bool fractionBits =
      std::any_of(bytes.begin(), bytes.begin() + 7, [](unsigned char b) { return b != 0; }) ||
      (bytes[7] & 0x7F) != 0;
  if (fractionBits) return "Nan";
  return (bytes[9] & 0x80) != 0 ? "-Inf" : "+Inf";
}

}  // namespace

// Widths above 255: the text is a short string, so it is padded to at most 255
// characters (the blank count never wraps modulo 256). WriteReal hands the full width to
// WriteString, which pads the field to its whole width.
ShortString ReferenceStr_Real(std::int32_t width, std::int32_t decimals, Extended value,
                              std::int32_t realType) {
  const RealKind& kind = KindOf(realType);
  std::int32_t w = width == NoWidth ? kind.Lmax : width;
  std::int32_t f = decimals;
  const ExtendedBits bits = BitsOf(value);

  ShortString text;
  if ((bits.SignExponent & 0x7FFF) == 0x7FFF) {
    text.Assign(NotFiniteText(value));
  } else {
    const bool s = (bits.SignExponent & 0x8000) != 0;
    const Extended v = s ? -value : value;  // the sign bit cleared; negation only flips it

    text.Assign(" 0");
    Conversion cv{text};
    cv.c = kind.c;
    cv.P = kind.Lmax - kind.X - 2;
    if (f > cv.P) f = cv.P;
    if (f < 0) {
      if (w >= 0 && w < kind.Lmin) w = kind.Lmin;
      if (w > 0 && w < kind.Lmax) cv.P = w - kind.X - 2;
    }

    cv.GetIntPart(v);
    Extended rest = v > 1 - cv.c ? FracPart(v) : v;
    if (f >= 0 && cv.P > f) cv.P = f;

    // Leading zeros of a value below 1: scale it into [0.1, 1).
    if (cv.k == 2 && rest != 0) {
      const Extended tenthMinusC = Tenth - cv.c;
      while (rest < tenthMinusC) {
        rest = rest * 10;
        --cv.E;
        if (f >= 0) --cv.P;
      }
      --cv.E;
    }

    if (cv.P >= 0) cv.RoundAndFraction(rest, f);
    cv.T.SetLength(cv.k);

    if (cv.T[2] == '0') {
      cv.T.Delete(2, 1);
    } else {
      ++cv.E;
    }
    if (s) cv.T[1] = '-';

    if (f < 0 || cv.E > 35) {
      ScientificAssembly(cv.T, cv.E, kind.X);
    } else {
      FixedAssembly(cv.T, cv.E, f, s);
    }
  }

  const int field = w < ShortString::MaxLength ? w : ShortString::MaxLength;
  if (text.Length() < field)
    text.Insert(std::string(static_cast<std::size_t>(field - text.Length()), ' '), 1);
  return text;
}
