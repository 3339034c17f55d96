// The 80-bit extended real that every conversion and every computation uses.
#pragma once

#include <cstdint>
#include <cstring>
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

inline ExtendedBits BitsOf(Extended x) {
  ExtendedBits b{};
  std::memcpy(&b.Significand, &x, 8);
  std::memcpy(&b.SignExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  return b;
}

inline Extended ExtendedFromBits(std::uint64_t significand, std::uint16_t signExponent) {
  Extended x = 0;
  std::memcpy(&x, &significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &signExponent, 2);
  return x;
}
