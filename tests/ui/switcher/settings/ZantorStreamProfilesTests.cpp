// The stream profiles page on the switcher's settings page, against the switcher emulator on
// 127.0.0.1 through the real remote control: the list the switcher's replies build, what
// Add, Delete, Save and the enable switches send (exactly, in order), the quality view, the
// veil while recording or streaming, and the stream key and a server's login kept out of
// sight and out of the logs.

#include "ZantorSettingsPageRig.h"

#include "CapturedLogs.h"
#include "ShowDocument.h"
#include "ui/switcher/settings/ZantorStreamProfiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace switcher_testing;

namespace
{
using Profiles = ZantorStreamProfiles;

// Puts the stream profiles page in front of an emulated switcher and checks both directions of the
// traffic. Reports pushed through the rig change its model and, from there, the page, so tests
// wait for the result before reading it. Presses on the page send commands, which are compared
// with everything received since a mark taken just before the press. Slots are counted from 0 in
// the model and the page but from 1 in the OSC addresses, so slot 2 appears as /show/stream/3.
struct StreamProfilesTest : ZantorSettingsPageWindowFixture
{
    // The base set-up has to come first, because the lines after it already use the page and the
    // rig. Binding the device key and choosing the mode is what every test except the unbound one
    // relies on.
    void SetUp() override
    {
        ZantorSettingsPageWindowFixture::SetUp();
        page->deviceKey.set (rig->key);
        uiMode.set (ZantorUIMode::streamProfiles);
    }

    Profiles& profiles() { return page->getStreamProfiles(); }
    // Refers to the model's own slot, so a later read sees what the switcher has reported since.
    // The index counts from 0 and is not checked here.
    ZantorInfo::StreamInfo& stream (int slot) { return rig->model().streams[(size_t)slot]; }

    // Adds one to the slot for the address: slot 3 with the field "server" goes out as
    // /show/stream/4/server. The value always travels as a string, even for a flag such as "true".
    void pushStream (int slot, const char* field, const juce::String& text)
    {
        juce::OSCMessage m (juce::OSCAddressPattern ("/show/stream/" + juce::String (slot + 1) + "/" + field));
        m.addString (text);
        rig->push (m);
    }

    /** The switcher clears its list and reports these names in slots 0, 1, 2... */
    void reportProfiles (const juce::StringArray& names)
    {
        // The clear goes first so that slots filled by an earlier report do not remain in the
        // list.
        rig->push (juce::OSCMessage ("/show/stream/clear"));
        for (int i = 0; i < names.size(); ++i)
            pushStream (i, "name", names[i]);
        // The number of items alone could already match from an earlier list of the same length,
        // so the last name is checked as well. It is pushed last, so by then the others have been
        // sent too. The wait reads that last name, so at least one name has to be given. A failed
        // assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return profiles().getItems().size() == (size_t)names.size() && stream (names.size() - 1).name.get() == names[names.size() - 1]; }));
    }

    /** The switcher reports a whole show with `count` profiles. */
    void reportShowWith (int count)
    {
        testing_support::ShowDocument show;
        show.rootAttributes = "name=\"Talk\"";
        // One rate entry stands for one profile, so a count of 25 gives 25 items in the list.
        show.streamRates.assign ((size_t)count, "stream_medium");
        rig->push (juce::OSCMessage ("/show", show.text()));
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return profiles().getItems().size() == (size_t)count; }));
    }

    // A slot without an item is recorded as a failure, and the first item stands in so that the
    // caller still gets a valid reference; the list must therefore not be empty. The failure is
    // recorded inside a wait condition as well, so poll with this only for slots that stay listed
    // throughout the wait.
    Profiles::ProfileItem& item (int slot)
    {
        auto* found = profiles().findItem (slot);
        EXPECT_NE (found, nullptr) << "no item for slot " << slot;
        return found != nullptr ? *found : *profiles().getItems().front();
    }

    /** A press on the item's name, right of its switch. */
    void select (int slot) { clickOn (window, item (slot), juce::Point<int> (100, 15)); }

    /** Types into the editor as the user would (the editor tells its listeners later). */
    void type (juce::TextEditor& editor, const juce::String& text)
    {
        editor.grabKeyboardFocus();
        // With everything selected, the insertion replaces the old text instead of adding to it.
        editor.selectAll();
        editor.insertTextAtCaret (text);
        // The result of the wait is left unchecked on purpose of the callers' own expectations,
        // which test the button or the messages sent.
        testing_support::runMessageLoopUntil ([&]
                                              { return profiles().getSaveButton().isEnabled(); },
                                              2000);
        // For a second edit in a row Save is already enabled, so the wait above can end before the
        // editor has told its listeners. Delivering the posted messages makes sure this edit has
        // arrived too.
        testing_support::deliverPostedMessages();
    }

    // The flag is sent as an integer argument, unlike the string fields of a stream.
    void pushFlag (const char* address, int on) { rig->push (juce::OSCMessage (address, on)); }

    // Keeps the order of the list, so a comparison checks the sorting as well as which slots are
    // present.
    std::vector<int> itemSlots()
    {
        std::vector<int> slots;
        for (auto& i : profiles().getItems())
            slots.push_back (i->getSlotIndex());
        return slots;
    }
};
} // namespace

