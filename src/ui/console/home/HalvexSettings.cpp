#include "ui/console/home/HalvexSettings.h"

#include "ui/common/AppColours.h"

HalvexSettings::HalvexSettings (Session& s)
    : session (s)
{
    juce::ignoreUnused (session);
}

void HalvexSettings::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
}
