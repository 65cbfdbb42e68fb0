#include "ui/settings/AudioSetupOverlay.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"

AudioSetupOverlay::AudioSetupOverlay (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceKey (key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setVisible (open.get());
    openConnection = open.changed.connect ([this] (bool isOpen)
                                           { setVisible (isOpen); });
}

AudioSetupOverlay::~AudioSetupOverlay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    openConnection.disconnect();
}

juce::Rectangle<int> AudioSetupOverlay::getPanelBounds() const
{
    return {(getWidth() - panelWidth) / 2, (getHeight() - panelHeight) / 2, panelWidth, panelHeight};
}

void AudioSetupOverlay::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x99));
}
