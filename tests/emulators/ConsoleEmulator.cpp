/*
 * Holds a console's state as a value tree, applies the messages of its peers to it and hands
 * outgoing messages to each registered peer. receive() raises a flag around handleMessage(), and
 * the tree listener logs changes only while it is up, which keeps direct edits of the tree out of
 * receivedChanges. Raw messages are kept as well, in received and sent. Nothing here takes a lock,
 * so calls from several threads need outside ordering.
 */
#include "emulators/ConsoleEmulator.h"

#include "EmulatorFixtures.h"
#include "emulators/EmulatedSyncLink.h"

#include <regex>

namespace emulators
{
namespace
{
// Tries the narrowest form first and falls back to text. "-12" becomes an int and "0.50" the
// double 0.5, while ".5" and "1e3" match neither pattern and stay text.
juce::var typedValue (const juce::String& text)
{
    // Nine digits at most, so the largest match, 999999999, fits a 32-bit int; a longer run of
    // digits stays text.
    static const std::regex integer ("-?[0-9]{1,9}");
    static const std::regex decimal ("-?[0-9]+\\.[0-9]+");
    const auto s = text.toStdString();

    if (text == "true" || text == "false")
        return text == "true";

    if (std::regex_match (s, integer))
        return text.getIntValue();

    if (std::regex_match (s, decimal))
        return text.getDoubleValue();

    return text;
}

/** One kind of node of the realistic state: how many there are and what properties each holds. */
struct NodeKind
{
    const char* parentType; // nullptr: directly below the root
    const char* type;
    // The total for this kind; all of them are appended to one parent.
    int count;
    int integers;
    int decimals;
    int switches;
    int texts;
};

// Roughly the shape of a four-channel console: records per channel, input source, mix
// send, pad and effect preset, each with a few dozen settings.
constexpr NodeKind realisticNodes[] = {
    {nullptr, "SYSTEM", 1, 20, 5, 10, 5},
    {nullptr, "OUTPUT", 1, 15, 5, 8, 2},
    {nullptr, "GUI", 1, 10, 2, 6, 2},
    {nullptr, "CHANNEL", 10, 30, 35, 12, 3},
    {nullptr, "INPUTSOURCE", 16, 12, 14, 8, 6},
    {nullptr, "MIX", 160, 1, 1, 3, 1},
    {nullptr, "HEADPHONE", 4, 4, 3, 2, 1},
    {nullptr, "MIXMINUSES", 10, 3, 0, 2, 0},
    {"SOUNDPADS", "PAD", 64, 16, 10, 10, 5},
    {"FXPRESETS", "FXPRESET", 32, 4, 14, 1, 1},
};
} // namespace

ConsoleEmulator::ConsoleEmulator (const juce::ValueTree& state)
{
    // Copies the state, so later edits of the caller's tree do not reach the console. The root
    // must be in place before the listener is attached to it.
    replaceRoot (state.createCopy());
    // JUCE keeps listeners per ValueTree object, not per shared node, so the listener needs a
    // member that lives as long as the console; on a temporary it would be lost.
    watchedRoot = getRoot();
    watchedRoot.addListener (&changeLog);
}

std::unique_ptr<ConsoleEmulator> ConsoleEmulator::fromFixture (const juce::String& fixtureName)
{
    const auto file = fixturesFolder().getChildFile (fixtureName);
    const auto xml = juce::parseXML (file);
    // A fixture that is missing or does not parse trips this in debug builds; if execution goes
    // on, the console starts with an empty CONSOLE node.
    jassert (xml != nullptr);
    return std::make_unique<ConsoleEmulator> (xml != nullptr ? stateFromXml (*xml) : juce::ValueTree ("CONSOLE"));
}

ConsoleEmulator::~ConsoleEmulator()
{
    watchedRoot.removeListener (&changeLog);
    // Turns weak references to this console null before the rest of it is destroyed.
    masterReference.clear();
}

juce::File ConsoleEmulator::fixturesFolder()
{
    // The build writes the folder in: with a compiler cache's base folder __FILE__ is relative.
    return juce::File (CORVANE_EMULATOR_FIXTURES);
}

// Recurses through the elements and keeps their order, which matters because nodes are addressed
// by their index among siblings of the same type.
juce::ValueTree ConsoleEmulator::stateFromXml (const juce::XmlElement& xml)
{
    juce::ValueTree node (xml.getTagName());

    for (int i = 0; i < xml.getNumAttributes(); ++i)
        node.setProperty (xml.getAttributeName (i), typedValue (xml.getAttributeValue (i)), nullptr);

    for (const auto* child : xml.getChildIterator())
        node.appendChild (stateFromXml (*child), nullptr);

    return node;
}

// Values depend only on the node number n and property number i, so each call builds the same 5844
// properties. For CHANNEL with n = 2 and i = 3: channelInt3 is 17, channelLevel3 is 0.5 and
// channelEnabled3 is false.
juce::ValueTree ConsoleEmulator::realisticState()
{
    juce::ValueTree root ("CONSOLE");

    for (const auto& kind : realisticNodes)
    {
        // ValueTree objects are handles to a shared node, so appending through this copy changes
        // root itself.
        auto parent = root;

        if (kind.parentType != nullptr)
            parent = getOrCreateNodeAtPath (root, {kind.parentType});

        const juce::String prefix = juce::String (kind.type).toLowerCase();

        for (int n = 0; n < kind.count; ++n)
        {
            juce::ValueTree node (kind.type);

            for (int i = 0; i < kind.integers; ++i)
                node.setProperty (prefix + "Int" + juce::String (i), (n * 7 + i) % 100, nullptr);

            for (int i = 0; i < kind.decimals; ++i)
                node.setProperty (prefix + "Level" + juce::String (i), (double)((n + i) % 10) / 10.0, nullptr);

            for (int i = 0; i < kind.switches; ++i)
                node.setProperty (prefix + "Enabled" + juce::String (i), (n + i) % 2 == 0, nullptr);

            for (int i = 0; i < kind.texts; ++i)
                node.setProperty (prefix + "Name" + juce::String (i), kind.type + juce::String (" ") + juce::String (n + 1), nullptr);

            parent.appendChild (node, nullptr);
        }
    }

    return root;
}

int ConsoleEmulator::addPeer (Peer peer)
{
    // Ids are not reused, so removing an old id twice cannot hit a newer peer.
    const auto id = nextPeerId++;
    peers[id] = std::move (peer);
    return id;
}

void ConsoleEmulator::removePeer (int peerId)
{
    peers.erase (peerId);
}

std::shared_ptr<EmulatedSyncLink> ConsoleEmulator::openLink()
{
    return std::make_shared<EmulatedSyncLink> (*this);
}

void ConsoleEmulator::receive (const juce::MemoryBlock& message)
{
    // Recorded before it is applied, so the message is listed even if it changes nothing.
    received.push_back (message);
    changeLog.applyingPeerMessage = true;
    handleMessage (message.getData(), message.getSize());
    changeLog.applyingPeerMessage = false;
}

juce::String ConsoleEmulator::describeNode (const juce::ValueTree& node)
{
    juce::StringArray levels;

    for (auto n = node; n.isValid() && n.getParent().isValid(); n = n.getParent())
    {
        const auto parent = n.getParent();
        int index = 0;

        // Counts only earlier siblings of the same type: after SYSTEM and CHANNEL, a second
        // CHANNEL gets index 1.
        for (int i = 0; i < parent.indexOf (n); ++i)
            if (parent.getChild (i).hasType (n.getType()))
                ++index;

        // The walk goes from the node up, so each level is put in front. The root adds no level,
        // and its own description is empty.
        levels.insert (0, n.getType().toString() + "[" + juce::String (index) + "]");
    }

    return levels.joinIntoString ("/");
}

void ConsoleEmulator::ReceivedChangeLog::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    if (applyingPeerMessage)
        owner.receivedChanges.push_back (describeNode (node) + "." + property.toString() + "=" + node.getProperty (property).toString());
}

