/*
 * Joins the SFTP, meters and remote control clients into one switcher object and keeps its OSC
 * link alive. The constructor ties value changes to handlers; connectOsc() then starts an attempt
 * that goes through openLink(), onConnectionStatus() and onOpened(), and counts as connected only
 * when applyPipLayouts() receives layouts. One timer serves both the answer's deadline and the
 * wait before a relink. A first connect that fails is reported and left, while a link lost after
 * it was answered is retried by scheduleRelink() until disconnectOsc().
 */
#include "switcher/Zantor.h"

#include "switcher/ZantorDevices.h"
#include "sync/ThreadChecks.h"

namespace
{
// The order is that of audioSources, since applyDefaultSourceName() uses one index for both.
const char* const defaultSourceNames[ZantorInfo::numAudioSources] = {
    "COMBO 1", "COMBO 2", "COMBO 1 + 2", "WIRELESS 1", "WIRELESS 2", "VIDEO CLIPS", "SOUNDS",
    "HDMI 1 - L", "HDMI 1 - R", "HDMI 1", "HDMI 2 - L", "HDMI 2 - R", "HDMI 2",
    "HDMI 3 - L", "HDMI 3 - R", "HDMI 3", "HDMI 4 - L", "HDMI 4 - R", "HDMI 4",
    "BLUETOOTH", "USB 1", "USB 1 CHAT", "USB 2", "USB 4", "USB 5", "CAPTURE APP", ""};
} // namespace

juce::String Zantor::defaultSourceName (int index)
{
    return index >= 0 && index < numAudioSources ? juce::String (defaultSourceNames[index]) : juce::String();
}

// The base classes are built before the members, so they read s before it is moved from;
// relinkBackOff has to read the member settings instead.
Zantor::Zantor (HidDevices& hid, ZantorDevices* d, ZantorConnectionSettings s, Clock& c)
    : ZantorSFTPClient (s.sftp, c)
    , ZantorOscMetersClient (s.meters, c, s.metersReconnect)
    , ZantorOscRemoteControl (s.remoteControl, c)
    , hidDevices (hid)
    , devices (d)
    , settings (std::move (s))
    , clock (c)
    , relinkBackOff (settings.relinkDelaysMs)
{
    juce::ignoreUnused (hidDevices);

    for (int i = 0; i < numButtons; ++i)
        connections.emplace_back (buttons[(size_t)i].pressed.changed.connect ([this, i] (bool pressed)
                                                                              { sendButton (i, pressed); }));
    for (int k = 0; k < numAudioSources; ++k)
    {
        connections.emplace_back (audioSources[(size_t)k].name.changed.connect ([this, k] (const std::string&)
                                                                                { applyDefaultSourceName (k); }));
        // Called once directly as well, because the handler runs only for later changes.
        applyDefaultSourceName (k);
    }

    connections.emplace_back (commsTarget.changed.connect ([this] (int target)
                                                           { onCommsTargetChanged (target); }));
    connections.emplace_back (connectRequested.connect ([this]
                                                        { connectOsc(); }));
    connections.emplace_back (disconnectRequested.connect ([this]
                                                           { disconnectOsc(); }));
    connections.emplace_back (connectionReady.connect ([this]
                                                       { connected.set (true); }));
    connections.emplace_back (connectionFailed.connect ([this] (const juce::String&)
                                                        { connected.set (false); }));

    user.set (settings.loginAccount);
    // Copies the present state first; the handler below follows it from then on.
    enabled.set (connected.get());
    connections.emplace_back (connected.changed.connect ([this] (bool on)
                                                         { enabled.set (on); }));

    connections.emplace_back (sceneTransitionStatus.changed.connect ([this] (const TransitionStatusInfo&)
                                                                     { updatePgmScene(); }));
    connections.emplace_back (switchingMode.changed.connect ([this] (SwitchingModeType)
                                                             { updatePgmScene(); }));
    connections.emplace_back (pipLayouts.changed.connect ([this] (const juce::String& text)
                                                          { applyPipLayouts (text); }));
    connections.emplace_back (mediaPath.changed.connect ([this] (const juce::String& path)
                                                         { setShowFolder (path); }));
    // Applies the path held already, so showFolder is set before the first change.
    setShowFolder (mediaPath.get());

    connections.emplace_back (ZantorOscRemoteControl::connection.statusChanged.connect ([this] (Osc::Connection::Status status)
                                                                                        { onConnectionStatus (status); }));
    connections.emplace_back (ZantorOscRemoteControl::connection.openFailed.connect ([this]
                                                                                     { onOpenFailed(); }));
}

