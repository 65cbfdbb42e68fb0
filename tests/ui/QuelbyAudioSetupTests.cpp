// The streaming console's audio setup page on an emulated console (both models), clicked
// through the framework's component API: what profiles, strips, the microphone choice and
// the custom mixes send, in order, and that building or a full state sends nothing.

#include "QuelbyAudioRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quelby_audio_tests
{
namespace
{
// Runs the audio setup page against an emulated console and compares what the console receives
// with what the page shows. A test seeds the console with startConsole, builds the page, acts on
// it through clicks, drags or a change made at the console, and then waits on the message loop
// until the levels and links have arrived. The console must be started before the page is built,
// because the page takes the session's tree and the stream mix that startConsole creates. Levels
// travel as fourteen floats: stream levels at 0 to 6 and headphone levels at 7 to 13, both in
// strip order.
struct QuelbyAudioPage : QuelbyAudioRig
{
    /** The strip index of a received change, or -1. */
    static int stripOfChange (const juce::String& change)
    {
        // The closing bracket is part of the prefix so that an index matches whole: strip 3 owns
        // QUELBYSTREAMMIX[3] and MIX[110], and MIX[11] must not pass for the latter.
        for (int i = 0; i < quelbyStripCount; ++i)
            if (change.startsWith ("QUELBYSTREAMMIX[" + juce::String (i) + "]") || change.startsWith ("MIX[" + juce::String (mixNodeOf (i)) + "]"))
                return i;
        // Changes outside the strips, such as the preset under AUDIO, end up here, and the strip
        // order check skips them.
        return -1;
    }

    /** Waits until the console holds these fourteen levels and the links they imply. */
    bool consoleHolds (const MixProfile::Levels& levels, std::vector<juce::String>* changes = nullptr)
    {
        auto matches = [&]
        {
            // A call hands over only what came since the previous one, so a caller that wants to
            // look at the changes has to pass a vector; they are gathered there over all the polls
            // of the wait.
            auto arrived = receivedChanges();
            if (changes != nullptr)
                changes->insert (changes->end(), arrived.begin(), arrived.end());
            // The expected link is worked out, not passed in: a strip counts as linked exactly
            // when its two levels are equal. A stream of 0.0 with headphones at 0.71 must be
            // unlinked, while 0.0 with 0.0 must be linked. Levels are compared without tolerance,
            // so they must reach the console unrounded.
            for (int i = 0; i < quelbyStripCount; ++i)
                if (consoleStream (i) != levels[(size_t)i] || consoleHeadphone (i) != levels[(size_t)i + 7] || consoleLink (i) != (levels[(size_t)i] == levels[(size_t)i + 7]))
                    return false;
            return true;
        };
        return testing_support::runMessageLoopUntil (matches, 3000);
    }

    /** Clicks a strip's link button under a preset: the preset ends, the console keeps the
        click, and no other input's link moves. */
    void expectALinkClickStands (int preset, int strip, bool linkAfter)
    {
        // Only strip 4 is seeded the way preset 3 leaves it, since building the page does not
        // apply the active preset. Strip 5 therefore still starts linked at 0.5, and the last loop
        // compares with this starting state, not with the preset's links.
        Inputs inputs = evenInputs();
        if (preset == 3)
            inputs[4] = {0.0f, 0.71f, false};
        startConsole (inputs, preset);
        buildPage();
        click (page->getStrip (strip).getLinkButton());
        // The end of the preset and the link are separate values at the console, so the wait asks
        // for both before going on.
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           {
            (void)receivedChanges();
            return consolePreset() == -1 && consoleLink (strip) == linkAfter; }));
        // Whatever follows the move to the custom mix leaves the click alone.
        EXPECT_TRUE (testing_support::deliverPostedMessages());
        (void)receivedChanges();
        // Checked a second time because the link must not be worked out again from the levels.
        // Under preset 0 the strip holds 0.5 and 0.5, which would imply linked and undo the click
        // that has just unlinked it.
        EXPECT_EQ (consoleLink (strip), linkAfter);
        for (int i = 0; i < quelbyStripCount; ++i)
        {
            if (i != strip)
            {
                EXPECT_EQ (consoleLink (i), inputs[(size_t)i].link) << i;
            }
        }
    }

    // Reads the console's levels in the layout of a profile, so that the result can be compared
    // directly with a profile's levels.
    MixProfile::Levels consoleLevels()
    {
        MixProfile::Levels levels{};
        for (int i = 0; i < quelbyStripCount; ++i)
        {
            levels[(size_t)i] = consoleStream (i);
            levels[(size_t)i + 7] = consoleHeadphone (i);
        }
        return levels;
    }

    // Replaces the whole mixes file. Call it before buildPage, since the tests count on a page
    // finding the profiles as it is built.
    void writeMixesFile (const std::vector<MixProfile>& profiles)
    {
        const auto text = customMixesText (profiles);
        ASSERT_TRUE (mixes.dir.getChildFile (CustomMixesStore::fileName()).replaceWithData (text.data(), text.size()));
    }

    // Finds a button by preset number, with -1 for the custom mix. The buttons stand in the order
    // given by profileOrder, so a preset number is not a button position. A number missing from
    // that order yields the first button.
    MixProfileButton& profileButton (int index)
    {
        for (size_t p = 0; p < MixProfileSelector::profileOrder.size(); ++p)
            if (MixProfileSelector::profileOrder[p] == index)
                return page->getMixProfileSelector().getButton (p);
        return page->getMixProfileSelector().getButton (0);
    }

    /** Presses the mouse on the page at a point of its own. */
    void pressPageAt (juce::Point<int> at, juce::Component* on = nullptr)
    {
        // The event carries the pressed component and a position in that component's own space, as
        // JUCE delivers a child's press to a listener on its parent. The page therefore has to
        // convert the position before it compares it with its own layout.
        auto* target = on != nullptr ? on : page.get();
        const auto local = target->getLocalPoint (page.get(), at).toFloat();
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), local, juce::ModifierKeys::leftButtonModifier, 1.0f,
                                      0.0f, 0.0f, 0.0f, 0.0f, target, target, juce::Time::getCurrentTime(), local, juce::Time::getCurrentTime(), 1,
                                      false);
        page->mouseDown (press);
    }
};