void ConsoleEmulator::ReceivedChangeLog::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (applyingPeerMessage)
        owner.receivedChanges.push_back ("+" + describeNode (child));
}

void ConsoleEmulator::ReceivedChangeLog::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    // The child has already left its parent, so its former index is not given. A node directly
    // below the root reads "-CHANNEL", without a slash.
    if (applyingPeerMessage)
        owner.receivedChanges.push_back ("-" + describeNode (parent) + (parent.getParent().isValid() ? "/" : "") + child.getType().toString());
}

void ConsoleEmulator::send (const void* data, std::size_t size)
{
    juce::MemoryBlock message (data, size);
    sent.push_back (message);

    // A peer may remove itself while being called: iterate over a snapshot.
    const auto snapshot = peers;

    // The second lookup skips peers removed by an earlier peer in this round; peers added
    // meanwhile get the next message.
    for (const auto& [id, peer] : snapshot)
        if (peers.count (id) != 0)
            peer (message);
}

juce::ValueTree ConsoleEmulator::findNode (const SyncNodePath& path, int index) const
{
    auto node = getRoot();

    for (std::size_t i = 0; i < path.size() && node.isValid(); ++i)
    {
        const bool last = i + 1 == path.size();
        // The index applies to the last level only; levels above take the first node of their
        // type. {"SOUNDPADS", "PAD"} with index 2 gives the third pad, and an empty path gives the
        // root.
        node = (last && index >= 0) ? getChildOfTypeAt (node, path[i], index) : node.getChildWithName (path[i]);
    }

    return node;
}
} // namespace emulators
