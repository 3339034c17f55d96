// The ten-byte form of an extended value, the kinds of values it holds, and the exception
// flags of its arithmetic.
#pragma once

#include <array>
#include <cstdint>

// The parts of an extended value as integers: the 64-bit significand with its explicit
// integer bit, and the sign with the 15-bit biased exponent.
struct ExtendedBits {
  std::uint64_t Significand;
  std::uint16_t SignExponent;
};

// The value's ten-byte form, as the x87 stores it whatever the processor's own byte order:
// the significand least significant byte first, then the sign and exponent the same way.
using ExtendedTenBytes = std::array<unsigned char, 10>;

constexpr ExtendedTenBytes TenBytesOf(const ExtendedBits& bits) {
  ExtendedTenBytes bytes{};
  for (int i = 0; i < 8; ++i)
    bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits.Significand >> (8 * i));
  bytes[8] = static_cast<unsigned char>(bits.SignExponent);
  bytes[9] = static_cast<unsigned char>(bits.SignExponent >> 8);
  return bytes;
}

// The exceptions that the run-time's control word unmasks, as bits of the x87 status word
// (raised) and of its control word (masked).
inline constexpr std::uint16_t ExtendedInvalid = 0x01;
inline constexpr std::uint16_t ExtendedZeroDivide = 0x04;
inline constexpr std::uint16_t ExtendedOverflow = 0x08;

// The kinds of values, told apart by the exponent field and the explicit integer bit, as
// the x87 tells them apart when it takes a value as an operand.
enum class ExtendedClass {
  Zero,            // exponent field 0, significand 0
  Denormal,        // exponent field 0, integer bit clear
  PseudoDenormal,  // exponent field 0, integer bit set: taken as the denormal it spells
  Normal,          // exponent field 1 to 32766, integer bit set
  Unnormal,        // exponent field 1 to 32766, integer bit clear: an invalid operand
  Infinity,        // exponent field 32767, significand 8000000000000000
  PseudoInfinity,  // exponent field 32767, significand 0: an invalid operand
  PseudoNaN,       // exponent field 32767, integer bit clear, other bits set: an invalid operand
  QuietNaN,        // exponent field 32767, the two top bits set
  SignalingNaN,    // exponent field 32767, top bit set, next bit clear, others not all clear
};

constexpr ExtendedClass ClassOf(std::uint64_t significand, std::uint16_t signExponent) {
  const unsigned exponent = signExponent & 0x7FFFu;
  const bool integerBit = (significand >> 63) != 0;
  if (exponent == 0) {
    if (significand == 0) return ExtendedClass::Zero;
    return integerBit ? ExtendedClass::PseudoDenormal : ExtendedClass::Denormal;
  }
  if (exponent != 0x7FFF) return integerBit ? ExtendedClass::Normal : ExtendedClass::Unnormal;
  if (!integerBit)
    return significand == 0 ? ExtendedClass::PseudoInfinity : ExtendedClass::PseudoNaN;
  if ((significand << 1) == 0) return ExtendedClass::Infinity;
  return (significand >> 62 & 1) != 0 ? ExtendedClass::QuietNaN : ExtendedClass::SignalingNaN;
}