//==============================================================================
// The list

TEST_F (StreamProfilesTest, BeforeAnyDeviceThePageIsEmptyAndNothingCanBeEdited)
{
    // A page of its own, never bound.
    Property_Base<BaseSessionInfo::UID> none{emptySessionKey};
    // The mode is already the stream profiles mode, so the empty, disabled state checked below
    // comes from the missing device and not from the page being left.
    Property_Base<ZantorUIMode> mode{ZantorUIMode::streamProfiles};
    Profiles alone (*session, none, mode);
    EXPECT_TRUE (alone.getItems().empty());
    EXPECT_FALSE (alone.getNameEditor().isEnabled());
    EXPECT_FALSE (alone.getStreamKeyEditor().isEnabled());
    EXPECT_FALSE (alone.getDeleteButton().isEnabled());
    EXPECT_FALSE (alone.getSaveButton().isEnabled());
    EXPECT_FALSE (alone.getOverlay().isVisible());
}

TEST_F (StreamProfilesTest, ClearAndThreeStreamsGiveThreeItemsAndAClearRebuildsOnce)
{
    EXPECT_TRUE (profiles().isVisible());
    EXPECT_EQ (profiles().getBounds(), page->getLocalBounds());
    // Taken before the first report and checked at the very end, so one comparison covers both
    // clears and everything between them.
    const auto mark = settledMark (*rig);
    rig->push (juce::OSCMessage ("/show/stream/clear"));
    pushStream (0, "name", "Main");
    pushStream (1, "name", "Backup");
    pushStream (3, "server", "rtmp://127.0.0.1/live"); // in use without a name
    ASSERT_TRUE (rig->waitFor ([&]
                               { return profiles().getItems().size() == 3; }));
    // Slot 2 is unused, so the third item stands for slot 3. Items follow the slots in use, not a
    // continuous count.
    EXPECT_EQ (itemSlots(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ (item (0).getShownText(), "Main");
    EXPECT_EQ (item (1).getShownText(), "Backup");
    EXPECT_EQ (item (3).getShownText(), "Profile");
    // Rows are placed by position in the list, not by slot: the item for slot 3 is at k = 2 and so
    // at y = 72. Each row takes 36 pixels, 30 for the item and 6 for the gap, and three of them
    // give the content height of 108 checked below.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (profiles().getItems()[(size_t)k]->getBounds(), juce::Rectangle<int> (0, 36 * k, 316, 30));
    EXPECT_EQ (profiles().getListContent().getBounds().getWidth(), 316);
    EXPECT_EQ (profiles().getListContent().getHeight(), 108);
    EXPECT_TRUE (profiles().getAddButton().isEnabled());

    // While the switcher's clear rewrites the slots the list stays as it was; it is rebuilt
    // once, when the clear ends.
    std::vector<size_t> itemsSeen;
    // Declared after the vector its handlers write to, so the connections are released first when
    // the test ends.
    std::vector<sigslot::scoped_connection> watches;
    // Each handler runs in the middle of the clear, at the moment its slot's index changes, and
    // notes how long the list is then.
    for (int slot : {0, 1, 3})
        watches.emplace_back (stream (slot).index.changed.connect ([&] (int)
                                                                   { itemsSeen.push_back (profiles().getItems().size()); }));
    rig->push (juce::OSCMessage ("/show/stream/clear"));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return profiles().getItems().empty(); }));
    // Three entries of 3 mean that all three slots were rewritten while the list was still
    // complete. Removing items slot by slot would give falling numbers instead.
    EXPECT_EQ (itemsSeen, (std::vector<size_t>{3, 3, 3}));
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "the list's replies send nothing back";
}

