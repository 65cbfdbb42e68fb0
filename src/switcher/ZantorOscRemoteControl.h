#pragma once

// Keeps one switcher and its state model in step over OSC: the model itself, the OSC
// connection, the bridges that send each local change, the slots that turn the model's
// requests into commands, and the dispatcher that writes received messages back without
// echo.
//
// Threads: everything runs on the message thread (the connection posts what it receives
// there) except the send helpers, which run on the thread that changed a bridged value;
// the connection serialises its socket itself. The device object sets host and pipInset
// and decides when to connect.

#include "switcher/MediaMetaDataBridge.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorOscBridgeSet.h"
#include "switcher/ZantorOscPropertyBridges.h"
#include "switcher/ZantorOscSendHold.h"
#include "switcher/ZantorOscUtilities.h"
#include "sync/Clock.h"
#include "sync/Signals.h"
#include "transport/osc/TcpConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class ZantorOscMediaFileBridges;
class ZantorOscOverlayFileBridges;

class ZantorOscRemoteControl : public ZantorInfo, public juce::Component
{
public:
    /** Where a new picture-in-picture layer goes: its scale of the 1920 x 1080 frame and
        its top-left corner. */
    struct PipInset
    {
        float scale = 0.25f;
        int x = 96;
        int y = 756;
    };

    /** Builds the model, the closed connection (port and waits from settings), the bridges
        and the request slots; sends nothing. */
    explicit ZantorOscRemoteControl (Osc::TcpConnection::Settings settings = {}, Clock& clock = Clock::system());
    ~ZantorOscRemoteControl() override;

    /** Connects to host with keep-alive on, waiting for the connect; false without trying
        when host is empty or "0.0.0.0", or when the switcher cannot be reached. */
    bool connect();
    /** Starts connecting to host with keep-alive on and returns at once: the connection's
        connected status, or its openFailed, follows on the message thread. */
    void connectInBackground();
    /** Disconnects, waiting for the reader thread and emitting the disconnected status. */
    void disconnect();

    /** Routes one received message by its address; true when the address was recognised. */
    bool handleMessage (juce::OSCMessage message);

    /** Sends one int32 argument; false while the connection is closed. */
    bool sendInt (const juce::String& address, int value);
    /** Sends the text to the format with its "%d" filled with number. */
    bool sendIndexedValue (const juce::String& addressFormat, int number, const juce::String& text);
    /** Sends a message without arguments. */
    bool sendAddress (const juce::String& address);
    /** Sends a message; false while the connection is closed. */
    bool sendMessage (const juce::OSCMessage& message);

    /** Sends one string. */
    bool sendString (const juce::String& address, const juce::String& text);
    /** Sends two strings in order. */
    bool sendStringString (const juce::String& address, const juce::String& first, const juce::String& second);
    /** Sends a string, then an int32. */
    bool sendStringInt (const juce::String& address, const juce::String& text, int value);
    /** Sends an int32, then a string. */
    bool sendIntString (const juce::String& address, int value, const juce::String& text);
    /** Sends two int32 in order. */
    bool sendIntInt (const juce::String& address, int first, int second);

    // Device commands: one message each; the send's result is dropped.
    void refreshDevice();
    void requestTime();
    /** "/device/" + key with the value as one string. */
    void sendDeviceValue (const juce::String& key, const juce::String& value);
    void setDeviceName (const juce::String& name);
    void setLanguage (LanguageType language);
    /** Day (1-31), month (0-11), year, hours, minutes, seconds of the instant's local time. */
    void setDateTime (juce::Time time);
    void setTime24H (bool on);
    void setTimeZone (int zone);
    /** Both brightness addresses, display first, the value truncated toward zero. */
    void setBrightness (float brightness);
    void setFan (int fan);
    void setUsb1Role (UsbRoleType role);
    void setUpdateMode (ZantorUpdateMode mode);
    void scanWifi();
    void enableWifi();
    void disableWifi();
    /** Joins a network; the pass phrase goes out as given and is kept nowhere. */
    void connectWifi (const juce::String& networkName, const juce::String& passPhrase);
    void deleteWifi (const juce::String& networkName);

    // Video inputs ("/videoIn/<input+1>/<key>", one string each).
    void sendVideoInValue (int input, const juce::String& key, const juce::String& value);
    void sendKeyMode (int input, KeyModeType mode);
    /** "source" with the kind, then "sub_source" with the connector number. */
    void sendVideoInputSource (int input, VideoSourceType source);

