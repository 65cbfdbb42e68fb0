/*
 * Drives the popover behind a new-strip button against a test switcher and checks which audio
 * sources it offers, how large it becomes and what a choice sends. The fixture hosts the button in
 * a plain component, and a probe on that host tells the tests whether a call-out box is open.
 * Tests write the model's enabled flags and names, call refresh() so the list takes them up, then
 * read the items. Clicks run the other way, through the model to the messages the rig records.
 * Those messages are counted from a mark taken beforehand, which keeps setup traffic out of the
 * comparison.
 */
#include "ui/switcher/panels/mixer/NewStripButton.h"

#include "ui/switcher/ZantorLookAndFeel.h"

#include "../ZantorPopupsProbe.h"
#include "../audio/SwitcherAudioSessionRig.h"

#include <gtest/gtest.h>

#include <cmath>

using switcher_audio_testing::SwitcherAudioFixture;

namespace
{
struct PopoverFixture : SwitcherAudioFixture
{
    juce::Component host;
    std::unique_ptr<switcher_testing::ZantorPopupsProbe> popups;
    std::unique_ptr<NewStripButton> button;

    void SetUp() override
    {
        SwitcherAudioFixture::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the code below would go on to use a session that may not exist.
        if (HasFatalFailure())
            return;
        host.setSize (800, 800);
        popups = std::make_unique<switcher_testing::ZantorPopupsProbe> (host);
        follow();
        button = std::make_unique<NewStripButton> (*session, deviceUID);
        button->setSize (120, 400);
        host.addAndMakeVisible (*button);
    }

    void TearDown() override
    {
        // Null when SetUp() returned early; the teardown must cope with a fixture that was only
        // half built.
        if (popups != nullptr)
        {
            if (auto* box = popups->openBox())
                box->dismiss();
            // The box is deleted in a call its dismissal posts; it points at the button.
            EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                               { return popups->openBox() == nullptr; }));
        }
        // The button was built from *session, so it is destroyed before the base TearDown() runs.
        // Whatever was posted up to then is delivered while the host and the rig are still there.
        button.reset();
        testing_support::deliverPostedMessages();
        popups.reset();
        SwitcherAudioFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }
    // Takes the zero-based model index with no range check. Addresses on the wire count from one,
    // so source 3 is /audioSource/4.
    void enable (int i) { model().audioSources[(size_t)i].enabled.set (true); }
    NewStripPopover& popover() { return button->getPopover(); }

    // Reads each item's own visibility flag, which does not depend on its parents, so this works
    // while no box is open. The indices come out ascending and can be compared with a literal
    // list.
    std::vector<int> visibleTypes()
    {
        std::vector<int> shown;
        for (int i = 0; i < NewStripPopover::numItems; ++i)
            if (popover().getItem (i).isVisible())
                shown.push_back (i);
        return shown;
    }
};
} // namespace

