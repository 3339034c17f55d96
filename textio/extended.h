// The 80-bit extended real that every conversion and every computation uses.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

// On x86 with GCC or Clang long double is the x87 double-extended format.
// Other processors would print other digits, so the build stops there.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit significand");

// The ten bytes of an extended value: significand (least significant byte first),
// then the sign and the 15-bit biased exponent.
struct ExtendedBits {
  std::uint64_t Significand;
  std::uint16_t SignExponent;
};

// The storage of an extended value: its ten bytes, then padding. Going through it with
// bit_cast keeps a value in its register where a memcpy would pin it to memory, and makes
// both conversions constexpr, so that constants can be given by their exact bytes.
struct ExtendedStorage {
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
