// Writing strings, real numbers, unsigned numbers and line ends to an output channel.
// Each operation does nothing while InOutRes is set.
#pragma once

#include <cstdint>

#include "textio/extended.h"
#include "textio/shortstring.h"
#include "textio/textrec.h"

// The field width that means "no width given".
inline constexpr std::int32_t NoWidth = -32767;

void WriteString(std::int32_t width, TextRec& t, const ShortString& text);
void WriteReal(std::int32_t realType, std::int32_t decimals, std::int32_t width, TextRec& t,
               Extended value);
void WriteUnsigned(std::int32_t width, TextRec& t, std::uint32_t value);
void WriteLineEnd(TextRec& t);
void WriteBuffer(TextRec& t, const unsigned char* bytes, std::int32_t count);
void WriteBlanks(TextRec& t, std::int32_t count);
