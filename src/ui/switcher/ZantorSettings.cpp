#include "ui/switcher/ZantorSettings.h"

#include "ui/common/AppColours.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/switcher/ZantorWindow.h"

namespace
{
std::unique_ptr<DirectoryChooser> ownChooserUnless (DirectoryChooser* given)
{
    return given != nullptr ? nullptr : makeSystemDirectoryChooser();
}
} // namespace

ZantorSettings::ZantorSettings (Session& s, DirectoryChooser* given)
    : session (s)
    , ownChooser (ownChooserUnless (given))
    , chooser (given != nullptr ? *given : *ownChooser)
{
    audioMixerButton.setButtonText (juce::translate ("Audio Mixer").toUpperCase());
    audioMixerButton.onClick = [this]
    { openAudioMixer(); };
    addAndMakeVisible (audioMixerButton);

    audioMixerWindow = std::make_unique<ZantorAudioMixerWindow> (session, chooser);
}

ZantorSettings::~ZantorSettings()
{
    audioMixerWindow.reset();
}

void ZantorSettings::openAudioMixer()
{
    audioMixerWindow->selectedDeviceUID.set (deviceKey.get());
    audioMixerWindow->showAndBringToFront (*this);
}

void ZantorSettings::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
}

void ZantorSettings::resized()
{
    audioMixerButton.setBounds (getLocalBounds().reduced (24).removeFromTop (40).removeFromLeft (200));
}