TEST_F (StreamProfilesTest, ARenameFromTheSwitcherRebuildsTheListAndDropsTheSelection)
{
    reportProfiles ({"Main", "Backup"});
    select (1);
    EXPECT_EQ (profiles().selectedIndex.get(), 1);
    EXPECT_TRUE (item (1).selected.get());
    EXPECT_EQ (profiles().getNameEditor().getText(), "Backup");

    // This rename comes from the switcher, without Save. It drops the selection, while a rename
    // made by Save keeps it, as the Save test checks.
    pushStream (1, "name", "Spare");
    ASSERT_TRUE (rig->waitFor ([&]
                               { return item (1).getShownText() == "Spare"; }));
    EXPECT_EQ (profiles().selectedIndex.get(), -1);
    EXPECT_FALSE (profiles().getNameEditor().isEnabled());
    EXPECT_EQ (profiles().getNameEditor().getText(), "");
}

TEST_F (StreamProfilesTest, NamesShowVerbatim)
{
    // Quotes, an ampersand and angle brackets would show any escaping, the second name mixes
    // scripts outside ASCII, and the third is 4 x 50 = 200 characters long.
    const juce::String names[] = {
        "Say \"hi\" & 'bye' <now>",
        juce::CharPointer_UTF8 ("\xe7\x9b\xb4\xe6\x92\xad \xd0\x9a\xd0\xb0\xd0\xbd\xd0\xb0\xd0\xbb \xd8\xa8\xd8\xab"),
        juce::String::repeatedString ("Long", 50),
    };
    reportProfiles ({names[0], names[1], names[2]});
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (item (i).getProfileName(), names[i]);
        EXPECT_EQ (item (i).getShownText(), names[i]);
    }
    // The long name is cut at the item's width by the drawing's ellipsis, not by the item.
    EXPECT_EQ (item (2).getShownText().length(), 200);
    select (2);
    EXPECT_EQ (profiles().getNameEditor().getText(), names[2]);
}

//==============================================================================
// Add and Delete

TEST_F (StreamProfilesTest, AddSendsTheNewProfileThenItsQualityAndIsDisabledAtTwentyFive)
{
    reportProfiles ({"A", "B", "C"});
    auto mark = settledMark (*rig);
    click (profiles().getAddButton());
    // Slots 0 to 2 are taken, so the new profile is expected in slot 3 and its quality is
    // addressed to stream 4. The name has to go first, because the quality refers to the profile
    // that the first message creates.
    EXPECT_EQ (rig->receivedSince (mark, 2), (juce::StringArray{"/show/stream/add s:New Profile", "/show/stream/4/bit_rate s:stream_medium"}));
    EXPECT_EQ (profiles().getItems().size(), 3u) << "the profile comes with the switcher's reply";

    // A whole show whose profiles are all enabled: the page writes nothing back while the
    // switcher rewrites its slots.
    mark = settledMark (*rig);
    // 25 is the number at which Add is disabled. The mark above is taken before the report so that
    // anything the page sent back while the slots were being rewritten would be seen.
    reportShowWith (25);
    EXPECT_TRUE (rig->quietSince (mark).isEmpty());
    EXPECT_FALSE (profiles().getAddButton().isEnabled());
    // A fresh mark separates the press on the disabled button from the report before it.
    mark = settledMark (*rig);
    click (profiles().getAddButton());
    EXPECT_TRUE (rig->quietSince (mark).isEmpty());

    reportShowWith (24);
    EXPECT_TRUE (profiles().getAddButton().isEnabled()) << "a deletion's reply enables it again";
}

