#pragma once

// A session with emulated consoles plugged in over the virtual HID backend, for the
// engine's shared console records and the property engine.

#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/HidConsoleEmulator.h"
#include "sync/SyncMultiClient.h"

#include <functional>

struct ConsoleEngineFixture : SessionFixture
{
    using UID = BaseSessionInfo::UID;

    /** How long a test waits for what the session's tree sent to reach the console. The link
        writes one report per 100 ms once a burst has used up its wake-ups, and a console's
        arrival can queue a burst (the records hand it the defaults of nodes it lacks), so a
        change made just after that waits behind several seconds of reports. */
    static constexpr int linkDrainTimeoutMs = 30000;

    /** Plugs an emulated console whose state is the shaped state after `shape` edited it. */
    UID plugConsole (uint16_t productId, uint32_t deviceClass, std::function<void (juce::ValueTree&)> shape = {})
    {
        auto state = emulators::consoleShapedState();

        if (shape)
            shape (state);

        console = std::make_unique<emulators::ConsoleEmulator> (state);
        consoleHid = std::make_unique<emulators::HidConsoleEmulator> (backend, *console,
                                                                      emulators::HidConsoleEmulator::Options{"virtual-CON-1", productId, "CON-1", 0x0100, 125, 32});
        hid->scan();
        return {consoleHid->deviceId(), deviceClass};
    }

    /** Switches the console on through its slot; true once its state reached the session's tree. */
    bool switchOn (UID key)
    {
        auto& slot = session->getDeviceState (key);
        slot.console.driveMode.set (true);
        return testing_support::runMessageLoopUntil ([&]
                                                     { return slot.console.connected.get(); });
    }

    /** Sets a property on the emulated console's node (it reaches the session's tree later). */
    void consoleSets (const SyncNodePath& path, int index, const juce::Identifier& id, const juce::var& value)
    {
        auto node = console->findNode (path, index);
        ASSERT_TRUE (node.isValid());
        node.setProperty (id, value, nullptr);
    }

    /** Returns a property of the emulated console's node. */
    juce::var consoleValue (const SyncNodePath& path, int index, const juce::Identifier& id) const
    {
        return console->findNode (path, index).getProperty (id);
    }

    SyncTree& consoleTree() { return session->getSyncClient(); }

    /** Waits until everything the session's tree sent so far has reached the console, and
        returns the changes the console received since the last call (or since `forget`).
        The wait is a marker written last on the session's side: the link keeps order. */
    std::vector<juce::String> receivedChanges()
    {
        // Queued writes first reach the session's tree from the message loop.
        testing_support::deliverPostedMessages();
        const auto marker = ++barrierCount;
        consoleTree().getRoot().setProperty (barrierId, marker, nullptr);
        const bool arrived = testing_support::runMessageLoopUntil ([&]
                                                                   { return (int)console->getRoot().getProperty (barrierId, 0) == marker; },
                                                                   linkDrainTimeoutMs);
        EXPECT_TRUE (arrived) << "the console never heard the marker";

        std::vector<juce::String> changes;
        for (const auto& change : console->receivedChanges)
            if (!change.startsWith ("." + barrierId.toString()) && !change.contains (barrierId.toString() + "="))
                changes.push_back (change);

        console->receivedChanges.clear();
        return changes;
    }

    /** Forgets what the console received so far. */
    void forgetReceivedChanges() { juce::ignoreUnused (receivedChanges()); }

    /** Runs `action`, lets the message loop deliver what it queued, makes the console send
        its whole state again (the session's root is replaced, so every view rebinds and
        re-reads) and expects that the console received nothing at all. */
    void expectNoWrites (const std::function<void()>& action)
    {
        forgetReceivedChanges();
        action();
        testing_support::deliverPostedMessages();

        const auto before = consoleTree().getRoot();
        const auto& request = fullStateRequestMessage();
        console->handleMessage (request.getData(), request.getSize());
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return consoleTree().getRoot() != before; }))
            << "the full state never arrived";
        testing_support::deliverPostedMessages(); // what the rebound views queued

        const auto changes = receivedChanges();
        EXPECT_TRUE (changes.empty()) << "the console received: " << juce::StringArray (changes.data(), (int)changes.size()).joinIntoString (", ");
    }

    void TearDown() override
    {
        SessionFixture::TearDown(); // the console objects go before the emulated consoles
        consoleHid.reset();
        console.reset();
    }

    std::unique_ptr<emulators::ConsoleEmulator> console;
    std::unique_ptr<emulators::HidConsoleEmulator> consoleHid;

private:
    const juce::Identifier barrierId{"testDeliveryMarker"};
    int barrierCount = 0;
};

/** Appends a child of `type` to `parent` and returns it. */
inline juce::ValueTree appendChild (juce::ValueTree parent, const juce::Identifier& type)
{
    juce::ValueTree child (type);
    parent.appendChild (child, nullptr);
    return child;
}
