#pragma once

// The video switcher's settings page (class 29), as the settings container holds it: it
// follows the device key the container sets while it is shown. Five tiles: "Scene Builder"
// and "Audio Mixer" open the switcher's own windows (built once here) for the shown
// switcher; "Device Configuration", "Auto Switching" and "Stream Profiles" set the shared
// view mode, whose full-page sub-pages then cover the tiles. The page reads only the shown
// switcher's recording and streaming state (the Stream Profiles tile waits while either
// runs) and never writes to a switcher.
//
// The show button's place (18, 21, 165 x 55) is kept free above the tiles.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/ZantorUIMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class ApplicationSettings;
class DirectoryChooser;
class Session;
class ZantorAudioMixerWindow;
class ZantorAutoSwitching;
class ZantorDeviceConfig;
class ZantorSceneBuilderWindow;
class ZantorShowButton;
class ZantorStreamProfiles;

class ZantorSettings : public juce::Component,
                       public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** A large tile: an icon over a caption strip, and a window mark on the tiles that open
        a window. Only pressing changes its look. */
    class Button : public juce::Button
    {
    public:
        Button (std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight, std::unique_ptr<juce::Drawable> windowIcon);

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        bool hasWindowIcon() const { return windowIcon != nullptr; }

    private:
        std::unique_ptr<juce::Drawable> icon;
        int iconWidth, iconHeight;
        std::unique_ptr<juce::Drawable> windowIcon;
    };

    /** The tiles in member order. */
    enum class Tile
    {
        deviceConfiguration,
        sceneBuilder,
        audioMixer,
        autoSwitching,
        streamProfiles
    };

    /** None of the references is owned. `chooser` answers the windows' folder questions;
        without one the framework's native chooser is used. */
    ZantorSettings (Session& session, Property_Base<ZantorUIMode>& uiMode, ApplicationSettings& settings, DirectoryChooser* chooser = nullptr);
    /** Deletes the windows first (scene builder, then audio mixer). */
    ~ZantorSettings() override;

    /** The shown switcher; the no-device key while hidden. */
    Property_Base<UID> deviceKey{emptySessionKey};

    /** True while the page's show window is open; the scene builder dims itself then. */
    Property_Base<bool> showWindowOpen{false};

    /** Follows the shown switcher's recording and streaming state (null key: keeps the tile). */
    void deviceChanged (UID key);
    /** Shows the device configuration for its four modes. */
    void uiModeChanged (ZantorUIMode mode);
    /** The Stream Profiles tile is usable while the switcher neither records nor streams. */
    void updateStreamProfilesTile();

    void buttonClicked (juce::Button*) override;
    /** A vertical gradient from 0xff212121 to black. */
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Opens the scene builder or the audio mixer window for the shown switcher, as their
        tiles do; clicked again, the open window comes to the front where it is. */
    void openSceneBuilder();
    void openAudioMixer();

    Button& getTile (Tile tile) { return *tiles[(size_t)tile]; }
    Button& getSceneBuilderButton() { return getTile (Tile::sceneBuilder); }
    Button& getAudioMixerButton() { return getTile (Tile::audioMixer); }
    ZantorDeviceConfig& getDeviceConfig() { return *deviceConfig; }
    ZantorSceneBuilderWindow& getSceneBuilderWindow() { return *sceneBuilderWindow; }
    ZantorAudioMixerWindow& getAudioMixerWindow() { return *audioMixerWindow; }
    ApplicationSettings& getApplicationSettings() { return applicationSettings; }
    ZantorShowButton& getShowButton() { return *showButton; }
    ZantorAutoSwitching& getAutoSwitching() { return *autoSwitching; }
    ZantorStreamProfiles& getStreamProfiles() { return *streamProfiles; }

    /** Where the show button sits; the tiles start 21 below it. */
    static juce::Rectangle<int> getShowButtonArea() { return {18, 21, 165, 55}; }

    /** The settings the windows keep (the media library's last folder), handed to the scene
        builder as a property set and kept in the application's settings file, so they
        outlive the program. */
    struct WindowSettingsStore : juce::PropertySet
    {
        explicit WindowSettingsStore (ApplicationSettings& settings);
        void propertyChanged() override;

        ApplicationSettings& settings;
    };

private:
    Session& session;
    Property_Base<ZantorUIMode>& uiMode;
    ApplicationSettings& applicationSettings;
    std::unique_ptr<DirectoryChooser> ownChooser;
    DirectoryChooser& chooser;
    WindowSettingsStore settingsStore{applicationSettings};
    std::array<std::unique_ptr<Button>, 5> tiles;
    std::unique_ptr<ZantorDeviceConfig> deviceConfig;
    std::unique_ptr<ZantorAutoSwitching> autoSwitching;
    std::unique_ptr<ZantorStreamProfiles> streamProfiles;
    std::unique_ptr<ZantorShowButton> showButton;
    /** The full-page sub-pages, in the order they lie above the tiles; each gets the page. */
    std::vector<juce::Component*> subPages;
    std::unique_ptr<ZantorSceneBuilderWindow> sceneBuilderWindow;
    std::unique_ptr<ZantorAudioMixerWindow> audioMixerWindow;
    RecordBinding deviceBinding;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorSettings)
};
