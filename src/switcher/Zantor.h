#pragma once

// The program-side object of one video switcher found on the network. It owns everything
// that talks to that switcher: the picture-in-picture layout list, the SFTP client, the
// meters client and the OSC remote control (which is the switcher's state model), and it
// glues them to the session: it hands the discovered address to the three clients, opens
// the OSC connection on request (off the message thread, the result posted back) and waits
// a bounded time for the switcher's answer, opens it again by itself after an answered link
// was lost (a restart, a cable) for as long as it is wanted, keeps the connected flag that
// switches the SFTP client on and off, turns button presses into messages, names unnamed
// audio sources and keeps pgmScene in step.
//
// Threads: message thread only (the session's signals, the answer timer, the replies and
// the connect's result the connection posts). The connect itself runs on the connection's
// connector thread; the SFTP and meters clients run their own threads (see their headers).

#include "devices/CommsTargeteable.h"
#include "switcher/RelinkBackOff.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorLayouts.h"
#include "switcher/ZantorOscMetersClient.h"
#include "switcher/ZantorOscRemoteControl.h"
#include "switcher/ZantorPreviewSettings.h"
#include "switcher/ZantorSFTPClient.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

class HidDevices;
class ZantorDevices;

/** Ports, waits and the login account of one switcher; the defaults are the switcher's. */
struct ZantorConnectionSettings
{
    Osc::TcpConnection::Settings remoteControl;
    Osc::TcpConnection::Settings meters;
    /** How the meters connection is retried while metering is on. */
    ZantorMetersReconnectSettings metersReconnect;
    SftpClientSettings sftp;
    /** How long the switcher has to answer a connect with its layout list. */
    int answerTimeoutMs = 5000;
    /** How often the wait for the answer looks at the clock. */
    int answerCheckIntervalMs = 100;
    /** The waits before each new attempt after an answered link was lost; the last one
        repeats until the switcher answers again. */
    std::vector<int> relinkDelaysMs = defaultRelinkDelaysMs();
    /** The account the SFTP client logs in with; its home holds the show folders. */
    juce::String loginAccount{"zantor"};
    /** The account and port of the live preview stream. */
    PreviewStreamSettings preview;
};

class Zantor : public CommsTargeteable,
               public ZantorLayouts,
               public ZantorSFTPClient,
               public ZantorOscMetersClient,
               public ZantorOscRemoteControl,
               public juce::Timer
{
public:
    /** Builds the object; the session then sets commsTarget to the discovery key. */
    Zantor (HidDevices& hid, ZantorDevices* devices, ZantorConnectionSettings settings = {}, Clock& clock = Clock::system());
    ~Zantor() override;

    /** A request to open the connection to the switcher. */
    sigslot::signal<> connectRequested;
    /** A request to close it. */
    sigslot::signal<> disconnectRequested;
    /** The switcher has answered. */
    sigslot::signal<> connectionReady;
    /** The connection failed or the switcher did not answer; carries the message text. */
    sigslot::signal<juce::String> connectionFailed;
    /** True from connectionReady until connectionFailed or a disconnect. */
    Property_Base<bool> connected{false};

    /** Returns the discovery service the switcher's address is read from. */
    ZantorDevices* getDevices() const { return devices; }

    /** Points the SFTP client at the show folder, or at the default one for an empty path. */
    void setShowFolder (juce::String path);

    /** Returns true from the loss of an answered link until the switcher answers again
        or the link is no longer wanted: the object is opening it again by itself. */
    bool isRelinking() const { return relinking; }

    /** While relinking and waiting for the next attempt, makes that attempt now (the
        switcher was seen again); does nothing otherwise. */
    void relinkNow();

    /** Sends "/device/button" with the 0-based index and 1 or 0. */
    void sendButton (int index, bool pressed);

    /** Reports the time-out once the answer is overdue. */
    void timerCallback() override;

    /** Returns the name an audio source gets while it has none (empty for index 26 and
        any index outside 0 to 26). */
    static juce::String defaultSourceName (int index);

    /** Returns the text reported when the switcher does not answer in time. */
    static juce::String timedOutText() { return "Operation timed out"; }
    /** Returns the text reported while a lost link is being opened again. */
    static juce::String relinkingText() { return "The connection to the switcher was lost: reconnecting"; }

private:
    void onCommsTargetChanged (int target);
    void connectOsc();
    void disconnectOsc();
    void applyPipLayouts (const juce::String& text);
    void updatePgmScene();
    void applyDefaultSourceName (int index);
    void onConnectionStatus (Osc::Connection::Status status);
    void onOpened();
    void onOpenFailed();
    void reportFailure (const juce::String& text);
    void openLink();
    /** The link was lost or an attempt failed while relinking: the next attempt is timed. */
    void scheduleRelink();
    void updateTimer();

    HidDevices& hidDevices;
    ZantorDevices* devices;
    const ZantorConnectionSettings settings;
    Clock& clock;
    bool timeoutReported = false;
    /** True from a successful connect until the answer, a failure or a disconnect. */
    bool awaitingAnswer = false;
    /** True while this object itself opens or closes the connection. */
    bool changingConnection = false;
    /** True from a connect request until the connection opens or fails, or a disconnect. */
    bool opening = false;
    juce::String openingAddress;
    double answerDeadlineMs = 0.0;
    /** True from a connect request until a disconnect request. */
    bool linkWanted = false;
    bool relinking = false;
    RelinkBackOff relinkBackOff;
    /** When the next attempt of a relink is due; negative while none is. */
    double relinkDueMs = -1.0;
    juce::String defaultShowFolder;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (Zantor)
};
