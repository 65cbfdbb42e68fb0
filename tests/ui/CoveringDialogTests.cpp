/*
 * Shows, hides and deletes covering windows and checks that a shared flag is false exactly while
 * at least one window counting on it is visible, with one announcement per real change. The flag
 * tests build a watch, hand its flag's address to the dialogs and compare the recorded
 * announcements. Since dialogs keep using that flag when they are deleted, the watch is declared
 * before them and so outlives them. The closing tests put windows over an owner component and
 * check what Escape, close requests and mouse hits do.
 */
#include "ui/common/CoveringDialog.h"
#include "ui/common/TDDialogPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** An interaction flag with a record of every value it announced. */
struct CoverFlagWatch
{
    Property_Base<bool> flag{true};
    // Declared before the connection, so the slot never writes to a vector that is already gone.
    // The slot captures this, so a watch has to stay where it was made.
    std::vector<bool> announced;
    sigslot::scoped_connection watching = flag.changed.connect ([this] (bool v)
                                                                { announced.push_back (v); });
};
} // namespace

//==============================================================================
// Dialogs that share one interaction flag hold it false while any of them is visible.

TEST (CoveringDialogInteractionFlag, StaysFalseUntilTheLastOfTwoDialogsHides)
{
    // Both orders matter: whichever dialog hides first, the other still holds the flag, so two
    // shows and two hides announce only false, then true.
    for (const bool hideFirstShownFirst : {true, false})
    {
        CoverFlagWatch watch;
        TDDialogPopup first (0, &watch.flag), second (2, &watch.flag);

        first.visibility (true);
        second.visibility (true);
        EXPECT_FALSE (watch.flag.get());

        (hideFirstShownFirst ? first : second).visibility (false);
        EXPECT_FALSE (watch.flag.get()) << "one dialog is still up";

        (hideFirstShownFirst ? second : first).visibility (false);
        EXPECT_TRUE (watch.flag.get());
        EXPECT_EQ (watch.announced, (std::vector<bool>{false, true}));
    }
}

TEST (CoveringDialogInteractionFlag, ShowingOrHidingTwiceAnnouncesOnce)
{
    CoverFlagWatch watch;
    TDDialogPopup dialog (0, &watch.flag);

    dialog.visibility (false); // already hidden
    EXPECT_TRUE (watch.announced.empty());

    dialog.visibility (true);
    dialog.visibility (true);
    EXPECT_TRUE (dialog.isVisible());
    // The second show takes no second hold and announces nothing, because the dialog was already
    // visible.
    EXPECT_EQ (watch.announced, (std::vector<bool>{false}));

    dialog.visibility (false);
    dialog.visibility (false);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (watch.announced, (std::vector<bool>{false, true}));
}

TEST (CoveringDialogInteractionFlag, FlagChangesBeforeTheWindowShowsOrHides)
{
    CoverFlagWatch watch;
    TDDialogPopup dialog (0, &watch.flag);
    std::vector<bool> visibleWhenAnnounced;
    // The probe runs inside the flag's own signal, so it records the dialog's visibility at the
    // moment of the change.
    sigslot::scoped_connection probe = watch.flag.changed.connect ([&] (bool)
                                                                   { visibleWhenAnnounced.push_back (dialog.isVisible()); });

    dialog.visibility (true);
    dialog.visibility (false);
    // On showing, the flag turns false while the dialog is still hidden; on hiding, it turns true
    // while the dialog is still visible. A listener that asks isVisible here gets the old state.
    EXPECT_EQ (visibleWhenAnnounced, (std::vector<bool>{false, true}));
}

// A lockout-like covering window and a message dialog count on the same flag; so does a
// window shown or hidden by setVisible instead of its signal.
TEST (CoveringDialogInteractionFlag, EveryRouteToVisibleCounts)
{
    CoverFlagWatch watch;
    CoveringDialog lockout ("lockout", juce::Colours::transparentBlack, false, &watch.flag);
    TDDialogPopup dialog (3, &watch.flag);

    // Each window is shown by one route and hidden by the other, so a hold has to follow the
    // actual change of visibility, not the call that caused it.
    lockout.setVisible (true);
    EXPECT_FALSE (watch.flag.get());
    dialog.visibility (true);
    lockout.visibility (false);
    EXPECT_FALSE (watch.flag.get());
    dialog.setVisible (false);
    EXPECT_TRUE (watch.flag.get());
    EXPECT_EQ (watch.announced, (std::vector<bool>{false, true}));
}