// Even strips are linked at equal levels and odd ones are unlinked with headphones at 0.05: strip
// 2 holds 0.3 and 0.3, strip 3 holds 0.4 and 0.05. The stream levels all differ, so strips that
// were mixed up would show, and the links agree with the rule in consoleHolds.
Inputs mixedInputs()
{
    Inputs inputs;
    for (int i = 0; i < quelbyStripCount; ++i)
        inputs[(size_t)i] = {0.1f * (float)(i + 1), i % 2 == 0 ? 0.1f * (float)(i + 1) : 0.05f, i % 2 == 0};
    return inputs;
}
} // namespace

// ---- Nothing is written unless the user or a real change asks ----

TEST_F (QuelbyAudioPage, BuildingShowingAndAFullStateWriteNothing)
{
    // The seeded mix deliberately disagrees with the active preset. Preset 2 links strip 5, for
    // example, while here it is unlinked, so a page that applied the preset on being built would
    // be caught writing.
    for (const uint16_t productId : {(uint16_t)56, (uint16_t)85})
        for (const int preset : {0, 2, -1})
        {
            SCOPED_TRACE (juce::String (productId) + " preset " + juce::String (preset));
            startConsole (mixedInputs(), preset, 1, productId);
            expectNoWrites ([&]
                            {
                // Building alone would not exercise the ticks, so the page is also marked as shown
                // and the strips' timers are run once. The result is checked because a pass
                // without any tick would prove little.
                buildPage();
                page->pageShown.set (true);
                EXPECT_TRUE (testing_support::runTimersDueWithin (QuelbyChanStrip::linkTickMs)); });
            // The strips tick again after the full state, and a second full state: still nothing.
            expectNoWrites ([&]
                            { EXPECT_TRUE (testing_support::runTimersDueWithin (QuelbyChanStrip::linkTickMs)); });
            // Every combination needs a fresh console, so the fixture is taken down and set up by
            // hand. SetUp comes last because the test framework calls TearDown once more after the
            // body.
            page.reset();
            TearDown();
            SetUp();
        }
}

