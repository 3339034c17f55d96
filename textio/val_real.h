// Conversion of a token to an extended value.
#pragma once

#include <cstdint>

#include "textio/extended.h"
#include "textio/shortstring.h"

// position := 0 on success, else the 1-based position of the first rejected byte.
Extended ValReal(const ShortString& token, std::int32_t& position);
