#include "ui/switcher/panels/SonvarProcessingPanel.h"

SonvarProcessingPanel::SonvarProcessingPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key,
                                              Property_Base<ZantorInfo::AudioSourceType>& source, Property_Base<bool>& keepOpenFlag,
                                              ZantorDialogues& d)
    : session (s)
    , deviceUID (key)
    , selectedSource (source)
    , keepOpen (keepOpenFlag)
    , dialogues (d)
{
    juce::ignoreUnused (session, deviceUID, selectedSource, keepOpen, dialogues);
}

SonvarProcessingPanel::~SonvarProcessingPanel() = default;

void SonvarProcessingPanel::updateActivePanelLevel (float level)
{
    if (level == activeLevel)
        return;
    activeLevel = level;
}

void SonvarProcessingPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF171717));
}
