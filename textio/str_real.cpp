// Str_Real: the text of a real number, digit by digit in 80-bit extended arithmetic.
//
// Every real operation below is one rounded extended operation in the order written; the
// digits of the odd cases (carries, the blank in the place of a digit, one digit more or
// less) depend on it. A zero or normal value is converted on its significand and exponent
// with exact integer models of those operations (normal_extended.h, tenth_chain.h,
// tenfold_chain.h, exact_rest.h); only the scaling of a denormal or unnormal runs on Extended.
// No step calls the C library.
#include "textio/str_real.h"

#include <cstring>
#include <string_view>

#include "textio/exact_rest.h"
#include "textio/normal_extended.h"
#include "textio/real_kinds.h"
#include "textio/tenfold_chain.h"
#include "textio/tenth_chain.h"
#include "textio/write.h"

namespace {

constexpr std::string_view Blanks =
    "                                                                                "
    "                                                                                "
    "                                                                                "
    "               ";
static_assert(Blanks.size() == ShortString::MaxLength);
constexpr std::string_view Zeros = "0000000000000000000000000000000000000000";  // the supply of 40

// T[1..k], k at most 2 + 23 digits + the one "0" written when a carry uses up the budget.
constexpr int TextRoom = 2 + MaxBudget + 1 + 1;

// The rest below the integer digits: zero or normal, or, from an unnormal value (which the x87
// takes as an invalid operand), not a number, whose sums are not numbers and whose digits are 0.
struct Rest {
  NormalExtended value = ZeroExtended;
  bool isNumber = true;
};

// The working state of one conversion. Every digit written uses up one of the budget's at
// most 23, so T never fills up.
struct Conversion {
  const RealKind& kind;
  unsigned char T[TextRoom] = {0, ' ', '0'};  // 1-based: the sign slot and the spare digit
  int k = 2;                                  // the position of the last character written to T
  int P = 0;                                  // digits still to be computed; -1: none will be
  int E = 0;                                  // the power of ten of the digit in T[3]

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
  void PutDigit(std::uint64_t digit) {
    const auto code = static_cast<unsigned char>(48 + digit);
    ++k;
    if (code > '9') {
      T[k] = static_cast<unsigned char>(code - 10);
      RoundStr(k - 1);
    } else {
      T[k] = code;
    }
  }

