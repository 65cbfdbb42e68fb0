#pragma once

#include "MessageLoop.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/EmulatedSyncLink.h"
#include "sync/SyncMultiClient.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace sync_test
{
/** A client mirroring one emulated console over one in-memory link. */
struct MirroredConsole
{
    explicit MirroredConsole (std::unique_ptr<emulators::ConsoleEmulator> c = emulators::ConsoleEmulator::fromFixture())
        : console (std::move (c))
    {
        client.addConnection (link);
    }

    /** Connects the link and delivers everything: the request, the full state and the change broadcast. */
    void connectAndSync()
    {
        link->connect();
        settle();
    }

    /** Delivers queued messages both ways and the pending change broadcast, without running the message loop. */
    void settle()
    {
        link->deliverPending();
        client.dispatchPendingMessages();
    }

    /** Returns the messages the client sent after the full-state request(s). */
    int changesSent() const
    {
        int n = 0;

        for (const auto& m : link->sent)
            if (!isFullStateRequestBlock (m))
                ++n;

        return n;
    }

    std::unique_ptr<emulators::ConsoleEmulator> console;
    SyncMultiClient client;
    std::shared_ptr<emulators::EmulatedSyncLink> link = console->openLink();
};

/** Counts the change broadcasts of a tree. */
struct BroadcastCounter : juce::ChangeListener
{
    explicit BroadcastCounter (juce::ChangeBroadcaster& b)
        : broadcaster (b)
    {
        broadcaster.addChangeListener (this);
    }
    ~BroadcastCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

/** Counts changes of one property anywhere below a node. */
struct PropertyWriteCounter : juce::ValueTree::Listener
{
    PropertyWriteCounter (juce::ValueTree t, const juce::Identifier& p)
        : tree (std::move (t))
        , property (p)
    {
        tree.addListener (this);
    }
    ~PropertyWriteCounter() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& changed) override
    {
        if (changed == property)
            ++count;
    }

    juce::ValueTree tree;
    juce::Identifier property;
    int count = 0;
};

/** Returns the first byte (the change kind) of a message. */
inline int kindOf (const juce::MemoryBlock& m)
{
    return m.getSize() > 0 ? static_cast<unsigned char> (m[0]) : -1;
}
} // namespace sync_test
