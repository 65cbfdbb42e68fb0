#include "ui/switcher/ZantorWindow.h"

#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "ui/switcher/ZantorAudioMixerComponent.h"
#include "ui/switcher/ZantorLookAndFeelWithTitlebar.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"

ZantorWindow::ZantorWindow (Session& s, DirectoryChooser& chooser)
    : juce::DocumentWindow ("ZANTOR", juce::Colour (0xFF000000), juce::DocumentWindow::allButtons, false)
    , session (s)
{
    titleBarLookAndFeel = std::make_unique<ZantorLookAndFeelWithTitlebar> (session, activeDeviceUID, chooser);
    setLookAndFeel (titleBarLookAndFeel.get());
    setUsingNativeTitleBar (false);
    setTitleBarHeight (40);

    deviceBinding.followKeyChanges (selectedDeviceUID, [this] (BaseSessionInfo::UID key)
                                    { onSelectedDeviceChanged (key); });
    deviceListConnection = session.deviceListChanged.connect ([this] (BaseSessionInfo::UID)
                                                              { findActiveDevice(); });
}

ZantorWindow::~ZantorWindow()
{
    selectedDeviceUID.set (emptySessionKey);
    clearContentComponent();
    setLookAndFeel (nullptr);
    deviceBinding.stopFollowing();
    deviceListConnection.disconnect();
    // The title-bar buttons hold references into the look-and-feel's session: they go with
    // the framework's own buttons, which setLookAndFeel (nullptr) has just replaced.
    titleBarLookAndFeel.reset();
}

void ZantorWindow::showContent (juce::Component& content)
{
    setContentNonOwned (&content, true);
}

void ZantorWindow::onSelectedDeviceChanged (BaseSessionInfo::UID key)
{
    deviceName = {};
    if (key != emptySessionKey)
        deviceName = session.getDeviceState (selectedDeviceUID.get()).name.get();
    findActiveDevice();
}

BaseSessionInfo::UID ZantorWindow::findMatch() const
{
    const auto selected = selectedDeviceUID.get();
    if (selected == emptySessionKey)
        return emptySessionKey;
    const auto keys = session.getConnectedDeviceKeys();
    // The selected switcher while it is listed: with two of one name the window must not
    // drive the other. The name only finds it again once it returns under a new key.
    for (const auto& key : keys)
        if (key == selected && key.deviceClass == DeviceClass::zantor)
            return key;
    for (const auto& key : keys)
        if (key.deviceClass == DeviceClass::zantor && session.getDeviceState (key).name.get() == deviceName)
            return key;
    return emptySessionKey;
}

void ZantorWindow::findActiveDevice()
{
    deviceBinding.clear();
    const auto match = findMatch();
    if (match == emptySessionKey)
    {
        setActive (emptySessionKey);
        return;
    }

    auto& zantor = *session.getDeviceState (match).zantor;
    if (!zantor.connected.get())
        zantor.connectRequested();
    // Followed only while the link is up: a link that drops brings the veil back over the
    // content (nothing changed there could reach the switcher), and its return lifts it.
    deviceBinding.connect (zantor.connected.changed, [this, match] (bool isConnected)
                           { setActive (isConnected ? match : emptySessionKey); });
    setActive (zantor.connected.get() ? match : emptySessionKey);
}

void ZantorWindow::setActive (BaseSessionInfo::UID key)
{
    activeDeviceUID.set (key);
}

void ZantorWindow::showAndBringToFront (juce::Component& anchor)
{
    if (!isOnDesktop() || !isVisible())
    {
        addToDesktop();
        const auto scale = getDesktopScaleFactor() / juce::Desktop::getInstance().getGlobalScaleFactor();
        auto centre = (anchor.localAreaToGlobal (anchor.getLocalBounds()).toFloat().getCentre() / scale).toInt();
        if (auto* parent = getParentComponent())
            centre = parent->getLocalPoint (nullptr, centre);
        setCentrePosition (centre);
        setVisible (true);
    }
    toFront (true);
    grabKeyboardFocus();
}

void ZantorWindow::closeButtonPressed()
{
    removeFromDesktop();
    selectedDeviceUID.set (emptySessionKey);
}

ZantorAudioMixerWindow::ZantorAudioMixerWindow (Session& session, DirectoryChooser& chooser)
    : ZantorWindow (session, chooser)
    , mixer (std::make_unique<ZantorAudioMixerComponent> (session, activeDeviceUID))
{
    showContent (*mixer);
}

ZantorAudioMixerWindow::~ZantorAudioMixerWindow()
{
    selectedDeviceUID.set (emptySessionKey);
    clearContentComponent();
    mixer.reset();
}

ZantorSceneBuilderWindow::ZantorSceneBuilderWindow (Session& session, DirectoryChooser& chooser, juce::PropertySet& settingsStore,
                                                    Property_Base<bool>& showWindowOpen)
    : ZantorWindow (session, chooser)
    , sceneBuilder (std::make_unique<ZantorSceneBuilderComponent> (session, activeDeviceUID, settingsStore, showWindowOpen, chooser))
{
    showContent (*sceneBuilder);
}

void ZantorSceneBuilderWindow::closeButtonPressed()
{
    // The framework ties the GL context's own X window to this window's peer until the context
    // is detached, and leaving the desktop only pauses it: the peer is deleted while that tie
    // remains, and the next event for the context's window reaches freed memory. Detached
    // first, it lets go while the peer lives; attached again, it waits until the window shows.
    auto& context = sceneBuilder->getOpenGLContext();
    context.detach();
    ZantorWindow::closeButtonPressed();
    sceneBuilder->followShowing();
    context.attachTo (*sceneBuilder);
}

ZantorSceneBuilderWindow::~ZantorSceneBuilderWindow()
{
    selectedDeviceUID.set (emptySessionKey);
    clearContentComponent();
    sceneBuilder.reset();
}
