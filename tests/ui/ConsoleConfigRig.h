#pragma once

// An emulated console plugged in and switched on, the engine's console records on the
// session's tree, and a headless window that shows the page under test so that it takes
// peer mouse events. The writes the console received are read back in order.

#include "core/ConsoleSyncRecords.h"
#include "core/DeviceClasses.h"

#include "ConsoleEngineFixture.h"
#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"

#include <memory>
#include <vector>

namespace console_config_tests
{
/** Product ids of the models the tests use. */
constexpr uint16_t halvexId = 48, briskoId = 79, quelbyId = 56;

/** Returns the device class of a console product id. */
inline uint32_t deviceClassOf (uint16_t productId)
{
    return productId == briskoId ? DeviceClass::brisko : productId == quelbyId ? DeviceClass::quelby
                                                                               : DeviceClass::halvex;
}

struct ConsoleConfigRig : ConsoleEngineFixture
{
    std::unique_ptr<ConsoleSyncRecords> records;
    testing_support::HeadlessWindow window;
    UID consoleKey;

    void TearDown() override
    {
        window.removeAllChildren();
        window.removeFromDesktop();
        dropPage();
        records.reset();
        ConsoleEngineFixture::TearDown();
    }

    /** Deletes the page under test before the records go. */
    virtual void dropPage() {}

    /** Plugs a console of the model with the shape, switches it on and builds the records. */
    void startConsole (uint16_t productId = halvexId, std::function<void (juce::ValueTree&)> shape = {})
    {
        consoleKey = plugConsole (productId, deviceClassOf (productId), std::move (shape));
        ASSERT_TRUE (switchOn (consoleKey));
        records = std::make_unique<ConsoleSyncRecords> (consoleTree());
    }

    /** Shows a component in the headless window at its size, so it is showing and takes
        peer mouse events. */
    void show (juce::Component& c)
    {
        window.setBounds (0, 0, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()));
        window.addAndMakeVisible (c);
        if (!window.isOnDesktop())
            window.addToDesktop (0);
        window.setVisible (true);
    }

    /** Clicks a component at its centre through the window's peer (hit-testing included). */
    void clickThroughPeer (juce::Component& c)
    {
        const auto at = window.getLocalPoint (&c, c.getLocalBounds().getCentre());
        window.sendMouse (at, false);
        window.sendMouse (at, true);
        window.sendMouse (at, false);
        testing_support::deliverPostedMessages();
    }

    /** Clicks a button through the component API and lets the posted writes go out. */
    static void click (juce::Button& b)
    {
        b.triggerClick();
        testing_support::deliverPostedMessages();
    }

    /** The property writes the console received since the last call, in order ("node.id=value"). */
    std::vector<juce::String> writes()
    {
        std::vector<juce::String> result;
        for (const auto& change : receivedChanges())
            if (!change.startsWithChar ('+') && !change.startsWithChar ('-'))
                result.push_back (change);
        return result;
    }

    /** Returns the session's first node of a type (index -1) or its index-th node of that type. */
    juce::ValueTree sessionNode (const juce::Identifier& type, int index = -1)
    {
        auto root = consoleTree().getRoot();
        return index < 0 ? root.getChildWithName (type) : getChildOfTypeAt (root, type, index);
    }

    /** The console sets a property; waits until the session's tree holds it. */
    void consoleSetsAndArrives (const juce::Identifier& type, int index, const juce::Identifier& id, const juce::var& value)
    {
        consoleSets ({type}, index, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return sessionNode (type, index).getProperty (id) == value; }))
            << type.toString() << "." << id.toString();
        testing_support::deliverPostedMessages();
    }
};
} // namespace console_config_tests
