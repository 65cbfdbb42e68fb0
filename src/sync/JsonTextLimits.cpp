#include "sync/JsonTextLimits.h"

bool jsonNestingWithin (const char* text, size_t size, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;

    for (size_t i = 0; i < size && text[i] != 0; ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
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
    bool inString = false;
    bool escaped = false;
    size_t runLength = 0; // characters of the number being read

    for (size_t i = 0; i < size && text[i] != 0; ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }

        const bool numberChar = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
        if ((c == 'e' || c == 'E') && runLength > 0)
            return false;
        runLength = numberChar ? runLength + 1 : 0;
        if (runLength > maxDigits)
            return false;
        if (c == '"')
            inString = true;
    }
    return true;
}