TEST_F (PopoverFixture, WhatIsOfferedFollowsTheEnabledSources)
{
    for (auto& s : model().audioSources)
        s.enabled.set (false);
    popover().refresh();
    // With nothing enabled, 16 items are offered and the gaps (2, 7, 8, 10 and so on) are
    // alternatives held back. The cases below show how enabling a source swaps them in.
    EXPECT_EQ (visibleTypes(), (std::vector<int>{0, 1, 3, 4, 5, 6, 9, 12, 15, 18, 19, 20, 21, 22, 23, 24}));
    for (int i : visibleTypes())
        EXPECT_TRUE (popover().getItem (i).isEnabled()) << i;
    EXPECT_EQ (popover().getHeight(), 671);
    EXPECT_GE (popover().getWidth(), 180);

    // Each case names only the items its rule touches; the rest are not checked. Enabling 7 shows
    // 7 as taken, brings in 8 and hides 9, whereas enabling 20 leaves 21 on offer.
    struct Case
    {
        int enabled;
        std::vector<int> visibleDisabled, visibleEnabled, hidden;
    };
    const std::vector<Case> cases{
        {7, {7}, {8}, {9}},
        {2, {2}, {}, {0, 1}},
        {20, {20}, {21}, {}},
        {0, {0}, {1}, {2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.enabled);
        // Cleared for each case, or the sources of earlier cases would still count as taken.
        for (auto& s : model().audioSources)
            s.enabled.set (false);
        enable (c.enabled);
        popover().refresh();
        for (int i : c.visibleDisabled)
        {
            EXPECT_TRUE (popover().getItem (i).isVisible()) << i;
            EXPECT_FALSE (popover().getItem (i).isEnabled()) << i;
            // Components keep their alpha in 8 bits, so 0.3 does not read back exactly.
            EXPECT_NEAR (popover().getItem (i).getAlpha(), 0.3f, 0.01f) << i;
        }
        for (int i : c.visibleEnabled)
        {
            EXPECT_TRUE (popover().getItem (i).isVisible()) << i;
            EXPECT_TRUE (popover().getItem (i).isEnabled()) << i;
        }
        for (int i : c.hidden)
            EXPECT_FALSE (popover().getItem (i).isVisible()) << i;
    }
}

TEST_F (PopoverFixture, ChoosingASourceEnablesItAndClosesTheBox)
{
    for (auto& s : model().audioSources)
        s.enabled.set (false);
    const auto mark = this->mark();
    button->triggerClick();
    // triggerClick() only posts the click, so the box has to be waited for. The assertion also
    // protects the back() calls that follow.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return popups->openBox() != nullptr; }));
    EXPECT_EQ (popups->boxes.back()->getName(), "noBgStyle");
    EXPECT_TRUE (popups->boxes.back()->isAlwaysOnTop());
    EXPECT_TRUE (popups->boxes.back()->isParentOf (&popover()));

    popover().getItem (3).triggerClick();
    ASSERT_TRUE (rig->waitFor ([&]
                               { return popups->openBox() == nullptr; }));
    EXPECT_TRUE (model().audioSources[3].enabled.get());
    // The whole traffic: the source's enable once, nothing else.
    EXPECT_EQ (sent (mark, 1, {}), lines ({"/audioSource/4/enable i:1"}));

    // Opened again it shows the new state; a disabled item does not react.
    button->triggerClick();
    ASSERT_TRUE (rig->waitFor ([&]
                               { return popups->openBox() != nullptr; }));
    EXPECT_FALSE (popover().getItem (3).isEnabled());
    // A fresh mark, so the enable message of the first choice is not counted against the second
    // click.
    const auto before = this->mark();
    popover().getItem (3).triggerClick();
    ASSERT_TRUE (rig->waitUntilDelivered()); // the click, and whatever it sent
    // (Whether the box is still open is the framework's: it closes a call-out of a process
    // that is not in the foreground.)
    EXPECT_TRUE (model().audioSources[3].enabled.get());
    EXPECT_EQ (rig->addressesSince (before).size(), 0);
}

TEST_F (PopoverFixture, ALongNameWidensTheList)
{
    const juce::String longName ("A VERY LONG NAME FOR THE SECOND WIRELESS");
    model().audioSources[4].name.set (longName.toStdString());
    popover().refresh();
    // The widest name decides the width: its text width rounded up, plus 75. A text of 300.2 would
    // give 301 + 75 = 376.
    const int expected = (int)std::ceil (getZantorFontWithPointHeight (14.0f).getStringWidthFloat (longName)) + 75;
    // 180 is the least width, so a shorter name would pass through the minimum and prove nothing
    // about widening.
    ASSERT_GT (expected, 180);
    EXPECT_EQ (popover().getWidth(), expected);
    EXPECT_EQ (popover().getItem (4).name.get(), longName);
}

TEST_F (PopoverFixture, AChoiceForASwitcherWithoutASlotChangesNothingAnyPageShows)
{
    using UID = BaseSessionInfo::UID;
    for (auto& s : model().audioSources)
        s.enabled.set (false);
    // Another list, following a switcher that is not connected either, shows the record
    // that stands in for every missing switcher.
    Property_Base<UID> elsewhere{UID{7, DeviceClass::zantor}};
    NewStripPopover shown (*session, elsewhere);
    ASSERT_TRUE (shown.getItem (3).isEnabled());

    // The list is chosen from before it follows a connected switcher, or after its switcher left.
    deviceUID.set (UID{8, DeviceClass::zantor});
    popover().refresh();
    ASSERT_TRUE (popover().getItem (3).isEnabled());
    const auto mark = this->mark();
    // What a click on the item runs.
    popover().getItem (3).onClick();
    // onClick() ran directly and needed no open box; this delivers anything it posted before the
    // state is read.
    testing_support::deliverPostedMessages();

    EXPECT_FALSE (session->getZantorInfo (deviceUID.get()).audioSources[3].enabled.get());
    EXPECT_FALSE (session->getDeviceState (elsewhere.get()).zantor->info.audioSources[3].enabled.get());
    // Rereads the shared record. Had the choice been written there, item 3 would now be disabled
    // in this list too.
    shown.refresh();
    EXPECT_TRUE (shown.getItem (3).isEnabled()) << "the other list shows the source as taken";
    EXPECT_FALSE (model().audioSources[3].enabled.get());
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray()) << "the connected switcher is not asked";
}
