#include "sync/JsonTextLimits.h"

namespace
{
/** Follows the string state of a JSON text one byte at a time. Single quotes open a string
    too: the framework's reader takes them so, and for a strict reader a single quote outside
    a string ends the parse anyway, so nothing after it can reach that reader. */
struct JsonStringState
{
    char quote = 0; // the quote that opened the current string, 0 outside strings
    bool escaped = false;

    /** Takes the next byte; true when it belongs to a string (its quotes included). */
    bool take (char c)
    {
        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
            return true;
        }
        if (c == '"' || c == '\'')
            quote = c;
        return quote != 0;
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
    bool afterMinus = false;

    for (size_t i = 0; i < size && text[i] != 0; ++i)
    {
        const char c = text[i];
        // The framework's reader takes whatever follows a minus (after spaces) as a number's
        // first digit, a quote included, and then gathers the digits after it unchecked.
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
        if (afterMinus && !space)
        {
            if (c < '0' || c > '9')
                return false;
            afterMinus = false;
        }
        if (strings.take (c))
        {
            runLength = 0;
            continue;
        }

        const bool numberChar = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
        if ((c == 'e' || c == 'E') && runLength > 0)
            return false;
        if (c == '-')
            afterMinus = true;
        runLength = numberChar ? runLength + 1 : 0;
        if (runLength > maxDigits)
            return false;
    }
    return true;
}