    /** Stores one received field of video input `input` (0 to 5) through its bridges;
        true when the field is known (also the ignored ones). */
    bool handleVideoInField (int input, const juce::String& field, const juce::String& value);
    /** Handles a "/device/..." reply; true when the address was recognised. */
    bool handleDeviceMessage (const juce::String& address, const juce::OSCMessage& message);
    /** Handles a "/diskStatus/..." reply; true when the address was recognised. */
    bool handleDiskStatus (const juce::String& address, const juce::OSCMessage& message);

    /** Stores the show-wide stream quality without re-storing every profile's bit rate
        (a received show carries each profile's own); a page's set keeps the link. */
    void setNewStreamBitRateWithoutLink (StreamQuality quality);

    /** Sends one field of media slot k ("/show/MediaFiles/<k+1>/<field>") as a string. */
    void sendMediaFileValue (int slot, const juce::String& field, const juce::String& text);
    /** Sends one field of stream profile k ("/show/stream/<k+1>/<field>") as a string. */
    void sendStreamValue (int profile, const juce::String& field, const juce::String& text);

    /** Gives scene k its defaults and one empty layer, then selects it. */
    void setUpScene (int scene);
    /** Gives scene k the picture-in-picture defaults and two layers, then selects it. */
    void setUpPipScene (int scene);
    /** Makes scene k the current one ("/show/current" with "scene" and k + 1). */
    void selectScene (int scene);
    /** Asks for one more layer in scene k ("/show/addSceneLayer" with k + 1 and an empty text). */
    void requestSceneLayer (int scene);

    /** Adds a bridge set the remote control owns until it is destroyed (before the
        connection); received messages are offered to the sets in the order added. */
    template <typename Set, typename... Args>
    Set& addBridgeSet (Args&&... args)
    {
        auto set = std::make_unique<Set> (std::forward<Args> (args)...);
        auto& ref = *set;
        bridgeSets.push_back (std::move (set));
        return ref;
    }

    /** Returns the first added bridge set of type Set, or nullptr. */
    template <typename Set>
    Set* findBridgeSet() const
    {
        for (const auto& set : bridgeSets)
            if (auto* found = dynamic_cast<Set*> (set.get()))
                return found;
        return nullptr;
    }

    /** Returns the bridges of media slot k (0 to 6). */
    ZantorOscMediaFileBridges& getMediaFileBridges (int slot);
    /** Returns the bridges of overlay slot k (0 to 6). */
    ZantorOscOverlayFileBridges& getOverlayFileBridges (int slot);

    Osc::TcpConnection connection;
    /** The switcher's IPv4 address text; written by the device object. */
    juce::String host;
    /** Replaced by the device object from the first layout's second rectangle. */
    PipInset pipInset;
    /** Held while a state received as a whole is applied: the audio and auto-switching
        bridges then send nothing. Outlives the bridge sets. */
    ZantorOscSendHold audioHold;

    // Bridges of the show, device, network, logo, stream-profile and video-input
    // properties; reply handlers (here and in the bridge sets) store through them.
    ZantorDeviceBridges deviceBridges;
    ZantorShowBridges showBridges;
    std::vector<VideoInputBridges> videoInputBridges;
    std::vector<StreamBridges> streamBridges;
    std::unique_ptr<MediaMetaDataBridge> mediaMetaDataBridge;
    LogoBridges logoBridges;

private:
    bool offerToBridgeSets (const juce::String& address, const juce::OSCMessage& message);
    void buildDeviceBridges();
    void buildShowBridges();
    void buildVideoInputBridges();
    void buildStreamBridges();
    void buildNetworkBridges();
    void buildLogoBridges();
    void destroyBridges();
    bool handleShowList (const juce::String& rest, const juce::OSCMessage& message);
    bool handleAccessPoints (const juce::String& rest, const juce::OSCMessage& message);
    void connectRequestSlots();
    void releaseEnvelopeHold (int slot);
    void setSceneBorder (int scene, bool border);

    std::vector<std::unique_ptr<ZantorOscMediaFileBridges>> mediaFileBridges;
    std::vector<std::unique_ptr<ZantorOscOverlayFileBridges>> overlayFileBridges;
    std::vector<std::unique_ptr<ZantorOscBridgeSet>> bridgeSets;
    std::vector<sigslot::scoped_connection> slots;
    /** The show-wide stream quality's links to each profile's bit rate. */
    std::vector<sigslot::scoped_connection> streamQualityLinks;
    /** Set by a layouts request until its answer arrives. */
    bool layoutsRequested = false;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscRemoteControl)
};
