#pragma once

#include <cstddef>

/** True when no object or array of the JSON text lies deeper than maxDepth. Brackets
    inside strings do not count; texts in single quotes count as strings, as the framework's
    reader takes them. Checked before parsing outside text, because the JSON
    readers recurse once per level. Reads byte by byte up to size or a terminator: every
    character that matters is ASCII, and stepping by UTF-8 sequences could step over the
    end of a malformed text. */
bool jsonNestingWithin (const char* text, size_t size, int maxDepth);

/** True when every number of the JSON text outside strings is short, has no exponent and
    every minus sign is followed by a digit.
    For formats that hold only small integers: some JSON readers mishandle extreme
    exponents and digit runs (the framework's overflows past 18 digits), so such text is
    refused before it reaches them. */
bool jsonNumbersArePlain (const char* text, size_t size, size_t maxDigits = 18);
