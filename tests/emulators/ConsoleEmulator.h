#pragma once

#include "sync/SyncTree.h"
#include "sync/SyncTreePaths.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace emulators
{
class EmulatedSyncLink;

/** The tree side of an emulated console: the authoritative state as a value tree with its
    own echo-suppressing synchroniser. It answers the full-state request (AD 10 A7 B0) with
    a full state, applies the change messages it receives and sends its own changes to every
    peer. Tests make console-side changes by editing nodes of getRoot().

    Peers are callables that receive each message the console sends; EmulatedSyncLink is
    the in-memory one that SyncMultiClient talks to.
*/
class ConsoleEmulator : public SyncTreeServer
{
public:
    using Peer = std::function<void (const juce::MemoryBlock&)>;

    /** Starts with the given state (a copy of it). */
    explicit ConsoleEmulator (const juce::ValueTree& state);

    /** Starts with the state of the named fixture in tests/emulators/fixtures. */
    static std::unique_ptr<ConsoleEmulator> fromFixture (const juce::String& fixtureName = "console-state.xml");

    ~ConsoleEmulator() override;

    /** Returns the folder holding the console-state fixtures. */
    static juce::File fixturesFolder();

    /** Reads a console state from XML; attribute texts become typed values (int, bool, double or text). */
    static juce::ValueTree stateFromXml (const juce::XmlElement& xml);

    /** Builds a state the size of a real console's: several thousand properties in the usual node types. */
    static juce::ValueTree realisticState();

    /** Adds a receiver of everything the console sends; returns its id. */
    int addPeer (Peer peer);

    /** Removes a receiver. */
    void removePeer (int peerId);

    /** Opens an in-memory link to this console for a SyncMultiClient; it starts disconnected. */
    std::shared_ptr<EmulatedSyncLink> openLink();

    /** Applies one message from a peer and records it. */
    void receive (const juce::MemoryBlock& message);

    /** Sends to every peer. */
    void send (const void* data, std::size_t size) override;

    /** Returns the node of the path and index (-1: the first of its type) without creating anything. */
    juce::ValueTree findNode (const SyncNodePath& path, int index = -1) const;

    /** Every message received from peers, in order. */
    std::vector<juce::MemoryBlock> received;

    /** Every message sent to peers, in order. */
    std::vector<juce::MemoryBlock> sent;

    /** Every change that peers' messages made to the console's tree, in order:
        "CHANNEL[3].channelInputSource=-1" (a property set), "+SOUNDPADS[0]/PAD[2]" (a node added),
        "-SOUNDPADS[0]/PAD" (a node removed); nested nodes read "PHYSICALINTERFACE[0]/FADER[6]". The
        console's own edits are not listed. */
    std::vector<juce::String> receivedChanges;

    /** Returns the text by which receivedChanges names a node: each level below the root
        as its type and its index among the siblings of that type. */
    static juce::String describeNode (const juce::ValueTree& node);

private:
    class ReceivedChangeLog : public juce::ValueTree::Listener
    {
    public:
        explicit ReceivedChangeLog (ConsoleEmulator& o)
            : owner (o)
        {
        }
        void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
        void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
        void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;

        ConsoleEmulator& owner;
        bool applyingPeerMessage = false;
    };

    ReceivedChangeLog changeLog{*this};
    juce::ValueTree watchedRoot;

    std::map<int, Peer> peers;
    int nextPeerId = 1;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ConsoleEmulator)
};
} // namespace emulators
