#pragma once

// The switcher's top-level windows (the scene builder and the audio mixer) and their base,
// a document window with the title bar drawn by ZantorLookAndFeelWithTitlebar. The settings
// page says which switcher a window is for (`selectedDeviceUID`); the window finds it among
// the session's connected devices, asks it to connect while its link is down and hands its
// key to the content and the title bar (`activeDeviceUID`) only while the link is up.
// Closing releases the switcher again.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DirectoryChooser;
class Session;
class ZantorAudioMixerComponent;
class ZantorSceneBuilderComponent;
class ZantorLookAndFeelWithTitlebar;

class ZantorWindow : public juce::DocumentWindow
{
public:
    /** Off the desktop until first shown; 40-pixel title bar of our own. The
        chooser answers the About pop-over's log folder question. */
    ZantorWindow (Session& session, DirectoryChooser& chooser);
    ~ZantorWindow() override;

    /** The switcher the window is meant for; the settings page writes it. */
    Property_Base<BaseSessionInfo::UID> selectedDeviceUID{emptySessionKey};
    /** The connected switcher the content and the title bar show; only the window writes it. */
    Property_Base<BaseSessionInfo::UID> activeDeviceUID{emptySessionKey};

    /** Puts the window on the desktop centred on `anchor` (when it is not showing), then
        brings it to the front with the keyboard focus. */
    void showAndBringToFront (juce::Component& anchor);

    /** Leaves the desktop and releases the switcher; the window and its content live on. */
    void closeButtonPressed() override;
    /** The windows are never maximised: the title-bar panel stands in that button's place. */
    void maximiseButtonPressed() override {}

    /** The session's name of the selected switcher; empty while none is selected. */
    const juce::String& getDeviceName() const { return deviceName; }

protected:
    /** Shows `content` (owned by the subclass), the window sized to fit it. */
    void showContent (juce::Component& content);

private:
    void onSelectedDeviceChanged (BaseSessionInfo::UID key);
    void findActiveDevice();
    BaseSessionInfo::UID findMatch() const;
    void setActive (BaseSessionInfo::UID key);

    Session& session;
    juce::String deviceName;
    std::unique_ptr<ZantorLookAndFeelWithTitlebar> titleBarLookAndFeel;
    sigslot::scoped_connection deviceListConnection;
    // Follows the selected key and watches the link of the switcher found for it.
    RecordBinding deviceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorWindow)
};

/** The scene builder window: its content is 1323 x 720. `settingsStore` goes to the media
    library; `showWindowOpen` (the settings page's show window) dims the content. */
class ZantorSceneBuilderWindow : public ZantorWindow
{
public:
    ZantorSceneBuilderWindow (Session& session, DirectoryChooser& chooser, juce::PropertySet& settingsStore, Property_Base<bool>& showWindowOpen);
    ~ZantorSceneBuilderWindow() override;

    ZantorSceneBuilderComponent& getSceneBuilder() { return *sceneBuilder; }

    /** Lets the preview's GL context go while the window is still on the desktop, then
        leaves it (see ZantorWindow); the context comes back when the window is shown. */
    void closeButtonPressed() override;

private:
    std::unique_ptr<ZantorSceneBuilderComponent> sceneBuilder;
};

/** The audio mixer window: its content is 1197 x 644. */
class ZantorAudioMixerWindow : public ZantorWindow
{
public:
    ZantorAudioMixerWindow (Session& session, DirectoryChooser& chooser);
    ~ZantorAudioMixerWindow() override;

    ZantorAudioMixerComponent& getMixer() { return *mixer; }

private:
    std::unique_ptr<ZantorAudioMixerComponent> mixer;
};
