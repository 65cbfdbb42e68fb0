#pragma once

// An emulated console plugged in and switched on, for the configuration pages that show
// and choose its settings (metering, haptics, record button, MIDI, information) and the
// windows over them, built on the session's tree as the panel and the shell build them.

#include "core/DeviceClasses.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "devices/console/TdSyncMiscSystem.h"

#include "ConsoleEngineFixture.h"
#include "support/HeadlessWindow.h"
#include "support/MessageLoop.h"

#include <memory>
#include <utility>
#include <vector>

namespace console_info_pages_tests
{
struct ConsoleInfoPagesRig : ConsoleEngineFixture
{
    UID key;
    std::unique_ptr<TdSyncTypes::MiscSystem> misc;
    std::unique_ptr<TdSyncTypes::Gui> gui;
    std::unique_ptr<TdSyncTypes::SystemUpdate> systemUpdate;
    /** The engine's interface flag, as the pages and windows are given it. */
    Property_Base<bool> interfaceEnabled{true};
    std::unique_ptr<testing_support::HeadlessWindow> window;
    /** The pages and windows a test built, removed before the session goes. */
    std::vector<std::unique_ptr<juce::Component>> built;

    /** Builds a page (or window) of `size` and keeps it until the test ends. */
    template <typename Page, typename... Args>
    Page& make (juce::Rectangle<int> size, Args&&... args)
    {
        auto page = std::make_unique<Page> (std::forward<Args> (args)...);
        page->setBounds (size);
        auto& result = *page;
        built.push_back (std::move (page));
        return result;
    }

    /** Plugs a console of the model (48 Halvex, 79 Brisko, 56 Quelby) with the shape,
        switches it on and builds the records on the session's tree. */
    void startConsole (uint16_t productId = 48, std::function<void (juce::ValueTree&)> shape = {})
    {
        const auto deviceClass = productId == 79 ? DeviceClass::brisko : productId == 56 ? DeviceClass::quelby
                                                                                         : DeviceClass::halvex;
        key = plugConsole (productId, deviceClass, std::move (shape));
        ASSERT_TRUE (switchOn (key));
        misc = std::make_unique<TdSyncTypes::MiscSystem> (consoleTree());
        gui = std::make_unique<TdSyncTypes::Gui> (consoleTree());
        systemUpdate = std::make_unique<TdSyncTypes::SystemUpdate> (consoleTree());
    }

    /** Puts `page` into a headless desktop window of its size, so mouse events go through
        the framework's own hit tests. */
    void putOnDesktop (juce::Component& page)
    {
        window = std::make_unique<testing_support::HeadlessWindow>();
        window->setBounds (0, 0, page.getWidth(), page.getHeight());
        window->addAndMakeVisible (page);
        window->addToDesktop (0);
        window->setVisible (true);
    }

    /** A press and release at `at` (window coordinates) through the window's peer. */
    void clickAt (juce::Point<int> at)
    {
        ASSERT_NE (window, nullptr);
        window->sendMouse (at, false);
        window->sendMouse (at, true);
        window->sendMouse (at, false);
        testing_support::deliverPostedMessages();
    }

    /** Clicks as the framework does (the click arrives as a message). */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        testing_support::deliverPostedMessages();
    }

    /** Returns the session's node of a path (the first of each type). */
    juce::ValueTree sessionNode (const SyncNodePath& path)
    {
        auto node = consoleTree().getRoot();
        for (const auto& type : path)
            node = node.getChildWithName (type);
        return node;
    }

    /** Waits until the console's change has reached the session's tree. */
    void consoleSetsAndArrives (const SyncNodePath& path, const juce::Identifier& id, const juce::var& value)
    {
        consoleSets (path, -1, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return sessionNode (path).getProperty (id) == value; }));
        testing_support::deliverPostedMessages();
    }

    /** Removes the pages' window and the records; a test's pages go first. */
    void TearDown() override
    {
        if (window != nullptr)
            window->removeFromDesktop();
        window.reset();
        while (!built.empty())
            built.pop_back();
        systemUpdate.reset();
        gui.reset();
        misc.reset();
        ConsoleEngineFixture::TearDown();
    }
};
} // namespace console_info_pages_tests