TEST_F (StreamProfilesTest, DeleteSendsTheSelectedSlotPlusOne)
{
    rig->push (juce::OSCMessage ("/show/stream/clear"));
    // The gaps make the position in the list differ from the slot. Slot 2 is the second item, so a
    // command built from the position would carry 2 where the expected one carries 3.
    for (int slot : {0, 2, 5})
        pushStream (slot, "name", "P" + juce::String (slot));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return profiles().getItems().size() == 3; }));
    EXPECT_FALSE (profiles().getDeleteButton().isEnabled());

    // A press on the switch does not select.
    clickOn (window, item (2), juce::Point<int> (20, 15));
    // The press at x = 20 lands on the switch, while select() presses at x = 100, on the name.
    // Only the latter may change the selection.
    EXPECT_EQ (profiles().selectedIndex.get(), -1);

    select (2);
    EXPECT_TRUE (profiles().getDeleteButton().isEnabled());
    const auto mark = settledMark (*rig);
    click (profiles().getDeleteButton());
    EXPECT_EQ (rig->receivedSince (mark, 1), (juce::StringArray{"/show/stream/delete i:3"}));
    // The command alone removes nothing from the page, so the list never runs ahead of what the
    // switcher has confirmed.
    EXPECT_EQ (profiles().getItems().size(), 3u) << "the list changes with the switcher's reply";
}

//==============================================================================
// Editing and Save

TEST_F (StreamProfilesTest, SaveSendsOnlyTheChangedFieldsInOrderAndKeepsTheSelection)
{
    reportProfiles ({"Main", "Backup"});
    pushStream (1, "server", "rtmp://127.0.0.1/one");
    pushStream (1, "stream_key", "k-old");
    // The key is the last field pushed, so once it is in the model the server sent before it has
    // been handled as well.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return stream (1).streamKey.get() == "k-old"; }));

    struct Case
    {
        const char* what;
        std::function<void()> edit;
        juce::StringArray sent;
    };
    auto& p = profiles();
    // The cases run on one profile and build on each other, so their order matters: the last one
    // types "Third", which the case before it has just saved. Messages are expected as name,
    // server, key whatever the order of typing, as the third case shows by typing them in reverse.
    const Case cases[] = {
        {"name and key", [&]
         {
             type (p.getNameEditor(), "Spare");
             type (p.getStreamKeyEditor(), "k-new");
         },
         {"/show/stream/2/name s:Spare", "/show/stream/2/stream_key s:k-new"}},
        {"server only", [&]
         { type (p.getServerEditor(), "rtmp://127.0.0.1/two"); },
         {"/show/stream/2/server s:rtmp://127.0.0.1/two"}},
        {"all three, typed in reverse", [&]
         {
             type (p.getStreamKeyEditor(), "k-3");
             type (p.getServerEditor(), "rtmp://127.0.0.1/three");
             type (p.getNameEditor(), "Third");
         },
         {"/show/stream/2/name s:Third", "/show/stream/2/server s:rtmp://127.0.0.1/three", "/show/stream/2/stream_key s:k-3"}},
        {"typed back to what it was", [&]
         { type (p.getNameEditor(), "Third"); },
         {}},
    };
    // Selected once for all cases. Each later case depends on Save having kept the selection.
    select (1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (p.getSaveButton().isEnabled());
        c.edit();
        // Typing enables Save even when the text ends up the same as before. Only the press
        // compares the texts with the stored values, which is why the last case has an enabled
        // button but sends nothing.
        EXPECT_TRUE (p.getSaveButton().isEnabled());
        const auto mark = settledMark (*rig);
        click (p.getSaveButton());
        // With nothing expected there is no message to wait for, so the silent case uses the quiet
        // check and compares its empty result with the empty list.
        EXPECT_EQ (c.sent.isEmpty() ? rig->quietSince (mark) : rig->receivedSince (mark, (size_t)c.sent.size()), c.sent);
        EXPECT_FALSE (p.getSaveButton().isEnabled());
        EXPECT_EQ (p.selectedIndex.get(), 1) << "a rename made by Save keeps the selection";
        EXPECT_TRUE (item (1).selected.get());
    }
    EXPECT_EQ (item (1).getShownText(), "Third");
}

TEST_F (StreamProfilesTest, SavingTheOnlyProfileAlsoEnablesIt)
{
    reportProfiles ({"Only"});
    select (0);
    type (profiles().getServerEditor(), "rtmp://127.0.0.1/live");
    const auto mark = settledMark (*rig);
    click (profiles().getSaveButton());
    // Only the server was edited, so the second message comes from the profile being the only one.
    // With two profiles, as in the Save test above, no enabled message follows the fields.
    EXPECT_EQ (rig->receivedSince (mark, 2), (juce::StringArray{"/show/stream/1/server s:rtmp://127.0.0.1/live", "/show/stream/1/enabled s:true"}));
    EXPECT_TRUE (item (0).getSwitch().getToggleState());
}

