/*
 * Hosts the mixer as one full-size child and turns this panel's `active` flag into the mixer's own
 * flag and visibility.
 */
#include "ui/switcher/panels/AudioPanel.h"

AudioPanel::AudioPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, ZantorDialogues& dialogues)
{
    mixer = std::make_unique<MixerPanel> (session, deviceUID, dialogues);
    // Added hidden; activeChanged is what shows it later.
    addChildComponent (*mixer);
    activeConnection = active.changed.connect ([this] (bool on)
                                               { activeChanged (on); });
}

AudioPanel::~AudioPanel()
{
    // The mixer goes before the signals it may still hear from.
    activeConnection.disconnect();
    mixer.reset();
}

void AudioPanel::activeChanged (bool on)
{
    // The mixer hears the flag before its visibility changes, so its own reaction starts while it
    // is still in the old state.
    mixer->active.set (on);
    mixer->setVisible (on);
}

void AudioPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF383838));
    g.setColour (juce::Colour (0xFF000000));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void AudioPanel::resized()
{
    mixer->setBounds (0, 0, getWidth(), getHeight());
}
