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

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorOscBridgeSet.h"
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

    /** Connects to host with keep-alive on; false without trying when host is empty or
        "0.0.0.0", or when the switcher cannot be reached. */
    bool connect();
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

private:
    bool handleShowList (const juce::String& rest, const juce::OSCMessage& message);
    bool handleAccessPoints (const juce::String& rest, const juce::OSCMessage& message);
    void connectRequestSlots();
    void releaseEnvelopeHold (int slot);
    void setSceneBorder (int scene, bool border);

    std::vector<std::unique_ptr<ZantorOscMediaFileBridges>> mediaFileBridges;
    std::vector<std::unique_ptr<ZantorOscOverlayFileBridges>> overlayFileBridges;
    std::vector<std::unique_ptr<ZantorOscBridgeSet>> bridgeSets;
    std::vector<sigslot::scoped_connection> slots;
    /** Set by a layouts request until its answer arrives. */
    bool layoutsRequested = false;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscRemoteControl)
};
