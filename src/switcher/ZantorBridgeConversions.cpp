#include "switcher/ZantorBridgeConversions.h"

#include <charconv>
#include <cstdlib>

namespace
{
// The separators of a rectangle's numbers.
bool isRectangleSeparator (juce::juce_wchar c)
{
    return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

juce::StringArray rectangleTokens (const juce::String& part)
{
    juce::StringArray tokens;
    const auto text = part.trimStart();
    int start = 0;
    for (int i = 0; i <= text.length(); ++i)
        if (i == text.length() || isRectangleSeparator (text[i]))
        {
            tokens.add (text.substring (start, i));
            start = i + 1;
        }
    return tokens;
}

int readInt (const juce::String& token)
{
    const auto utf8 = token.trimStart().toStdString();
    return (int)std::strtol (utf8.c_str(), nullptr, 10);
}

float readFloat (const juce::String& token)
{
    // from_chars reads the classic form whatever the locale.
    const auto utf8 = token.trimStart().toStdString();
    const char* begin = utf8.data();
    if (!utf8.empty() && utf8[0] == '+')
        ++begin;
    float value = 0.0f;
    const auto result = std::from_chars (begin, utf8.data() + utf8.size(), value);
    return result.ec == std::errc() ? value : 0.0f;
}

juce::String numberText (float value)
{
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return juce::String (buffer, (size_t)(result.ptr - buffer));
}
} // namespace

int enumFromTableText (const juce::String& text, const ZantorTextTable* table)
{
    if (table == nullptr)
        return 0;
    return valueForText (*table, text).value_or (0);
}

int layerSourceFromText (const juce::String& text)
{
    return enumFromTableText (text, &zantorTextTable<MultiLayerSource::Type>());
}

ZantorInfo::TransformInfo transformInfoFromText (const juce::String& text)
{
    juce::StringArray parts;
    if (text.isNotEmpty())
        parts.addTokens (text, "|", "");
    auto token = [&] (int part, int index)
    {
        if (part >= parts.size())
            return juce::String();
        const auto tokens = rectangleTokens (parts[part]);
        return index < tokens.size() ? tokens[index] : juce::String();
    };

    ZantorInfo::TransformInfo t;
    t.i0 = readInt (token (0, 0));
    t.i1 = readInt (token (0, 1));
    t.i2 = readInt (token (0, 2));
    t.i3 = readInt (token (0, 3));
    t.f0 = readFloat (token (1, 0));
    t.f1 = readFloat (token (1, 1));
    t.f2 = readFloat (token (1, 2));
    t.f3 = readFloat (token (1, 3));
    t.i4 = readInt (token (2, 0));
    t.i5 = readInt (token (2, 1));
    t.i6 = readInt (token (2, 2));
    t.i7 = readInt (token (2, 3));
    return t;
}

juce::String transformInfoToText (const ZantorInfo::TransformInfo& t)
{
    auto ints = [] (int a, int b, int c, int d)
    { return juce::String (a) + " " + juce::String (b) + " " + juce::String (c) + " " + juce::String (d); };
    return ints (t.i0, t.i1, t.i2, t.i3) + " | " + numberText (t.f0) + " " + numberText (t.f1) + " " + numberText (t.f2) + " " + numberText (t.f3) + " | " + ints (t.i4, t.i5, t.i6, t.i7);
}

ZantorInfo::TransformInfo makeTransformInfo (const ZantorInfo::TransformInfo& firstTwo, juce::Rectangle<int> third)
{
    auto t = firstTwo;
    t.i4 = third.getX();
    t.i5 = third.getY();
    t.i6 = third.getWidth();
    t.i7 = third.getHeight();
    return t;
}

void copyLayerValues (ZantorInfo::LayerInfo& target, const ZantorInfo::LayerInfo& source)
{
    target.index.set (source.index.get());
    target.source.set (source.source.get());
    target.sourceFile.set (source.sourceFile.get());
    target.name.set (source.name.get());
    target.transform.set (source.transform.get());
    target.transformDragging.set (source.transformDragging.get());
}

juce::String trimPointText (float value)
{
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double)value, std::chars_format::general, 6);
    return juce::String (buffer, (size_t)(result.ptr - buffer));
}

juce::String baseNameOfPath (const juce::String& path)
{
    const int dot = path.lastIndexOfChar ('.');
    return dot <= 0 ? juce::String() : path.substring (0, dot);
}
