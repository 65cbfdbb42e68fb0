#include "sync/LevelWithAnchorT.h"

namespace TdSyncTypes
{
float Mix::LevelWithAnchorT::getLevel (int slot) const noexcept
{
    switch (slot)
    {
    case 0:
        return level;
    case 1:
        return anchor;
    default:
        return 0.0f;
    }
}

Mix::LevelWithAnchorT Mix::LevelWithAnchorT::fromVar (const juce::var& value)
{
    const auto text = value.toString();
    const auto firstBar = text.indexOfChar ('|');

    if (firstBar < 0)
        return {};

    const auto afterFirst = text.substring (firstBar + 1);
    const auto secondBar = afterFirst.indexOfChar ('|');
    const auto second = secondBar < 0 ? afterFirst : afterFirst.substring (0, secondBar);

    // getDoubleValue skips leading blanks, stops where a number cannot continue and gives 0 for no number.
    return {static_cast<float> (text.substring (0, firstBar).getDoubleValue()),
            static_cast<float> (second.getDoubleValue())};
}

juce::String Mix::LevelWithAnchorT::toString() const
{
    // juce::String (double) is the console's form; another form would make equal values differ as text.
    return juce::String (static_cast<double> (level)) + "|" + juce::String (static_cast<double> (anchor));
}
} // namespace TdSyncTypes
