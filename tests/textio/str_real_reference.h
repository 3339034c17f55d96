// A slow, plain Str_Real for the tests: every real operation is the x87's own, one after the
// other as the conversion's steps list them, with the ring of 18 recorded tenths and the digit
// loop of extended multiplications. The fast conversion must give the same text for any input.
#pragma once

#include <cstdint>

#include "textio/extended.h"
#include "textio/shortstring.h"

ShortString ReferenceStr_Real(std::int32_t width, std::int32_t decimals, Extended value,
                              std::int32_t realType);
