#include "sync/JsonTextLimits.h"

namespace
{
/** Follows the string state of a JSON text one byte at a time. */
struct JsonStringState
{
    bool inString = false;
    bool escaped = false;

    /** Takes the next byte; true when it belongs to a string (its quotes included). */
    bool take (char c)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            return true;
        }
        inString = c == '"';
        return inString;
    }
};
} // namespace

bool jsonNestingWithin (const char* text, size_t size, int maxDepth)
{
    int depth = 0;
    JsonStringState strings;

    for (size_t i = 0; i < size && text[i] != 0; ++i)
    {
        const char c = text[i];
        if (strings.take (c))
            continue;
        if (c == '{' || c == '[')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return true;
}

bool jsonNumbersArePlain (const char* text, size_t size, size_t maxDigits)
{
    JsonStringState strings;
    size_t runLength = 0; // characters of the number being read

    for (size_t i = 0; i < size && text[i] != 0; ++i)
    {
        const char c = text[i];
        if (strings.take (c))
        {
            runLength = 0;
            continue;
        }

        const bool numberChar = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
        if ((c == 'e' || c == 'E') && runLength > 0)
            return false;
        runLength = numberChar ? runLength + 1 : 0;
        if (runLength > maxDigits)
            return false;
    }
    return true;
}
