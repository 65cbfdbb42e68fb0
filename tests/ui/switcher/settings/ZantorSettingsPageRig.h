#pragma once

// The switcher's settings page and its sub-pages against switchers in real session slots
// (emulators on 127.0.0.1): the page as the settings container holds it (the main
// component's view mode, the application settings), a second switcher to rebind to, and
// the alert windows the pages open, answered through the framework's own keys and buttons.

#include "../ZantorWindowRig.h"
#include "HeadlessWindow.h"
#include "OpenAlert.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/common/ZantorUIMode.h"
#include "ui/switcher/ZantorSettings.h"

#include <juce_osc/juce_osc.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace switcher_testing
{
struct ZantorSettingsPageFixture : ZantorWindowFixture
{
    Property_Base<ZantorUIMode> uiMode{ZantorUIMode::overview};
    std::unique_ptr<ZantorSettings> page;
    /** A second switcher, made by useSecondSwitcher. */
    std::unique_ptr<ZantorSessionRig> second;

    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        ASSERT_TRUE (rig->connect());
        // The state requests' replies are handled before a page is built or a log marked.
        ASSERT_TRUE (rig->waitUntilSettled());
    }

    void TearDown() override
    {
        closeAlerts();
        page.reset();
        second.reset();
        ZantorWindowFixture::TearDown();
    }

    /** Builds the page 1000 x 700, as the settings container would hold it. */
    ZantorSettings& makePage()
    {
        page = std::make_unique<ZantorSettings> (*session, uiMode, *applicationSettings, &chooser);
        page->setSize (1000, 700);
        return *page;
    }

    /** A second switcher ("Booth", known as 127.0.0.2, reached on 127.0.0.1), connected. */
    ZantorSessionRig& useSecondSwitcher()
    {
        second = std::make_unique<ZantorSessionRig> (*session, ZantorSessionRig::secondSwitcher());
        EXPECT_TRUE (second->isReady());
        EXPECT_TRUE (second->connect());
        EXPECT_TRUE (second->waitUntilSettled());
        return *second;
    }

    /** A mark in the emulator's log taken once what was sent before has arrived. */
    static size_t settledMark (ZantorSessionRig& r)
    {
        r.waitUntilDelivered();
        return r.mark();
    }

    /** The switcher reports a value, as its reply would carry it; waits until the program
        has handled the report and the session's copy holds it. */
    template <typename Condition>
    static bool report (ZantorSessionRig& r, const juce::OSCMessage& message, Condition&& reached)
    {
        return r.pushAndWaitHandled (message) && r.waitFor (std::forward<Condition> (reached));
    }

    /** Presses and releases the mouse on the middle of `target` (or at `at`, in its own
        coordinates) through the window's peer, as the system would. */
    static void clickOn (testing_support::HeadlessWindow& window, juce::Component& target, std::optional<juce::Point<int>> at = {})
    {
        const auto point = window.getLocalPoint (&target, at.value_or (target.getLocalBounds().getCentre()));
        window.sendMouse (point, true);
        window.sendMouse (point, false);
        testing_support::deliverPostedMessages();
    }

    //==========================================================================================
    // Alert windows

    /** The alert window in front, or null. */
    static juce::AlertWindow* frontAlert() { return testing_support::openAlert(); }

    /** Waits (bounded) for an alert window to open. */
    static juce::AlertWindow* waitForAlert()
    {
        testing_support::runMessageLoopUntil ([]
                                              { return frontAlert() != nullptr; },
                                              2000);
        return frontAlert();
    }

    /** The alert's buttons, in order. */
    static std::vector<juce::TextButton*> alertButtons (juce::AlertWindow& alert)
    {
        std::vector<juce::TextButton*> buttons;
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                buttons.push_back (button);
        return buttons;
    }

    /** Presses a key in the front alert and lets its answer run. */
    static void pressInAlert (int keyCode)
    {
        if (auto* alert = frontAlert())
            static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (keyCode));
        testing_support::deliverPostedMessages();
    }

    /** Clicks the front alert's button with this (translated) text. */
    static void clickInAlert (const juce::String& text)
    {
        if (auto* alert = frontAlert())
            for (auto* button : alertButtons (*alert))
                if (button->getButtonText() == text)
                    button->triggerClick();
        testing_support::deliverPostedMessages();
    }

    /** Answers every alert still open with Escape. */
    static void closeAlerts()
    {
        for (int i = 0; i < 5 && frontAlert() != nullptr; ++i)
            pressInAlert (juce::KeyPress::escapeKey);
    }

    /** The text of the front alert ("" when none). */
    static juce::String alertMessage()
    {
        // The window keeps its message in a label of its own (for accessibility).
        if (auto* alert = frontAlert())
            for (auto* child : alert->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    return label->getText().fromFirstOccurrenceOf (". ", false, false);
        return {};
    }
};
/** The settings page (makePage) in a headless 1000 x 700 window, as the settings container
    shows it. */
struct ZantorSettingsPageWindowFixture : ZantorSettingsPageFixture
{
    testing_support::HeadlessWindow window;

    void SetUp() override
    {
        ZantorSettingsPageFixture::SetUp();
        makePage();
        window.setBounds (0, 0, 1000, 700);
        window.addAndMakeVisible (*page);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        window.removeAllChildren();
        ZantorSettingsPageFixture::TearDown();
    }
};

/** One page of the device configuration frame on its own, 751 x 611 in a headless window,
    following `selected` (set to the rig's switcher once built). `Page` takes the session
    and the selected key by pointer, as the frame's pages do; `shownAtStart` false adds it
    hidden, as the frame holds a page until its mode is chosen. */
template <typename Page, bool shownAtStart = true>
struct ZantorFramePageFixture : ZantorSettingsPageFixture
{
    Property_Base<BaseSessionInfo::UID> selected{emptySessionKey};
    std::unique_ptr<Page> panel;
    testing_support::HeadlessWindow window;

    void SetUp() override
    {
        ZantorSettingsPageFixture::SetUp();
        panel = std::make_unique<Page> (session.get(), &selected);
        window.setBounds (0, 0, 751, 611);
        panel->setBounds (window.getLocalBounds());
        if (shownAtStart)
            window.addAndMakeVisible (*panel);
        else
            window.addChildComponent (*panel);
        window.addToDesktop (0);
        window.setVisible (true);
        selected.set (rig->key);
    }

    void TearDown() override
    {
        closeAlerts();
        window.removeFromDesktop();
        window.removeAllChildren();
        panel.reset();
        ZantorSettingsPageFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }
};

/** Every text a user can read on the component and below it: labels, button texts,
    tooltips, names, titles and help texts (not what editors hold). For checking that a
    secret shows nowhere but in its editor. `more` adds what a page's own components show. */
inline juce::StringArray readableTexts (juce::Component& c, const std::function<void (juce::Component&, juce::StringArray&)>& more = {})
{
    juce::StringArray texts{c.getName(), c.getTitle(), c.getDescription(), c.getHelpText()};
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        texts.add (label->getText());
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        texts.add (button->getButtonText());
    if (auto* tip = dynamic_cast<juce::TooltipClient*> (&c))
        texts.add (tip->getTooltip());
    if (more)
        more (c, texts);
    for (auto* child : c.getChildren())
        texts.addArray (readableTexts (*child, more));
    return texts;
}
} // namespace switcher_testing