TEST_F (StreamProfilesTest, SelectingAnotherProfileDropsTheTypedTextsAndMasksTheKeyAgain)
{
    reportProfiles ({"Main", "Backup"});
    pushStream (0, "stream_key", "k-main");
    pushStream (1, "stream_key", "k-backup");
    ASSERT_TRUE (rig->waitFor ([&]
                               { return stream (1).streamKey.get() == "k-backup"; }));
    auto& p = profiles();
    auto& key = p.getStreamKeyEditor();
    select (0);
    EXPECT_EQ (key.getText(), "k-main");
    // 0x25cf is the black circle drawn in place of each character. The editor still returns the
    // real key through getText(), so masking affects only what is drawn.
    EXPECT_EQ (key.getPasswordCharacter(), (juce::juce_wchar)0x25cf) << "the key starts masked";
    EXPECT_EQ (p.getNameEditor().getTextToShowWhenEmpty(), "Enter");

    click (p.getShowKeyButton());
    EXPECT_TRUE (p.streamKeyShown.get());
    // A password character of 0 makes the JUCE editor draw its text as it is.
    EXPECT_EQ (key.getPasswordCharacter(), (juce::juce_wchar)0);
    EXPECT_EQ (p.getShowKeyButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xff308fff));
    // Leaves an unsaved text behind for the next selection to discard. The wait in type() also
    // ensures that Save was enabled before it is expected to be disabled.
    type (p.getNameEditor(), "typed");

    select (1);
    EXPECT_EQ (p.getNameEditor().getText(), "Backup");
    EXPECT_EQ (key.getText(), "k-backup");
    EXPECT_FALSE (p.getSaveButton().isEnabled());
    EXPECT_EQ (key.getPasswordCharacter(), (juce::juce_wchar)0x25cf) << "masked again at the new selection";
    EXPECT_NE (p.getShowKeyButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xff308fff));

    click (p.getShowKeyButton());
    click (p.getShowKeyButton());
    EXPECT_EQ (key.getPasswordCharacter(), (juce::juce_wchar)0x25cf) << "a second Show masks it";

    // Shows the key once more, so that going to the overview and back has something to mask.
    click (p.getShowKeyButton());
    uiMode.set (ZantorUIMode::overview);
    uiMode.set (ZantorUIMode::streamProfiles);
    EXPECT_EQ (key.getPasswordCharacter(), (juce::juce_wchar)0x25cf) << "leaving the page masks it";
    // The typed name was never saved, so the model must still hold the one the switcher reported.
    EXPECT_EQ (stream (0).name.get(), "Main") << "nothing typed reached the model";
}

//==============================================================================
// The enable switches

TEST_F (StreamProfilesTest, EnablingAnotherProfileSendsFalseToTheFirstThenTrue)
{
    reportProfiles ({"A", "B", "C"});
    pushStream (0, "enabled", "true");
    ASSERT_TRUE (rig->waitFor ([&]
                               { return item (0).getSwitch().getToggleState(); }));

    auto mark = settledMark (*rig);
    click (item (2).getSwitch());
    // The old profile is switched off before the new one is switched on, so the messages, taken in
    // order, never leave two profiles enabled.
    EXPECT_EQ (rig->receivedSince (mark, 2), (juce::StringArray{"/show/stream/1/enabled s:false", "/show/stream/3/enabled s:true"}));
    EXPECT_FALSE (item (0).getSwitch().getToggleState());
    EXPECT_TRUE (item (2).getSwitch().getToggleState());

    mark = settledMark (*rig);
    // The press would turn an ordinary toggle off. Here the enabled profile stays on and sends
    // nothing, so one can be replaced by another but not simply switched off by its own switch.
    click (item (2).getSwitch());
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "a profile's own switch does not turn it off";
    EXPECT_TRUE (item (2).getSwitch().getToggleState());
}

TEST_F (StreamProfilesTest, ASecondEnabledProfileFromTheSwitcherTurnsTheFirstOff)
{
    reportProfiles ({"A", "B", "C"});
    pushStream (2, "enabled", "true");
    ASSERT_TRUE (rig->waitFor ([&]
                               { return item (2).getSwitch().getToggleState(); }));
    const auto mark = settledMark (*rig);
    pushStream (0, "enabled", "true");
    // The latest report wins: slot 0 stays enabled and slot 2, addressed as stream 3, is told to
    // go off. The exact list also shows that the reported "true" for slot 0 is not sent back.
    EXPECT_EQ (rig->receivedSince (mark, 1), (juce::StringArray{"/show/stream/3/enabled s:false"}));
    EXPECT_TRUE (stream (0).enabled.get());
    EXPECT_FALSE (stream (2).enabled.get());
    EXPECT_TRUE (item (0).getSwitch().getToggleState());
    EXPECT_FALSE (item (2).getSwitch().getToggleState());
}

