// The text form of a real number, computed in 80-bit extended arithmetic.
#pragma once

#include <cstdint>

#include "textio/extended.h"
#include "textio/shortstring.h"

// Real type codes: the kind of real a value came from.
inline constexpr std::int32_t RealSingle = 0;
inline constexpr std::int32_t RealDouble = 1;
inline constexpr std::int32_t RealExtended = 2;
inline constexpr std::int32_t RealComp = 3;
inline constexpr std::int32_t RealCurrency = 4;
inline constexpr std::int32_t RealFloat128 = 5;

ShortString Str_Real(std::int32_t width, std::int32_t decimals, Extended value,
                     std::int32_t realType);
