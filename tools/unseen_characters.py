#!/usr/bin/env python3
"""Writes console/platform/terminal/unseen_characters.cpp, the table of the characters that
change how the character before them looks but type nothing of their own: the marks
(categories Mn, Mc, Me: combining accents and variation selectors among them), the format
characters (Cf: zero-width joiners and spaces, direction marks, the byte order mark, tags)
and the emoji skin tone modifiers, from the Unicode data of the Python that runs it.

    tools/unseen_characters.py > console/platform/terminal/unseen_characters.cpp
"""
import unicodedata

SKIN_TONES = range(0x1F3FB, 0x1F400)


def unseen(code):
    return unicodedata.category(chr(code)) in ("Mn", "Mc", "Me", "Cf") or code in SKIN_TONES


def ranges():
    start = None
    for code in range(0x110001):
        if code < 0x110000 and unseen(code):
            if start is None:
                start = code
        elif start is not None:
            yield start, code - 1
            start = None


def main():
    cells = [f"{{0x{first:X}, 0x{last:X}}}," for first, last in ranges()]
    rows = ["    " + " ".join(cells[i:i + 5]) for i in range(0, len(cells), 5)]
    print(f"""// Written by tools/unseen_characters.py from the Unicode {unicodedata.unidata_version} data; run it
// again rather than changing this file.
#include "console/platform/terminal/typed_characters.h"

#include <algorithm>
#include <iterator>

namespace {{
struct Range {{
  char32_t First, Last;
}};

// clang-format off
constexpr Range Unseen[] = {{
{chr(10).join(rows)}
}};
// clang-format on
}}  // namespace

bool IsUnseen(char32_t code) {{
  const Range* after = std::upper_bound(std::begin(Unseen), std::end(Unseen), code,
                                        [](char32_t c, const Range& r) {{ return c < r.First; }});
  return after != std::begin(Unseen) && code <= std::prev(after)->Last;
}}""")


main()