TEST (CoveringDialogInteractionFlag, DeletingAVisibleDialogGivesItsHoldBack)
{
    CoverFlagWatch watch;
    auto first = std::make_unique<TDDialogPopup> (0, &watch.flag);
    auto second = std::make_unique<TDDialogPopup> (1, &watch.flag);

    first->visibility (true);
    second->visibility (true);
    // Deleted without being hidden first: its hold is released, but the second dialog's hold keeps
    // the flag false.
    first.reset();
    EXPECT_FALSE (watch.flag.get());
    second.reset();
    EXPECT_TRUE (watch.flag.get());
}

TEST (CoveringDialogInteractionFlag, SeparateFlagsAndNoFlagDoNotMeet)
{
    CoverFlagWatch engineFlag, pageFlag;
    TDDialogPopup mainDialog (0, &engineFlag.flag), pageDialog (2, &pageFlag.flag), bare (2, nullptr);

    pageDialog.visibility (true);
    bare.visibility (true);
    EXPECT_TRUE (bare.isVisible());
    EXPECT_TRUE (engineFlag.flag.get());
    EXPECT_FALSE (pageFlag.flag.get());

    mainDialog.visibility (true);
    pageDialog.visibility (false);
    EXPECT_FALSE (engineFlag.flag.get());
    EXPECT_TRUE (pageFlag.flag.get());
}

//==============================================================================
// Only the visibility signal hides a covering window.

TEST (CoveringDialogClose, CloseRequestsAndEscapeLeaveTheWindowUp)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CoveringDialog> (Property_Base<bool>*)> make;
        // Whether the window reports Escape as handled. In both cases it stays up.
        bool escapeConsumed;
    } cases[] = {
        {"message dialog", [] (Property_Base<bool>* f)
         { return std::make_unique<TDDialogPopup> (0, f); },
         true},
        {"lockout", [] (Property_Base<bool>* f)
         { return std::make_unique<CoveringDialog> ("lockout", juce::Colours::transparentBlack, false, f); },
         false},
    };

    for (const auto& c : cases)
    {
        // Declared before the owner and the window, so it is destroyed after them.
        Property_Base<bool> flag{true};
        juce::Component owner;
        owner.setSize (800, 600);
        const auto window = c.make (&flag);
        owner.addChildComponent (*window);
        window->setBounds (owner.getLocalBounds());

        window->visibility (true);
        window->closeButtonPressed();
        window->userTriedToCloseWindow();
        EXPECT_EQ (static_cast<juce::Component&> (*window).keyPressed (escape), c.escapeConsumed) << c.name;
        EXPECT_EQ (window->escapeKeyPressed(), c.escapeConsumed) << c.name;

        EXPECT_TRUE (window->isVisible()) << c.name;
        EXPECT_FALSE (flag.get()) << c.name;

        window->visibility (false);
        EXPECT_TRUE (flag.get()) << c.name;
    }
}

TEST (CoveringDialogClose, HasNoTitleBarAndTakesTheMouse)
{
    juce::Component owner;
    owner.setSize (800, 600);
    // The hit test below finds nothing in an invisible component, so the owner has to be visible
    // even though it is on no desktop.
    owner.setVisible (true);
    TDDialogPopup dialog (0, nullptr);
    owner.addChildComponent (dialog);
    dialog.setBounds (owner.getLocalBounds());
    dialog.visibility (true);

    EXPECT_EQ (dialog.getCloseButton(), nullptr);
    EXPECT_EQ (dialog.getTitleBarHeight(), 0);
    EXPECT_FALSE (dialog.isOpaque());
    // Clicks anywhere over the owner land on the dialog or its card, never behind.
    for (const auto point : {juce::Point<int>{3, 3}, juce::Point<int>{400, 300}, juce::Point<int>{796, 596}})
    {
        auto* hit = owner.getComponentAt (point);
        EXPECT_TRUE (hit == &dialog || dialog.isParentOf (hit)) << point.toString();
    }
}