Zantor::~Zantor()
{
    // The handlers capture this, so they go first, before anything they touch is destroyed.
    connections.clear();
    stopTimer();
}

//==============================================================================
void Zantor::setShowFolder (juce::String path)
{
    if (path.isEmpty())
    {
        // The default is looked up at first need and kept for later empty paths.
        if (defaultShowFolder.isEmpty())
            defaultShowFolder = getDefaultShowFolder();
        path = defaultShowFolder;
    }
    showFolder.set (path);
}

void Zantor::sendButton (int index, bool pressed)
{
    juce::OSCMessage message ("/device/button");
    message.addInt32 (index);
    message.addInt32 (pressed ? 1 : 0);
    sendMessage (message);
}

void Zantor::applyDefaultSourceName (int index)
{
    auto& name = audioSources[(size_t)index].name;
    // Only an empty name is filled, so a name that was given stays.
    if (name.get().empty())
        name.set (defaultSourceName (index).toStdString());
}

void Zantor::updatePgmScene()
{
    const auto status = sceneTransitionStatus.get();
    // Depends on two values, so the handlers of both the transition status and the switching mode
    // come here.
    pgmScene.set (switchingMode.get() == switchInstant ? status.b : status.a);
}

void Zantor::onCommsTargetChanged (int target)
{
    for (auto& button : buttons)
    {
        button.colour.set (0);
        // This can reach sendButton() through the handler on pressed, and it comes before the
        // hosts below are replaced.
        button.pressed.set (false);
        button.flash.set (false);
    }
    if (target == -1 || devices == nullptr)
        return;

    const auto record = devices->getDevice ((uint32_t)target);
    if (!record.has_value())
        return;

    // The session's name link, made right after the first target is set, copies it on.
    device.deviceName.set (record->name);
    // All three clients must point at the same device. The OSC host is read by openLink() at its
    // next attempt; a link already open is not moved here.
    ZantorOscRemoteControl::host = record->address;
    ZantorOscMetersClient::host.set (record->address);
    ZantorSFTPClient::host.set (record->address);
}

//==============================================================================
void Zantor::connectOsc()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    linkWanted = true;
    // A negative due time means no relink is waiting. relinking is left as it is, so a connect
    // asked for during a relink goes back to waiting if it fails.
    relinkDueMs = -1.0;
    openLink();
}

void Zantor::openLink()
{
    const auto address = ZantorOscRemoteControl::host;
    if (address.isEmpty() || address == "0.0.0.0")
    {
        updateTimer();
        return;
    }

    // The connect may wait for its whole time-out: it runs on the connection's own thread,
    // and onOpened or onOpenFailed goes on from here.
    {
        // While this is set, onConnectionStatus() ignores status changes, so dropping an earlier
        // connection in the call is not taken for a loss.
        const juce::ScopedValueSetter<bool> own (changingConnection, true);
        ZantorOscRemoteControl::connectInBackground();
    }
    awaitingAnswer = false;
    // Kept for the failure text, as the host may change before the attempt ends.
    openingAddress = address;
    opening = true;
    updateTimer();
}

void Zantor::onOpened()
{
    opening = false;
    // Every connect waits for an answer of its own, also a reconnect while connected.
    timeoutReported = false;
    awaitingAnswer = true;
    device.refresh();
    device.timeGet();
    requestShow();
    requestPipLayouts();
    // At clock 10000 with a time-out of 5000 the deadline is 15000. Only layouts arriving in
    // applyPipLayouts() end the wait; the other replies do not.
    answerDeadlineMs = clock.monotonicMs() + settings.answerTimeoutMs;
    updateTimer();
}

void Zantor::onOpenFailed()
{
    // An attempt given up by disconnectOsc() has cleared opening, so its late failure is not
    // reported.
    if (!opening)
        return;
    opening = false;
    if (relinking)
        scheduleRelink();
    else
        reportFailure ("Could not connect to the switcher at " + openingAddress);
}

