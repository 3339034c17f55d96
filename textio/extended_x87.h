// Extended as the x87 computes it: long double with GCC or Clang on x86. Included through
// textio/extended.h.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

#include "textio/extended_format.h"

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit significand");

// The storage of an extended value: its ten bytes, then padding. Going through it with
// bit_cast keeps a value in its register where a memcpy would pin it to memory, and makes
// both conversions constexpr, so that constants can be given by their exact bytes. Packed,
// since a 32-bit Windows program aligns a 64-bit integer to 8 bytes but its long double,
// 12 bytes long, only to 4.
struct [[gnu::packed]] ExtendedStorage {
  std::uint64_t Significand;
  std::uint16_t SignExponent;
  unsigned char Padding[sizeof(Extended) - 10];
};
static_assert(sizeof(ExtendedStorage) == sizeof(Extended));

constexpr ExtendedBits BitsOf(Extended x) {
  const auto storage = std::bit_cast<ExtendedStorage>(x);
  return {storage.Significand, storage.SignExponent};
}

constexpr Extended ExtendedFromBits(std::uint64_t significand, std::uint16_t signExponent) {
  return std::bit_cast<Extended>(ExtendedStorage{significand, signExponent, {}});
}

// The x87 reports an unmasked exception of a store only at its next waiting instruction;
// the wait right after the store places an overflow at the store itself.
[[gnu::always_inline]] inline double StoreDouble(Extended value) {
  // The store must be in memory before the fwait: a register result lets the compiler move the
  // conversion after it, and its overflow would then trap at some later x87 instruction.
  const double stored = static_cast<double>(value);
  asm volatile("fwait" : : "m"(stored) : "memory");
  return stored;
}

// One rounded x87 square root.
[[gnu::always_inline]] inline Extended SquareRoot(Extended value) {
  asm("fsqrt" : "+t"(value));
  return value;
}

inline void LoadExtendedControl(std::uint16_t controlWord) {
  asm volatile("fldcw %0" : : "m"(controlWord));
}

inline std::uint16_t ExtendedControl() {
  std::uint16_t controlWord;
  asm volatile("fnstcw %0" : "=m"(controlWord));
  return controlWord;
}

// The exception flags raised since they were last cleared.
inline std::uint16_t ExtendedExceptions() {
  std::uint16_t statusWord;
  asm volatile("fnstsw %0" : "=m"(statusWord));
  return statusWord & 0x3F;
}

inline void ClearExtendedExceptions() { asm volatile("fnclex"); }
