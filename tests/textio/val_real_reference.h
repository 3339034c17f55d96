// A slow, plain ValReal for the tests: every real step is one extended operation, carried out
// one after the other as the conversion's steps list them, digit by digit and product by
// product. The fast conversion must give the same bits, position and exceptions for any token.
#pragma once

#include <cstdint>

#include "textio/extended.h"
#include "textio/shortstring.h"

Extended ReferenceValReal(const ShortString& token, std::int32_t& position);
