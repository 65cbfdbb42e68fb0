/*
 * Holds the colour table and the rule by which a source without a colour of its own borrows one:
 * shownSourceColour asks isUnsetSourceColour first and reads the table only for single combo
 * inputs.
 */
#include "ui/console/home/AudioSetupTypes.h"

const std::array<juce::Colour, 16>& sourceColourTable()
{
    static const std::array<juce::Colour, 16> table{
        juce::Colour (0xffd43580), juce::Colour (0xff59dd20), juce::Colour (0xff00c0e0), juce::Colour (0xfffdba0e),
        juce::Colour (0xffdd1919), juce::Colour (0xffff7a00), juce::Colour (0xffffb800), juce::Colour (0xffffe600),
        juce::Colour (0xff7ecc00), juce::Colour (0xff00b800), juce::Colour (0xff00daa6), juce::Colour (0xff00cbf8),
        juce::Colour (0xff0047ff), juce::Colour (0xff7000ff), juce::Colour (0xffad00ff), juce::Colour (0xffff00e5)};
    return table;
}

bool isUnsetSourceColour (juce::Colour colour) noexcept
{
    return colour.getARGB() == 0xff000000u || colour.getARGB() == 0u;
}

juce::Colour shownSourceColour (int source, juce::Colour colour) noexcept
{
    // The range check keeps the table index within the four fixed entries. An unset COMBO2 shows
    // 0xff59dd20, while an unset Game stays as it is.
    if (isUnsetSourceColour (colour) && source >= COMBO1 && source <= COMBO4)
        return sourceColourTable()[(size_t)source];

    return colour;
}
