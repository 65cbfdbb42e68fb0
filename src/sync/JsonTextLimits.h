#pragma once

#include <cstddef>

/** True when no object or array of the JSON text lies deeper than maxDepth. Brackets
    inside strings do not count. Checked before parsing outside text, because the JSON
    readers recurse once per level. Reads byte by byte up to size or a terminator: every
    character that matters is ASCII, and stepping by UTF-8 sequences could step over the
    end of a malformed text. */
bool jsonNestingWithin (const char* text, size_t size, int maxDepth);
