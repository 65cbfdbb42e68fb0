#pragma once

// The video switcher's settings page (class 29), as the settings container holds it: it
// follows the device key the container sets while it is shown. It builds the switcher's
// own windows once and opens them from its buttons for the switcher it shows; the
// switcher's settings pages fill the rest of it.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DirectoryChooser;
class Session;
class ZantorAudioMixerWindow;

class ZantorSettings : public juce::Component
{
public:
    /** `chooser` answers the windows' folder questions; without one the framework's
        native chooser is used. */
    explicit ZantorSettings (Session& session, DirectoryChooser* chooser = nullptr);
    ~ZantorSettings() override;

    /** The shown switcher; the no-device key while hidden. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};

    /** Fills the page with palette colour 32. */
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Opens the audio mixer window for the shown switcher, as its button does. */
    void openAudioMixer();

    juce::TextButton& getAudioMixerButton() { return audioMixerButton; }
    ZantorAudioMixerWindow& getAudioMixerWindow() { return *audioMixerWindow; }

private:
    Session& session;
    std::unique_ptr<DirectoryChooser> ownChooser;
    DirectoryChooser& chooser;
    juce::TextButton audioMixerButton;
    std::unique_ptr<ZantorAudioMixerWindow> audioMixerWindow;
};