//==============================================================================
// Stream Settings

TEST_F (StreamProfilesTest, StreamSettingsSetsTheQualityOfEveryProfile)
{
    reportProfiles ({"A", "B"});
    auto& p = profiles();
    select (0);
    click (p.getSettingsButton());
    EXPECT_TRUE (p.settingsShown.get());
    EXPECT_EQ (p.selectedIndex.get(), -1) << "the view deselects the profile";
    EXPECT_TRUE (p.getQualityButton (ZantorInfo::streamHigh).isVisible());
    EXPECT_TRUE (p.getQualityLabel().isVisible());
    EXPECT_FALSE (p.getNameEditor().isVisible());
    EXPECT_FALSE (p.getSaveButton().isVisible());
    // Only names were reported, so no quality has come from the switcher yet; medium is the one
    // marked in that state.
    EXPECT_EQ (p.getQualityButton (ZantorInfo::streamMedium).findColour (juce::TextButton::buttonColourId), juce::Colours::white);

    auto mark = settledMark (*rig);
    click (p.getQualityButton (ZantorInfo::streamHigh));
    // The quality belongs to the whole list, not to a selected profile, so one press sends one
    // message for each profile, in slot order.
    EXPECT_EQ (rig->receivedSince (mark, 2), (juce::StringArray{"/show/stream/1/bit_rate s:stream_high", "/show/stream/2/bit_rate s:stream_high"}));
    EXPECT_EQ (p.getQualityButton (ZantorInfo::streamHigh).findColour (juce::TextButton::buttonColourId), juce::Colours::white);
    EXPECT_EQ (p.getQualityButton (ZantorInfo::streamHigh).findColour (juce::TextButton::textColourOffId), juce::Colour (0xff000000));
    EXPECT_EQ (p.getQualityButton (ZantorInfo::streamMedium).findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2c2c2c));

    mark = settledMark (*rig);
    click (p.getQualityButton (ZantorInfo::streamHigh));
    // Every profile already has this quality, so pressing it again leaves nothing to send.
    EXPECT_TRUE (rig->quietSince (mark).isEmpty());

    select (1);
    EXPECT_FALSE (p.settingsShown.get()) << "selecting a profile leaves the view";
    EXPECT_TRUE (p.getNameEditor().isVisible());
    EXPECT_FALSE (p.getQualityButton (ZantorInfo::streamHigh).isVisible());
}

//==============================================================================
// The veil

