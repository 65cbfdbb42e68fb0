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

    void TearDown() override
    {
        SessionFixture::TearDown(); // the console objects go before the emulated consoles
        consoleHid.reset();
        console.reset();
    }

    std::unique_ptr<emulators::ConsoleEmulator> console;
    std::unique_ptr<emulators::HidConsoleEmulator> consoleHid;
};

/** Appends a child of `type` to `parent` and returns it. */
inline juce::ValueTree appendChild (juce::ValueTree parent, const juce::Identifier& type)
{
    juce::ValueTree child (type);
    parent.appendChild (child, nullptr);
    return child;
}
