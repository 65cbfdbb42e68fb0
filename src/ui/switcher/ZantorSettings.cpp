#include "ui/switcher/ZantorSettings.h"

#include "ui/common/AppColours.h"

ZantorSettings::ZantorSettings (Session& s)
    : session (s)
{
    juce::ignoreUnused (session);
}

void ZantorSettings::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
}