TEST_F (StreamProfilesTest, TheVeilShowsItsNoticesWhileRecordingOrStreamingAndBackReturnsToTheTiles)
{
    auto& p = profiles();
    auto& overlay = p.getOverlay();
    // The settings view is opened first so that the veil's arrival has something to close. From
    // the second step on the view is already closed.
    click (p.getSettingsButton());
    ASSERT_TRUE (p.settingsShown.get());

    struct Step
    {
        const char* address;
        int on;
        const char* notice; // null: the veil is hidden
    };
    // Each step changes one flag and leaves the other as it was. The steps pass through recording
    // alone, both together, streaming alone and neither, so the third notice depends on live still
    // being on from the second step.
    const Step steps[] = {
        {"/show/record", 1, "RECORDING ACTIVE"},
        {"/show/live", 1, "RECORDING AND STREAMING ACTIVE"},
        {"/show/record", 0, " STREAMING ACTIVE"},
        {"/show/live", 0, nullptr},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.address) + " " + juce::String (s.on));
        pushFlag (s.address, s.on);
        // Waits on the model's flag rather than on the veil, so a veil that fails to follow is
        // reported by the expectation below and not as a timeout.
        auto& flag = juce::String (s.address) == "/show/record" ? rig->model().record : rig->model().live;
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return flag.get() == (s.on != 0); }));
        EXPECT_EQ (overlay.isVisible(), s.notice != nullptr);
        if (s.notice != nullptr)
        {
            EXPECT_EQ (overlay.text.get(), s.notice);
            EXPECT_FALSE (p.settingsShown.get()) << "the veil returns to the profile view";
        }
        // The quality buttons are checked even though the profile view hides them: enabled and
        // visible are separate states, and both flags have to be off for the buttons to work.
        for (auto* button : {&p.getQualityButton (ZantorInfo::streamLow), &p.getQualityButton (ZantorInfo::streamMedium),
                             &p.getQualityButton (ZantorInfo::streamHigh), &p.getSettingsButton()})
            EXPECT_EQ (button->isEnabled(), s.notice == nullptr);
    }

    pushFlag ("/show/live", 1);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return overlay.isVisible(); }));
    EXPECT_EQ (overlay.getBounds(), p.getLocalBounds());
    // Integer division rounds the centring down: (1000 - 461) / 2 = 269 and (700 - 163) / 2 = 268.
    // With the offsets of 144 and 100 inside the notice, the button starts at 413, 368.
    EXPECT_EQ (overlay.getBackButton().getBounds(), juce::Rectangle<int> ((1000 - 461) / 2 + 144, (700 - 163) / 2 + 100, 172, 34));
    int modeChanges = 0;
    sigslot::scoped_connection counting = uiMode.changed.connect ([&] (ZantorUIMode)
                                                                  { ++modeChanges; });
    clickOn (window, overlay.getBackButton());
    EXPECT_EQ (uiMode.get(), ZantorUIMode::overview);
    EXPECT_FALSE (p.isVisible());
    EXPECT_EQ (modeChanges, 1);
    // The page is hidden by now, and the button is pressed regardless. The count staying at 1
    // shows that the mode is not announced a second time.
    click (overlay.getBackButton());
    EXPECT_EQ (modeChanges, 1) << "a second BACK changes nothing";
}

//==============================================================================
// Secrets

TEST_F (StreamProfilesTest, NeitherTheKeyNorAServersPasswordReachesALogALabelOrATooltip)
{
    testing_support::CapturedLogs logs;
    // Watching starts before the first report, so the captured text covers all the traffic of this
    // test.
    logs.watch (rig->remote().connection);
    reportProfiles ({"Main", "Backup"});
    // The password is also kept as a string of its own, so it can be searched for apart from the
    // address that contains it.
    const juce::String password ("pw-71c9e0"), key ("key-5e2a44"), server ("rtmp://studio:" + password + "@127.0.0.1/live");

    select (1);
    auto& p = profiles();
    type (p.getServerEditor(), server);
    type (p.getStreamKeyEditor(), key);
    const auto mark = settledMark (*rig);
    click (p.getSaveButton());
    // The switcher receives both values in full. Redaction applies to the logs, not to what is
    // sent.
    EXPECT_EQ (rig->receivedSince (mark, 2), (juce::StringArray{"/show/stream/2/server s:" + server, "/show/stream/2/stream_key s:" + key}));

    // The switcher reports them back, as it does after a change.
    pushStream (1, "server", server);
    pushStream (1, "stream_key", key);
    // The key is pushed after the server, so its line in the traffic log means that the server's
    // report has been logged too.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return logs.trafficText().contains ("[Receive] /show/stream/2/stream_key"); }));

    const auto logged = logs.text();
    // Everything between "//" and "@" is replaced, the user name as well as the password, while
    // host and path stay readable.
    EXPECT_TRUE (logged.contains ("[Send] /show/stream/2/server rtmp://[redacted]@127.0.0.1/live")) << logged;
    EXPECT_FALSE (logged.contains (password)) << logged;
    EXPECT_FALSE (logged.contains (key)) << logged;

    // No text the page shows, other than the editors themselves, holds either.
    select (1);
    // The items' names are added through the callback, so the search covers the list's texts along
    // with those readableTexts collects itself.
    const auto shown = readableTexts (p, [] (juce::Component& c, juce::StringArray& texts)
                                      {
                                          if (auto* profileItem = dynamic_cast<Profiles::ProfileItem*> (&c))
                                              texts.add (profileItem->getShownText());
                                      });
    for (const auto& t : shown)
    {
        EXPECT_FALSE (t.contains (key)) << t;
        EXPECT_FALSE (t.contains (password)) << t;
    }
    EXPECT_EQ (p.getStreamKeyEditor().getPasswordCharacter(), (juce::juce_wchar)0x25cf);
}
