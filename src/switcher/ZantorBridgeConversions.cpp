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
    t.sourceRect = {readInt (token (0, 0)), readInt (token (0, 1)), readInt (token (0, 2)), readInt (token (0, 3))};
    t.cropRect = {readFloat (token (1, 0)), readFloat (token (1, 1)), readFloat (token (1, 2)), readFloat (token (1, 3))};
    t.outputRect = {readInt (token (2, 0)), readInt (token (2, 1)), readInt (token (2, 2)), readInt (token (2, 3))};
    return t;
}

juce::String transformInfoToText (const ZantorInfo::TransformInfo& t)
{
    auto ints = [] (juce::Rectangle<int> r)
    { return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight()); };
    const auto& c = t.cropRect;
    return ints (t.sourceRect) + " | " + numberText (c.getX()) + " " + numberText (c.getY()) + " " + numberText (c.getWidth()) + " " + numberText (c.getHeight()) + " | " + ints (t.outputRect);
}

ZantorInfo::TransformInfo makeTransformInfo (const ZantorInfo::TransformInfo& firstTwo, juce::Rectangle<int> third)
{
    return firstTwo.withOutputRect (third);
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
