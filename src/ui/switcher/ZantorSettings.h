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
class ZantorSceneBuilderWindow;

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

    /** True while the page's show window is open; the scene builder dims itself then. */
    Property_Base<bool> showWindowOpen{false};

    /** Opens the scene builder or the audio mixer window for the shown switcher, as their
        buttons do; pressed again, the open window comes to the front. */
    void openSceneBuilder();
    void openAudioMixer();

    juce::TextButton& getSceneBuilderButton() { return sceneBuilderButton; }
    juce::TextButton& getAudioMixerButton() { return audioMixerButton; }
    ZantorSceneBuilderWindow& getSceneBuilderWindow() { return *sceneBuilderWindow; }
    ZantorAudioMixerWindow& getAudioMixerWindow() { return *audioMixerWindow; }

private:
    Session& session;
    std::unique_ptr<DirectoryChooser> ownChooser;
    DirectoryChooser& chooser;
    /** The page's settings, handed to the scene builder's media library. */
    juce::PropertySet settingsStore;
    juce::TextButton sceneBuilderButton;
    juce::TextButton audioMixerButton;
    std::unique_ptr<ZantorSceneBuilderWindow> sceneBuilderWindow;
    std::unique_ptr<ZantorAudioMixerWindow> audioMixerWindow;
};