  void GetIntPart(const NormalExtended& v);
  NormalExtended ScaleIntoFirstPlace(NormalExtended v, std::int32_t f);
  Rest ScaleIntoFirstPlaceInExtended(const ExtendedBits& bits, std::int32_t f);
  void RoundAndFraction(Rest rest, std::int32_t f);
};

// The most tenths the walk for the integer digits looks at, the last ones of the chain.
constexpr int WalkedPlaces = 18;

// From 2^74 on, four tenths at a time: the value then stays above 10^18, so at least 19 values are
// still to come one by one, more than the walk looks at.
constexpr int FourTenthsFloor = ExponentOfOne + 74;
// The one-by-one values: below 2^74 (about 1.9E22), at most 23 pass 1 and one more (1 - c, 1).
constexpr int MostTailValues = 24;

constexpr NormalExtended Five{0xA000000000000000, ExponentOfOne + 2};

// The integer digits, from the chain of rounded tenths of v (zero or normal). The walk looks
// only at the last 18 tenths; with more than 18 it stops after 17 places and the next one
// decides the rounding.
void Conversion::GetIntPart(const NormalExtended& v) {
  NormalExtended u = v;
  if (!(u > kind.oneMinusC)) return;

  int n = 0;
  while (u.exponent >= FourTenthsFloor) {
    u = FourTenthsOf(u);
    n += 4;
  }
  NormalExtended tail[MostTailValues];
  int last = -1;
  do {
    tail[++last] = u;
    u = TenthOf(u);
  } while (u > kind.oneMinusC);
  n += last + 1;
  E = n - 1;

  // Each walked value q lies below 10^18, so r = int(q') × 10 (q' the tenth after q) is exact, and
  // r never passes q: for the rounded tenth q' to reach a whole number N above q / 10, q would
  // have to lie within 5 units of the last place of q' below 10 N, where q's own last place is 8
  // or 16 of those units. So q - r is exact and trunc(q - r) = int(q) - r.
  const int walkable = n <= WalkedPlaces ? n : WalkedPlaces - 1;
  int walked = 0;
  std::uint64_t r = 0;
  do {
    const std::uint64_t whole = WholePart(tail[last]);
    if (P > 0) {
      --P;
      PutDigit(whole - r);
    }
    r = whole * 10;
    --last;
    ++walked;
  } while (P != 0 && walked < walkable);

  // int((q - r) + c) >= 5, with q - r exact.
  if (walked < n) {
    P = -1;
    const NormalExtended q = tail[last];
    const NormalExtended rest = Normalised(q.significand - (r << FractionBits(q)), q.exponent);
    if (!(SumOf(rest, kind.c) < Five)) RoundStr(k);
  }
}

// From 2^-14 on down, three tenfolds at a time: the first two products stay below 0.01.
constexpr int ThreeTenfoldsCeiling = ExponentOfOne - 14;

// Leading zeros of a normal value v below 1 - c: while v < tenth - c, v := v × 10 and one more
// zero; then the exponent of the first digit.
NormalExtended Conversion::ScaleIntoFirstPlace(NormalExtended v, std::int32_t f) {
  int zeros = 0;
  while (v.exponent < ThreeTenfoldsCeiling) {
    v = ThreeTenfoldsOf(v);
    zeros += 3;
  }
  while (v < kind.tenthMinusC) {
    v = TenfoldOf(v);
    ++zeros;
  }
  E -= zeros + 1;
  if (f >= 0) P -= zeros;
  return v;
}

// The same for a denormal, pseudo-denormal or unnormal value, in extended operations. The
// tenfolds of a denormal reach the normal values; an unnormal compares unordered and is left
// as it is.
Rest Conversion::ScaleIntoFirstPlaceInExtended(const ExtendedBits& bits, std::int32_t f) {
  const Extended tenthMinusC = ExtendedOf(kind.tenthMinusC);
  Extended v = ExtendedFromBits(bits.Significand, bits.SignExponent);
  int zeros = 0;
  while (v < tenthMinusC) {
    v = v * 10;
    ++zeros;
  }
  E -= zeros + 1;
  if (f >= 0) P -= zeros;
  const ExtendedBits scaled = BitsOf(v);
  if (!IsPositiveNormal(scaled)) return {ZeroExtended, false};
  return {NormalOf(scaled), true};
}

// Rounding and the remaining digits, for a budget P >= 0: add c and half a unit of the
// last digit to be shown, carry a whole unit into the digits written, then multiply the
// rest out digit by digit.
void Conversion::RoundAndFraction(Rest rest, std::int32_t f) {
  if (rest.isNumber) {
    const NormalExtended h = HalfUnits.at[P];
    NormalExtended v = SumOf(rest.value, kind.c);
    if (!(v < h)) v = SumOf(v, h);
    if (v.exponent == ExponentOfOne) {  // int(v) = 1: v lies in [1, 2)
      RoundStr(k);
      v = FractionOf(v);
      if (f < 0) {
        --P;
        if (P == 0) {
          ++k;
          T[k] = '0';
        }
      }
    }
    rest.value = v;
  }
  if (P <= 0) return;
  std::uint8_t digits[MaxBudget];
  ExactRest(rest.value).MultiplyOut(P, digits);
  for (int i = 0; i < P; ++i) PutDigit(digits[i]);
}

// d.ddddE+xxx: the point after the first digit (inserted at position 3), then "E", the sign
// and the digits of |E|, with "0" in front up to X - 2 of them.
void ScientificAssembly(ShortString& text, const unsigned char* T, int length, int E, int X) {
  unsigned char body[TextRoom + 16];  // T, ".", "E", the sign, at most 10 digits
  const int head = length < 2 ? length : 2;
  std::memcpy(body, T, static_cast<std::size_t>(head));
  body[head] = '.';
  std::memcpy(body + head + 1, T + head, static_cast<std::size_t>(length - head));
  int end = length + 1;
  body[end++] = 'E';
  body[end++] = E < 0 ? '-' : '+';
  char exponent[10];
  int digits = 0;
  unsigned rest = E < 0 ? 0u - static_cast<unsigned>(E) : static_cast<unsigned>(E);
  do {
    exponent[digits++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  for (int zeros = X - 2 - digits; zeros > 0; --zeros) body[end++] = '0';
  while (digits > 0) body[end++] = static_cast<unsigned char>(exponent[--digits]);
  text.Assign(std::string_view(reinterpret_cast<const char*>(body), static_cast<std::size_t>(end)));
}

// The digits with the point where E puts it, zeros filling in front or behind from the
// supply of 40, cut to f decimals.
void FixedAssembly(ShortString& T, int E, std::int32_t f, bool negative) {
  int d = 3;
  if (!negative) {
    T.Delete(1, 1);
    d = 2;
  }
  if (E < 0) {
    T.Insert(Zeros.substr(0, static_cast<std::size_t>(-E < 40 ? -E : 40)), d - 1);
    T.Insert('.', d);
  } else {
    if (T.Length() < d + E + f - 1) {
      const int fill = d + E + f - T.Length();
      T.Insert(Zeros.substr(0, static_cast<std::size_t>(fill < 40 ? fill : 40)), T.Length() + 1);
    }
    T.Insert('.', d + E);
  }
  // Where the zeros ran out there may be fewer than f decimals: then nothing is cut.
  const int point = T.Pos('.');
  const int end = f > 0 ? point + f : point - 1;
  if (end < T.Length()) T.SetLength(end);
}

// The bits of a value where it lies in memory. BitsOf would pass it through an x87 store, which
// the integer loads after it wait for (a stall of some 20 cycles); an argument is in memory.
ExtendedBits StoredBitsOf(const Extended& x) {
  ExtendedBits bits;
  std::memcpy(&bits.Significand, &x, sizeof bits.Significand);
  std::memcpy(&bits.SignExponent,
              reinterpret_cast<const unsigned char*>(&x) + sizeof bits.Significand,
              sizeof bits.SignExponent);
  return bits;
}

// "+Inf", "-Inf" or "Nan" for a value whose exponent field is all ones; the bits below the
// explicit top bit tell an infinity from a NaN.
std::string_view NotFiniteText(const ExtendedBits& bits) {
  if ((bits.Significand << 1) != 0) return "Nan";
  return (bits.SignExponent & 0x8000) != 0 ? "-Inf" : "+Inf";
}

}  // namespace

// Widths above 255: the text is a short string, so it is padded to at most 255
// characters (the blank count never wraps modulo 256). WriteReal hands the full width to
// WriteString, which pads the field to its whole width.
ShortString Str_Real(std::int32_t width, std::int32_t decimals, Extended value,
                     std::int32_t realType) {
  const RealKind& kind = RealKindOf(realType);
  std::int32_t w = width == NoWidth ? kind.Lmax : width;
  std::int32_t f = decimals;
  const ExtendedBits bits = StoredBitsOf(value);

  ShortString text;
  if ((bits.SignExponent & 0x7FFF) == 0x7FFF) {
    text.Assign(NotFiniteText(bits));
  } else {
    const bool s = (bits.SignExponent & 0x8000) != 0;
    const ExtendedBits v{bits.Significand,
                         static_cast<std::uint16_t>(bits.SignExponent & 0x7FFF)};  // |x|

    Conversion cv{kind};
    cv.P = kind.Lmax - kind.X - 2;
    if (f > cv.P) f = cv.P;
    if (f < 0) {
      if (w >= 0 && w < kind.Lmin) w = kind.Lmin;
      if (w > 0 && w < kind.Lmax) cv.P = w - kind.X - 2;
    }

    // Only a normal value can pass 1 - c (a denormal lies below it, an unnormal compares
    // unordered); for the others the integer phase writes nothing and the rest is v itself.
    Rest rest;
    if (IsPositiveNormal(v) || IsZero(v)) {
      const NormalExtended u = NormalOf(v);
      cv.GetIntPart(u);
      rest.value = u > kind.oneMinusC ? FractionOf(u) : u;
      if (f >= 0 && cv.P > f) cv.P = f;
      if (cv.k == 2 && rest.value.significand != 0)
        rest.value = cv.ScaleIntoFirstPlace(rest.value, f);
    } else {
      if (f >= 0 && cv.P > f) cv.P = f;
      rest = cv.ScaleIntoFirstPlaceInExtended(v, f);
    }
    if (cv.P >= 0) cv.RoundAndFraction(rest, f);

    // T cut to k; without the spare digit when it stayed "0" (the sign slot moves up into its
    // place), and with the sign.
    unsigned char* t = cv.T + 1;
    int length = cv.k;
    if (cv.T[2] == '0') {
      cv.T[2] = cv.T[1];
      ++t;
      --length;
    } else {
      ++cv.E;
    }
    if (s) t[0] = '-';

    if (f < 0 || cv.E > 35) {
      ScientificAssembly(text, t, length, cv.E, kind.X);
    } else {
      text.Assign(
          std::string_view(reinterpret_cast<const char*>(t), static_cast<std::size_t>(length)));
      FixedAssembly(text, cv.E, f, s);
    }
  }

  const int field = w < ShortString::MaxLength ? w : ShortString::MaxLength;
  if (text.Length() < field)
    text.Insert(Blanks.substr(0, static_cast<std::size_t>(field - text.Length())), 1);
  return text;
}