TEST_F (QuelbyAudioPage, BuiltWithTheCustomMixActiveTheCustomProfileIsTheConsolesMix)
{
    // With -1 as the active preset the page has to adopt the console's levels as its custom
    // profile, including the unlinked strips whose headphone level differs from the stream level.
    startConsole (mixedInputs(), -1);
    buildPage();
    EXPECT_EQ (page->getCurrentCustomProfile().levels, consoleLevels());
    EXPECT_EQ (page->currentCustomName.get(), "Custom");
    EXPECT_TRUE (page->getCustomMixesSelector().isEnabled());
    EXPECT_FLOAT_EQ (page->getCustomMixesSelector().getAlpha(), 1.0f);
    EXPECT_TRUE (profileButton (-1).selected.get());
}

// ---- Profiles ----

TEST_F (QuelbyAudioPage, EachPresetsLevelsAndLinksReachTheConsoleInStripOrder)
{
    for (const int preset : {0, 1, 2, 3})
    {
        SCOPED_TRACE (preset);
        startConsole (mixedInputs(), -1);
        buildPage();
        // Empties the record so that the first change seen below is the first one caused by the
        // click.
        forgetReceivedChanges();
        click (profileButton (preset));

        std::vector<juce::String> changes;
        ASSERT_TRUE (consoleHolds (QuelbyMixPresets()[(size_t)preset].levels, &changes));
        EXPECT_EQ (consolePreset(), preset);
        EXPECT_TRUE (profileButton (preset).selected.get());
        EXPECT_FALSE (page->getCustomMixesSelector().isEnabled());
        // JUCE stores a component's alpha in steps of 1/255, so 0.5 cannot be read back exactly;
        // 128/255 is about 0.502. Hence the tolerance.
        EXPECT_NEAR (page->getCustomMixesSelector().getAlpha(), 0.5f, 0.01f);

        // The first write of each strip comes in strip order, after the preset itself.
        ASSERT_FALSE (changes.empty());
        EXPECT_TRUE (changes.front().startsWith ("AUDIO[0].activeQuelbyMixPreset=")) << changes.front();
        // A strip may write its stream level, headphone level and link separately, so only its
        // first appearance is kept. The comparison then checks two things: that the strips start
        // in order, and that none of the seven is left out.
        std::vector<int> order;
        for (const auto& change : changes)
            if (const int s = stripOfChange (change); s >= 0 && std::find (order.begin(), order.end(), s) == order.end())
                order.push_back (s);
        EXPECT_EQ (order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (QuelbyAudioPage, GamingUnlinksUsbAndHdmiAndVideoCallOnlyUsb)
{
    startConsole (evenInputs(), 0);
    buildPage();
    click (profileButton (3));
    // Waits for all levels and links before the single values are read. In this preset strip 4 has
    // stream 0.0 and strip 5 has headphones at 0.71, and each differs from its other level, so
    // both strips must come out unlinked.
    ASSERT_TRUE (consoleHolds (QuelbyMixPresets()[3].levels));
    EXPECT_FALSE (consoleLink (4));
    EXPECT_FALSE (consoleLink (5));
    EXPECT_FLOAT_EQ (consoleStream (4), 0.0f);
    EXPECT_FLOAT_EQ (consoleHeadphone (5), 0.71f);

    click (profileButton (2));
    ASSERT_TRUE (consoleHolds (QuelbyMixPresets()[2].levels));
    EXPECT_FALSE (consoleLink (4));
    EXPECT_TRUE (consoleLink (5));
    // Strip 6 is silent on both faders, and equal levels mean linked even at zero.
    EXPECT_TRUE (consoleLink (6));
    EXPECT_FLOAT_EQ (consoleHeadphone (6), 0.0f);

    // Clicking the active profile writes nothing.
    expectNoWrites ([&]
                    { click (profileButton (2)); });
}

TEST_F (QuelbyAudioPage, TheConsoleChangingItsPresetIsApplied)
{
    startConsole (evenInputs(), 0);
    buildPage();
    // On return only the preset number is known to have reached the session's tree. The levels are
    // the page's answer to it, which is why they are waited for separately.
    consoleChanges ({"AUDIO"}, -1, "activeQuelbyMixPreset", 1);
    EXPECT_TRUE (consoleHolds (QuelbyMixPresets()[1].levels));
    EXPECT_TRUE (profileButton (1).selected.get());
}

TEST_F (QuelbyAudioPage, ADragMakesTheCustomMixActiveUnderTheNameCustom)
{
    // Starts on another preset because clicking the active profile writes nothing; preset 0 has to
    // be chosen afresh for its levels to be sent.
    startConsole (evenInputs(), 2);
    buildPage();
    // The drag goes through the window's peer, so the page must be on the desktop first, and the
    // strips need their ticks running to write what the fader does.
    showInWindow (*page);
    page->pageShown.set (true);
    click (profileButton (0));
    ASSERT_TRUE (consoleHolds (QuelbyMixPresets()[0].levels));

    auto& strip = page->getStrip (3); // the pads: always enabled
    drag (strip.getStreamFader(), -50);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       {
        (void)receivedChanges();
        return consolePreset() == -1; }));
    ASSERT_TRUE (testing_support::runTimersDueWithin (QuelbyChanStrip::linkTickMs)); // the strip wrote the fader's last place
    (void)receivedChanges();
    // The strip is linked under preset 0, so one dragged value must turn up in three places: the
    // console's stream level, its headphone level and the custom profile.
    const float dragged = (float)strip.getStreamFader().getSlider().getValue();
    EXPECT_GT (dragged, 0.71f);
    EXPECT_FLOAT_EQ (consoleStream (3), dragged);
    EXPECT_FLOAT_EQ (consoleHeadphone (3), dragged);
    EXPECT_FLOAT_EQ (page->getCurrentCustomProfile().levels[3], dragged);
    EXPECT_EQ (page->currentCustomName.get(), "Custom");
    EXPECT_TRUE (page->getCustomMixesSelector().isEnabled());
    EXPECT_TRUE (profileButton (-1).selected.get());

    // With the custom mix active a drag only updates the custom profile.
    drag (page->getStrip (0).getHeadphoneFader(), 60);
    ASSERT_TRUE (testing_support::runTimersDueWithin (QuelbyChanStrip::linkTickMs));
    (void)receivedChanges();
    // Index 7 is the headphone level of strip 0, the first entry of the second half. The drag of
    // 60 pixels goes down, so the level must fall below where the preset left it.
    EXPECT_LT (page->getCurrentCustomProfile().levels[7], 0.71f);
    EXPECT_FLOAT_EQ (consoleHeadphone (0), page->getCurrentCustomProfile().levels[7]);
    EXPECT_EQ (consolePreset(), -1);
}

TEST_F (QuelbyAudioPage, UnlinkingUnderAPresetEndsItAndTheClickStands)
{
    // Strip 3 starts linked at equal levels, so this click unlinks it against what its levels
    // imply.
    expectALinkClickStands (0, 3, false);
}

TEST_F (QuelbyAudioPage, LinkingWhatGamingUnlinkedEndsItAndTheClickStands)
{
    // The opposite direction: strip 4 starts unlinked at 0.0 and 0.71, and the click must leave it
    // linked.
    expectALinkClickStands (3, 4, true);
}

// ---- Custom mixes ----

TEST_F (QuelbyAudioPage, ACustomProfileWithItsOwnHeadphoneLevelsRoundTrips)
{
    // Only strip 4 has two different levels, 0.2 and 0.9, so it alone must come out unlinked. The
    // file is written before the page is built, so that the list already has its row.
    MixProfile::Levels desk;
    desk.fill (0.6f);
    desk[4] = 0.2f;     // USB 1 stream
    desk[4 + 7] = 0.9f; // USB 1 headphones
    writeMixesFile ({{"Desk", desk}});

    startConsole (evenInputs(), 0);
    buildPage();
    ASSERT_EQ (page->getCustomMixesPopup().getContent().getNumRows(), 1);

    // Custom first: the selector's box is enabled only then.
    click (profileButton (-1));
    ASSERT_TRUE (consoleHolds (QuelbyCustomPreset().levels));
    click (page->getCustomMixesSelector().getBox());
    EXPECT_TRUE (page->getCustomMixesPopup().isVisible());
    click (page->getCustomMixesPopup().getContent().getRow (0).getItemButton());
    EXPECT_FALSE (page->getCustomMixesPopup().isVisible());
    EXPECT_EQ (page->currentCustomName.get(), "Desk");
    // Choosing the row has to send both halves of the profile. If the headphone half were dropped,
    // strip 4 would end at 0.2 on both faders and this wait would fail.
    ASSERT_TRUE (consoleHolds (desk));
    EXPECT_FALSE (consoleLink (4));

    // Saved again from what the strips hold, it is the same profile.
    click (page->getCustomMixesSelector().getBox());
    click (page->getCustomMixesPopup().getContent().getSaveButton());
    EXPECT_TRUE (page->getCustomMixesPopup().isVisible());
    auto& dialog = page->getSaveProfilePopup().getContent();
    EXPECT_TRUE (page->getSaveProfilePopup().isVisible());
    // The interface is switched off for as long as the save dialog is open and must come back on
    // when it closes, whichever way it was confirmed.
    EXPECT_FALSE (interfaceEnabled.get());
    dialog.getNameField().setText ("Desk");
    dialog.getNameField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (page->getSaveProfilePopup().isVisible());
    EXPECT_TRUE (interfaceEnabled.get());
    // The name is already taken by the profile read from the file, so a number is added and the
    // first profile is kept as it was.
    EXPECT_EQ (page->currentCustomName.get(), "Desk1");
    EXPECT_EQ (page->getStore().findProfile ("Desk1").levels, desk);

    // The file has both, and a new page reads them.
    page.reset();
    // The old page is destroyed first, so what the new one lists can only have come from the file.
    // The references into the old page, such as the dialog, must not be used after this.
    buildPage();
    ASSERT_EQ (page->getStore().getNumProfiles(), 2);
    EXPECT_EQ (page->getCustomMixesPopup().getContent().getRow (1).getProfileName(), "Desk1");
}

TEST_F (QuelbyAudioPage, SavingNamesAreMadeUniqueAndAnEmptyNameSavesNothing)
{
    startConsole (evenInputs(), -1);
    buildPage();
    auto& dialog = page->getSaveProfilePopup().getContent();
    EXPECT_EQ (dialog.getNameField().getText(), "Custom");

    // The same text is entered three times: the first save gets the plain name, and the later ones
    // get the lowest free number, starting at 1.
    for (const auto* expected : {"Desk", "Desk1", "Desk2"})
    {
        page->saveRequested();
        dialog.getNameField().setText ("Desk", true);
        // The text editor reports a change by a posted message, so the dialog learns of the new
        // text only once messages have been delivered. The click on Save has to wait for that.
        testing_support::deliverPostedMessages();
        click (dialog.getSaveButton());
        EXPECT_EQ (page->currentCustomName.get(), expected);
        EXPECT_EQ (page->getCustomMixesSelector().getBox().getLabel().getText(), expected);
    }
    EXPECT_EQ (page->getStore().getNumProfiles(), 3);

    // The field keeps its text; emptied, "Save" is off and Return saves nothing.
    page->saveRequested();
    // The field holds the text as typed, not the name it was saved under, which was Desk2.
    EXPECT_EQ (dialog.getNameField().getText(), "Desk");
    dialog.getNameField().setText ({}, true);
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (dialog.getSaveButton().isEnabled());
    // Return is a second way to save that does not pass through the button, so a disabled button
    // alone would not stop an empty name.
    dialog.getNameField().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (page->getSaveProfilePopup().isVisible());
    click (dialog.getCancelButton());
    EXPECT_FALSE (page->getSaveProfilePopup().isVisible());
    EXPECT_EQ (page->getStore().getNumProfiles(), 3);
}

TEST_F (QuelbyAudioPage, DeletingTheCurrentProfileKeepsItsLevelsAsCustom)
{
    MixProfile::Levels desk;
    desk.fill (0.3f);
    // The second name contains quotation marks of its own. They must survive the file and appear
    // once in the question shown before deleting.
    writeMixesFile ({{"Desk", desk}, {"\"Quoted\"", desk}});
    startConsole (evenInputs(), -1);
    buildPage();
    // Calls the page's handler directly; the way through the popup is covered by the round trip
    // test.
    page->customProfileChosen ("Desk");
    ASSERT_TRUE (consoleHolds (desk));

    click (page->getCustomMixesSelector().getBox());
    click (page->getCustomMixesPopup().getContent().getRow (1).getDeleteButton());
    // The list stays open behind the question, so after cancelling, the next row's delete button
    // can be clicked without opening it again.
    EXPECT_TRUE (page->getCustomMixesPopup().isVisible());
    EXPECT_EQ (page->getDeleteProfilePopup().getContent().getMessage().getText(),
               "Are you sure you want to delete the\n\"Quoted\" profile?");
    click (page->getDeleteProfilePopup().getContent().getCancelButton());
    EXPECT_EQ (page->getStore().getNumProfiles(), 2);

    click (page->getCustomMixesPopup().getContent().getRow (0).getDeleteButton());
    EXPECT_EQ (page->getDeleteProfilePopup().getContent().getProfileName(), "Desk");
    // Deleting the current profile removes only its name. The console already holds the levels, so
    // nothing may be sent while the page goes on with them under the name Custom.
    expectNoWrites ([&]
                    { click (page->getDeleteProfilePopup().getContent().getDeleteButton()); });
    EXPECT_EQ (page->getStore().getNumProfiles(), 1);
    EXPECT_EQ (page->currentCustomName.get(), "Custom");
    EXPECT_EQ (page->getCurrentCustomProfile().levels, desk);
    EXPECT_EQ (page->getCustomMixesPopup().getContent().getNumRows(), 1);
}

TEST_F (QuelbyAudioPage, TheListGrowsWithTheMixesAndClosesOnAPressOutside)
{
    startConsole (evenInputs(), -1);
    buildPage();
    EXPECT_EQ (page->getCustomMixesPopup().getHeight(), 20);
    for (int n = 1; n <= 6; ++n)
    {
        page->saveAsRequested ("Mix" + juce::String (n));
        // The height is 20 pixels for each mix plus 20 more, up to 120. One mix gives 40 and five
        // give exactly 120; the sixth would need 140 and makes the list scroll instead.
        EXPECT_EQ (page->getCustomMixesPopup().getHeight(), std::min (20 * (n + 1), 120)) << n;
    }
    auto& list = page->getCustomMixesPopup().getContent();
    EXPECT_TRUE (list.getViewport().getVerticalScrollBar().isVisible());
    // The rows give way to the scroll bar, so that it does not cover their right edge, where it
    // would otherwise lie.
    EXPECT_EQ (list.getRow (0).getWidth(), list.getWidth() - list.getViewport().getScrollBarThickness());

    click (page->getCustomMixesSelector().getBox());
    ASSERT_TRUE (page->getCustomMixesPopup().isVisible());
    pressPageAt (page->getCustomMixesPopup().getBounds().getCentre());
    EXPECT_TRUE (page->getCustomMixesPopup().isVisible());
    // The point is given in page coordinates but the event names a strip as the pressed component,
    // so this also covers a press that lands on a child and not on the page itself.
    pressPageAt ({500, 600}, &page->getStrip (3));
    EXPECT_FALSE (page->getCustomMixesPopup().isVisible());
}

TEST_F (QuelbyAudioPage, WhileAPresetIsActiveTheCustomMixesSelectorIsOff)
{
    // The preset is active from the start, so the selector must be off after building, without any
    // click to switch it.
    startConsole (evenInputs(), 1);
    buildPage();
    EXPECT_FALSE (page->getCustomMixesSelector().isEnabled());
    EXPECT_NEAR (page->getCustomMixesSelector().getAlpha(), 0.5f, 0.01f);
}

// ---- The microphone channel's input ----

TEST_F (QuelbyAudioPage, TheMicrophoneSelectorsGreyTheOtherStrips)
{
    startConsole (evenInputs(), 0, 0);
    buildPage();
    EXPECT_TRUE (page->getStrip (0).isStripEnabled());
    EXPECT_FALSE (page->getStrip (1).isStripEnabled());

    forgetReceivedChanges();
    click (page->getChannelButton (1));
    const auto changes = receivedChanges();
    // Compares the complete list: the click may send the selection and nothing else, so greying
    // the strips must not write to the console.
    EXPECT_EQ (changes, (std::vector<juce::String>{"SYSTEM[0].systemChannelSelected=1"}));
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (page->getStrip (0).isStripEnabled());
    EXPECT_TRUE (page->getStrip (1).isStripEnabled());
    EXPECT_FALSE (page->getStrip (2).isStripEnabled());
    // The selection concerns strips 0 to 2, of which one is enabled at a time. Strip 3 is not a
    // microphone input and stays enabled.
    EXPECT_TRUE (page->getStrip (3).isStripEnabled());
    EXPECT_TRUE (page->getChannelButton (1).on.get());
    EXPECT_FALSE (page->getChannelButton (0).on.get());

    // The chosen one again writes nothing; a value the page does not know changes nothing.
    expectNoWrites ([&]
                    { click (page->getChannelButton (1)); });
    // The page keeps the last selection it understood, which is input 1, and does not fall back to
    // the first one.
    consoleChanges ({"SYSTEM"}, -1, "systemChannelSelected", 7);
    EXPECT_TRUE (page->getStrip (1).isStripEnabled());
    EXPECT_FALSE (page->getStrip (0).isStripEnabled());
}

// ---- Layout ----

TEST_F (QuelbyAudioPage, LayoutTable)
{
    startConsole (evenInputs(), 0);
    // 824 is the width that six steps of 121 and a last strip of 98 fill exactly: 6 * 121 + 98 =
    // 824. A full strip is 109 wide, which leaves gaps of 12.
    buildPage (824, 700);
    EXPECT_EQ (page->getStrip (0).getBounds(), juce::Rectangle<int> (0, 144, 109, 375));
    EXPECT_EQ (page->getStrip (5).getX(), 121 * 4); // HDMI left of USB 1
    EXPECT_EQ (page->getStrip (4).getX(), 121 * 5);
    EXPECT_EQ (page->getStrip (6).getBounds(), juce::Rectangle<int> (121 * 6, 144, 98, 375));
    // The button is 16 pixels square and centred on x = 121 + 54 and y = 104 + 20, so its corner
    // lies 8 less on both axes, at 167 and 116.
    EXPECT_EQ (page->getChannelButton (1).getBounds(), juce::Rectangle<int> (121 + 54 - 8, 104 + 20 - 8, 16, 16));
    // The bar spans the gap between the two channel buttons. The first ends at 46 + 16 = 62 and
    // the second begins at 167; their middle is 114 in whole numbers, so the bar runs from 61 to
    // 168 and reaches one pixel into both.
    EXPECT_EQ (page->getConnectorBar (0), juce::Rectangle<int> ((46 + 16 + 167) / 2 - 53, 123, 107, 2));
    EXPECT_EQ (page->getCustomMixesSelector().getBounds(), juce::Rectangle<int> (824 - 265, 0, 265, 104));
    EXPECT_EQ (page->getCustomMixesPopup().getBounds(), juce::Rectangle<int> (824 - 265 + 65, 52 + 13, 265 - 103, 20));
    // Below the strips: E = 700 - 519 = 181, D = 72.
    EXPECT_EQ (page->getMixProfileSelector().getBounds(), juce::Rectangle<int> (0, 519 + 72, 824, 49));

    // One pixel more goes to the last strip, 98 to 99, and at 1000 the row starts at (1000 - 824)
    // / 2 = 88, so the spare width is split between the sides.
    page->setSize (825, 700);
    EXPECT_EQ (page->getStrip (6).getWidth(), 99);
    page->setSize (1000, 700);
    EXPECT_EQ (page->getStrip (0).getX(), 88);
}
} // namespace quelby_audio_tests
