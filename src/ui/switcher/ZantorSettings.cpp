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
    sceneBuilderButton.setButtonText (juce::translate ("Scene Builder").toUpperCase());
    sceneBuilderButton.onClick = [this]
    { openSceneBuilder(); };
    addAndMakeVisible (sceneBuilderButton);
    audioMixerButton.setButtonText (juce::translate ("Audio Mixer").toUpperCase());
    audioMixerButton.onClick = [this]
    { openAudioMixer(); };
    addAndMakeVisible (audioMixerButton);

    sceneBuilderWindow = std::make_unique<ZantorSceneBuilderWindow> (session, chooser, settingsStore, showWindowOpen);
    audioMixerWindow = std::make_unique<ZantorAudioMixerWindow> (session, chooser);
}

ZantorSettings::~ZantorSettings()
{
    audioMixerWindow.reset();
    sceneBuilderWindow.reset();
}

void ZantorSettings::openSceneBuilder()
{
    sceneBuilderWindow->selectedDeviceUID.set (deviceKey.get());
    sceneBuilderWindow->showAndBringToFront (*this);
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
    auto row = getLocalBounds().reduced (24).removeFromTop (40);
    sceneBuilderButton.setBounds (row.removeFromLeft (200));
    row.removeFromLeft (12);
    audioMixerButton.setBounds (row.removeFromLeft (200));
}
