#include "ui/switcher/panels/AudioPanel.h"

MixerPanel::MixerPanel (Session& s, Property_Base<BaseSessionInfo::UID>& uid, ZantorDialogues& d)
    : session (s)
    , deviceUID (uid)
    , dialogues (d)
{
}

AudioPanel::AudioPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, ZantorDialogues& dialogues)
    : mixerPanel (session, deviceUID, dialogues)
{
    addChildComponent (mixerPanel);
    activeConnection = active.changed.connect (
        [this] (bool on)
        {
            mixerPanel.active.set (on);
            mixerPanel.setVisible (on);
        });
}

AudioPanel::~AudioPanel() = default;

void AudioPanel::resized()
{
    mixerPanel.setBounds (getLocalBounds());
}