void Zantor::disconnectOsc()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    {
        const juce::ScopedValueSetter<bool> own (changingConnection, true);
        ZantorOscRemoteControl::disconnect();
    }
    linkWanted = false;
    relinking = false;
    relinkBackOff.reset();
    relinkDueMs = -1.0;
    opening = false;
    awaitingAnswer = false;
    updateTimer();
    // Comes last, so handlers of connected find the link state already cleared.
    connected.set (false);
}

void Zantor::relinkNow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Cuts short a running wait only; an attempt under way, or one awaiting its answer, goes on
    // undisturbed.
    if (!relinking || opening || awaitingAnswer || relinkDueMs < 0.0)
        return;
    relinkDueMs = -1.0;
    openLink();
}

void Zantor::scheduleRelink()
{
    // Set before connectionFailed() below, whose handler clears connected: from then on this flag
    // alone tells that the link is to be retried.
    relinking = true;
    awaitingAnswer = false;
    relinkDueMs = clock.monotonicMs() + relinkBackOff.nextDelayMs();
    // Said again at each failed attempt: a retry in between showed the overlay synchronising.
    connectionFailed (relinkingText());
    // Reads the state afresh, so if a handler of the signal disconnected, the timer stops here.
    updateTimer();
}

void Zantor::updateTimer()
{
    if (awaitingAnswer || relinkDueMs >= 0.0)
    {
        // Starting a running timer again would reset its countdown, and frequent calls could keep
        // putting off the next check.
        if (!isTimerRunning())
            startTimer (settings.answerCheckIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void Zantor::timerCallback()
{
    const auto now = clock.monotonicMs();
    // Checked at timer ticks, so the attempt may come up to about one interval late: due at 22000
    // with ticks at 21900 and 22150, it starts at 22150.
    if (relinkDueMs >= 0.0 && now >= relinkDueMs)
    {
        relinkDueMs = -1.0;
        openLink();
        return;
    }
    if (awaitingAnswer && !timeoutReported && now >= answerDeadlineMs)
    {
        timeoutReported = true;
        if (relinking)
        {
            // The switcher took the connection but does not answer yet (still starting):
            // a fresh connection is tried after the next wait.
            {
                const juce::ScopedValueSetter<bool> own (changingConnection, true);
                ZantorOscRemoteControl::disconnect();
            }
            scheduleRelink();
            return;
        }
        // The link stays open on a first connect, so layouts that arrive after the time-out can
        // still make it connected.
        reportFailure (timedOutText());
        return;
    }
    updateTimer();
}

void Zantor::reportFailure (const juce::String& text)
{
    // Cleared before the signal, so a handler that connects again at once does not have its new
    // state overwritten.
    awaitingAnswer = false;
    updateTimer();
    connectionFailed (text);
}

void Zantor::onConnectionStatus (Osc::Connection::Status status)
{
    // Only a loss this object did not cause counts: while waiting for the answer or while
    // connected, the switcher (or the network) ended the connection.
    if (status == Osc::Connection::connected && opening && !changingConnection)
    {
        onOpened();
        return;
    }
    if (status != Osc::Connection::disconnected || changingConnection)
        return;
    // A loss with no answer awaited and no connection standing, as during the wait for a relink,
    // has been dealt with already.
    if (!awaitingAnswer && !connected.get())
        return;
    // A link that had been answered heals by itself while it is wanted; a first connect
    // lost before its answer is reported, as a failed connect is.
    if (linkWanted && (connected.get() || relinking))
        scheduleRelink();
    else
        reportFailure ("The connection to the switcher was lost");
}

void Zantor::applyPipLayouts (const juce::String& text)
{
    // An empty text is no answer: the deadline keeps running.
    if (text.isEmpty())
        return;

    parseLayouts (text);
    layoutsChanged();
    if (!layoutGroups.empty() && !layoutGroups.front().layouts.empty())
    {
        const auto& rectangles = layoutGroups.front().layouts.front().rectangles;
        // The inset is taken from the second rectangle of the very first layout; with fewer than
        // two the former inset stays.
        if (rectangles.size() >= 2)
            pipInset = {rectangles[1].scale, rectangles[1].left, rectangles[1].top};
    }
    awaitingAnswer = false;
    relinking = false;
    // Back to the first delay, so a later loss does not start with the long waits of this one.
    relinkBackOff.reset();
    relinkDueMs = -1.0;
    updateTimer();
    // Sets connected through its handler, after the waiting state is cleared, so a loss from here
    // on is one to relink.
    connectionReady();
}
