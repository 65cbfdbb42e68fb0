// The auto-switching page against the switcher emulator on 127.0.0.1: the introduction
// and its stored "do not show again", and the item editor's tiles, switch, priorities and
// audio links as they reach the switcher.

#include "../ZantorWindowRig.h"

#include "MixerDocument.h"
#include "ShowDocument.h"
#include "TempDirectory.h"
#include "core/ApplicationSettings.h"
#include "core/OutputDeviceWatcher.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/settings/ZantorAutoSwitching.h"

#include <gtest/gtest.h>

using switcher_testing::click;
using switcher_testing::ZantorWindowFixture;
using Page = ZantorAutoSwitching;

namespace
{
// Drives the auto-switching page through clicks and property changes, then checks three places:
// the page's controls, the session's model, and the messages the emulator received. The
// introduction tests need no connection, while the editor tests first call bind(), which connects,
// selects the switcher and goes straight to the editor. The page holds raw pointers to the
// session, the key and the settings, so it is created after them and destroyed before the settings
// are replaced. Items count from 0 in the page and the model but from 1 in the messages, so item 4
// appears as /auto_switching/5.
struct ZantorAutoSwitchingTest : ZantorWindowFixture
{
    void SetUp() override
    {
        // The base comes first because the page is built on the session it provides.
        ZantorWindowFixture::SetUp();
        makeSettings();
        page = std::make_unique<Page> (session.get(), &deviceKey, settings.get());
        page->setSize (1000, 700);
    }

    void TearDown() override
    {
        // Reverse order of creation: the page goes while the settings and session it points to
        // still exist.
        page.reset();
        settings.reset();
        ZantorWindowFixture::TearDown();
    }

    void makeSettings()
    {
        // The old object goes before its successor is made. With a plain assignment the new one
        // would be constructed on the same folder while the old one was still alive.
        settings.reset();
        settings = std::make_unique<ApplicationSettings> (outputWatcher, settingsFolder.dir);
    }

    /** The settings page shows another page, then this one again. */
    void reopen()
    {
        // Opening is a change from false to true, so the page has to be closed first for the
        // second set to count as a new opening.
        page->active.set (false);
        page->active.set (true);
    }

    /** Connects and binds the editor to the switcher. */
    void bind()
    {
        // A failed assertion leaves this helper but not the calling test, which then continues
        // unbound.
        ASSERT_TRUE (rig->connect());
        deviceKey.set (rig->key);
        page->active.set (true);
        // Setting the mode directly passes over the introduction, whatever the stored setting
        // says.
        page->mode.set (Page::editorPage);
    }

    /** The switcher reports its whole show, with the audio mixer's auto-switching items. */
    void reportShow (const std::string& linksMask, const std::string& enabled = "true")
    {
        testing_support::MixerDocument mixer;
        mixer.autoSwitchLinksMask = linksMask;
        mixer.autoSwitchEnabled = enabled;
        testing_support::ShowDocument show;
        show.rootAttributes = "name=\"Talk\"";
        show.mixer = mixer.text();
        rig->push (juce::OSCMessage ("/show", show.text()));
        // The mask travels as decimal text and is parsed as an unsigned 64-bit number, so bits
        // above 31 survive. The wait looks at item 4, so a caller should pass a mask that this
        // item does not hold yet.
        const auto expected = std::stoull (linksMask);
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return rig->model().autoSwitchItems[4].linksMask.get() == expected; }));
    }

    ZantorInfo::AutoSwitchItem& item (int i) { return rig->model().autoSwitchItems[(size_t)i]; }

    // Outlives each settings object, which is what lets a second one read the first one's file.
    testing_support::TempDirectory settingsFolder;
    // The device type factory returns null, so the settings get the watcher they need without a
    // real audio device type. It is declared before the settings so that it is destroyed after
    // them.
    OutputDeviceWatcher outputWatcher{{}, {[]
                                           { return std::unique_ptr<juce::AudioIODeviceType>(); },
                                           {}},
                                      0};
    std::unique_ptr<ApplicationSettings> settings;
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
    std::unique_ptr<Page> page;
};
} // namespace

//==============================================================================
// The introduction

TEST_F (ZantorAutoSwitchingTest, TheFirstOpeningShowsSkipAndNextAndSkipStoresNothing)
{
    EXPECT_FALSE (page->isVisible());
    page->active.set (true);
    EXPECT_TRUE (page->isVisible());
    EXPECT_EQ (page->mode.get(), Page::introPage);
    EXPECT_TRUE (page->getSkipButton().isVisible());
    EXPECT_TRUE (page->getNextButton().isVisible());
    EXPECT_FALSE (page->getGetStartedButton().isVisible());
    EXPECT_FALSE (page->getItemButton (0).isVisible());

    click (page->getSkipButton());
    EXPECT_EQ (page->mode.get(), Page::editorPage);
    EXPECT_TRUE (page->getItemButton (0).isVisible());
    EXPECT_FALSE (page->getSkipButton().isVisible());

    // Skip led to the editor, yet a new opening must begin at the introduction again, because that
    // choice held for the one opening.
    reopen();
    EXPECT_EQ (page->mode.get(), Page::introPage) << "Skip stores nothing";
    EXPECT_FALSE (settings->DontShowZantorAutoSwitching.get());
}

TEST_F (ZantorAutoSwitchingTest, GetStartedStoresTheToggleForLaterOpeningsAndARestart)
{
    page->active.set (true);
    click (page->getNextButton());
    EXPECT_EQ (page->mode.get(), Page::stepsPage);
    EXPECT_TRUE (page->getDontShowToggle().isVisible());
    EXPECT_FALSE (page->getDontShowToggle().getToggleState());
    // Changing the state silently means the page gets no click from the toggle. The choice must
    // therefore be read from the toggle itself when Get Started is pressed.
    page->getDontShowToggle().setToggleState (true, juce::dontSendNotification);
    click (page->getBackButton());
    click (page->getNextButton());
    EXPECT_TRUE (page->getDontShowToggle().getToggleState()) << "Back and Next keep the user's choice";
    click (page->getGetStartedButton());
    EXPECT_EQ (page->mode.get(), Page::editorPage);
    EXPECT_TRUE (settings->DontShowZantorAutoSwitching.get());

    reopen();
    EXPECT_EQ (page->mode.get(), Page::editorPage);
    // The toggle is refreshed from the stored setting even though this opening goes directly to
    // the editor.
    EXPECT_TRUE (page->getDontShowToggle().getToggleState());

    // A restart reads it back from the settings file.
    page.reset();
    // The page was destroyed just before this because it points to the settings being replaced.
    // The new object starts from the folder alone, so a true value here must have come from disk.
    makeSettings();
    EXPECT_TRUE (settings->DontShowZantorAutoSwitching.get());
    page = std::make_unique<Page> (session.get(), &deviceKey, settings.get());
    page->active.set (true);
    EXPECT_EQ (page->mode.get(), Page::editorPage);
}

TEST_F (ZantorAutoSwitchingTest, GetStartedWithTheToggleOffShowsTheIntroductionAgainAndEachOpeningResetsTheToggle)
{
    // Going to true and back makes the false an explicitly set value instead of an untouched
    // default.
    settings->DontShowZantorAutoSwitching.set (true);
    settings->DontShowZantorAutoSwitching.set (false);
    page->active.set (true);
    click (page->getNextButton());
    page->getDontShowToggle().setToggleState (true, juce::dontSendNotification);
    // Closing without Get Started drops the ticked toggle, since nothing has stored it.
    reopen();
    EXPECT_EQ (page->mode.get(), Page::introPage);
    click (page->getNextButton());
    EXPECT_FALSE (page->getDontShowToggle().getToggleState()) << "the opening put the stored setting back";
    click (page->getGetStartedButton());
    EXPECT_FALSE (settings->DontShowZantorAutoSwitching.get());
    EXPECT_EQ (page->mode.get(), Page::editorPage);
    reopen();
    EXPECT_EQ (page->mode.get(), Page::introPage);
}

TEST_F (ZantorAutoSwitchingTest, TheWizardControlsStayAtTheirPlaces)
{
    // Larger than the fixture's 1000 by 700; the expected positions are absolute.
    page->setSize (1400, 900);
    EXPECT_EQ (page->getSkipButton().getBounds(), juce::Rectangle<int> (124, 549, 134, 40));
    EXPECT_EQ (page->getNextButton().getBounds(), juce::Rectangle<int> (632, 549, 134, 40));
    EXPECT_EQ (page->getDontShowToggle().getBounds(), juce::Rectangle<int> (360, 560, 170, 22));
    EXPECT_EQ (page->getItemButton (0).getBounds(), juce::Rectangle<int> (152, 116, 80, 75));
    // Tiles are 80 wide with 4 between them, seven to a row. Item 12 is in the second row at
    // column 5, so x = 152 + 5 * 84 = 572 and y = 116 + 84 = 200. The blank tile takes the last
    // cell of that row at 572 + 84 = 656.
    EXPECT_EQ (page->getItemButton (12).getBounds(), juce::Rectangle<int> (572, 200, 80, 75));
    EXPECT_EQ (page->getBlankButton().getBounds(), juce::Rectangle<int> (656, 200, 80, 75));
    EXPECT_FALSE (page->getBlankButton().isEnabled());
    EXPECT_EQ (page->getPriorityToggle (2).getBounds().getX(), 332);
}

//==============================================================================
// The editor

TEST_F (ZantorAutoSwitchingTest, TheSwitchAndPrioritiesOfAnItemReachTheSwitcher)
{
    bind();
    click (page->getItemButton (4));
    EXPECT_EQ (page->selectedItem.get(), 4);
    EXPECT_TRUE (page->getItemButton (4).selected.get());
    EXPECT_FALSE (page->getItemButton (0).selected.get());

    // The mark is taken before the click, so the list holds just what the click caused, filtered
    // by the address prefix.
    auto mark = rig->mark();
    click (page->getEnableSwitch());
    EXPECT_TRUE (item (4).enabled.get());
    EXPECT_EQ (rig->receivedSince (mark, 1, "/auto_switching/"), (juce::StringArray{"/auto_switching/5/enabled i:1"}));
    EXPECT_EQ (page->getOnOffLabel().getText(), "ON");
    EXPECT_TRUE (page->getEnableSwitch().getToggleState());
    // The tile mirrors the item's enabled state, separately from its selected state.
    EXPECT_TRUE (page->getItemButton (4).getToggleState());

    mark = rig->mark();
    click (page->getPriorityToggle (2));
    // The priority is sent as the toggle's own index, unlike the item number in the address, which
    // is one higher than the index.
    EXPECT_EQ (rig->receivedSince (mark, 1, "/auto_switching/"), (juce::StringArray{"/auto_switching/5/priority i:2"}));
    EXPECT_TRUE (page->getPriorityToggle (2).getToggleState());
    EXPECT_FALSE (page->getPriorityToggle (1).getToggleState());

    // The priority already on, by its toggle or its label: nothing.
    mark = rig->mark();
    click (page->getPriorityToggle (2));
    // The event names the label as its component and is handed to the page's mouseDown directly.
    // The page has to recognise the label from that, since the position lies merely within the
    // label.
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &page->getPriorityLabel (2), &page->getPriorityLabel (2), juce::Time::getCurrentTime(), {2.0f, 2.0f},
                                  juce::Time::getCurrentTime(), 1, false);
    page->mouseDown (press);
    // The Low label counts as a click on Low.
    const juce::MouseEvent lowPress (juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &page->getPriorityLabel (0), &page->getPriorityLabel (0), juce::Time::getCurrentTime(), {2.0f, 2.0f},
                                     juce::Time::getCurrentTime(), 1, false);
    page->mouseDown (lowPress);
    // The mark dates from before the two presses on the priority that was already on. A message
    // from either would stand ahead of this one, so a single entry proves that both were silent.
    EXPECT_EQ (rig->receivedSince (mark, 1, "/auto_switching/"), (juce::StringArray{"/auto_switching/5/priority i:0"}));

    // Off: the priorities and links are disabled.
    click (page->getEnableSwitch());
    EXPECT_FALSE (item (4).enabled.get());
    EXPECT_EQ (page->getOnOffLabel().getText(), "OFF");
    // Priority 0 was chosen just above, so being the current choice does not keep a toggle enabled
    // once the item is off.
    EXPECT_FALSE (page->getPriorityToggle (0).isEnabled());
    EXPECT_NEAR (page->getPriorityToggle (0).getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (page->getPriorityLabel (0).isEnabled());
    EXPECT_FALSE (page->getAddLinkButton().isEnabled());
}

TEST_F (ZantorAutoSwitchingTest, AMenuChoiceSendsTheMaskAsTwoWordsAndKeepsTheHighBits)
{
    bind();
    // Bit 2 names a source with a card. Bit 40 has no card, and the steps below check that editing
    // the links never drops it.
    reportShow (std::to_string ((1ull << 40) | (1ull << 2)));
    click (page->getItemButton (4));
    ASSERT_EQ (page->getLinkItems().size(), 1u) << "bit 40 names no source card";
    EXPECT_EQ (page->getLinkItems()[0]->getName(), "Host mic");

    // Menu answers are the source index plus one, because 0 is what a dismissed menu returns.
    popups->answerWith = 6; // source 5
    auto mark = rig->mark();
    click (page->getAddLinkButton());
    // The click only opens the menu, and its answer arrives later, so the test waits for the bit
    // instead of checking at once.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return (item (4).linksMask.get() & (1ull << 5)) != 0; }));
    const auto added = (1ull << 40) | (1ull << 5) | (1ull << 2);
    EXPECT_EQ (item (4).linksMask.get(), added);
    // The 64-bit mask goes out as two 32-bit integers, low word first. Bits 2 and 5 give 4 + 32 =
    // 36 in the low word; bit 40 is bit 8 of the high word, which gives 256.
    EXPECT_EQ (rig->receivedSince (mark, 1, "/auto_switching/"),
               (juce::StringArray{"/auto_switching/5/links_mask i:" + juce::String ((int)(added & 0xffffffff)) + " i:256"}));
    ASSERT_EQ (popups->menus.size(), 1u);
    EXPECT_EQ (popups->menus[0].size(), 27u) << "every source is on";
    // Menu entries are indexed from 0 like the sources, so entry 2 is source 2, which was linked
    // when the menu opened. Entry 5 was still free at that moment.
    EXPECT_FALSE (popups->menus[0][2].enabled) << "a linked source cannot be chosen again";
    EXPECT_TRUE (popups->menus[0][5].enabled);
    EXPECT_GE (popups->menuOptions[0].getMinimumWidth(), 200);

    // Removing a card clears that bit only.
    ASSERT_EQ (page->getLinkItems().size(), 2u);
    // Cards stand in order of their bits, so the first belongs to source 2 and the second to
    // source 5.
    click (page->getLinkItems()[0]->getRemoveButton());
    ASSERT_TRUE (rig->waitFor ([&]
                               { return (item (4).linksMask.get() & (1ull << 2)) == 0; }));
    EXPECT_EQ (item (4).linksMask.get(), (1ull << 40) | (1ull << 5));

    // A dismissed menu changes nothing.
    popups->answerWith = 0;
    mark = rig->mark();
    click (page->getAddLinkButton());
    ASSERT_TRUE (rig->waitUntilDelivered()); // the menu's answer, and whatever it sent
    EXPECT_EQ (item (4).linksMask.get(), (1ull << 40) | (1ull << 5));
    EXPECT_TRUE (rig->receivedSince (mark, 0, "/auto_switching/").isEmpty());
}

TEST_F (ZantorAutoSwitchingTest, TheAddButtonAllowsANinthLinkOnlyWhileASourceAndTheItemAreOn)
{
    bind();
    click (page->getItemButton (4));
    struct Case
    {
        const char* what;
        int links;
        bool sourcesOn;
        bool itemOn;
        bool enabled;
    };
    // Each row after the first breaks one condition: too many links, no source on, or the item
    // off. Eight links still leave room for a ninth, and nine do not.
    for (const auto& c : {Case{"8 links", 8, true, true, true}, Case{"9 links", 9, true, true, false}, Case{"no source on", 1, false, true, false},
                          Case{"the item off", 1, true, false, false}})
    {
        for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
            rig->model().audioSources[(size_t)k].enabled.set (c.sourcesOn);
        item (4).enabled.set (c.itemOn);
        // Sets the lowest bits of the mask: 8 links give (1 << 8) - 1 = 255, which is sources 0 to
        // 7. The values go straight into the model, and the page must follow without a report.
        item (4).linksMask.set ((1ull << c.links) - 1);
        EXPECT_EQ (page->getAddLinkButton().isEnabled(), c.enabled) << c.what;
        EXPECT_NEAR (page->getAddLinkButton().getAlpha(), c.enabled ? 1.0f : 0.5f, 0.01f) << c.what;
        EXPECT_EQ ((int)page->getLinkItems().size(), c.links) << c.what;
        for (const auto& link : page->getLinkItems())
        {
            // A card has two separate states: it is enabled with the item, and active with its own
            // source.
            EXPECT_EQ (link->isEnabled(), c.itemOn) << c.what;
            EXPECT_EQ (link->active.get(), c.sourcesOn) << c.what;
        }
    }
    // Five or more links: the bar above the strip pushes the add button down.
    item (4).linksMask.set (0xf);
    // Each card takes 146 including a gap of 4, and the last gap is dropped: 4 * 146 - 4 = 580.
    // The add button follows 10 pixels later, at x = 152 + 580 + 10 = 742.
    EXPECT_EQ (page->getLinksViewport().getWidth(), 146 * 4 - 4);
    EXPECT_EQ (page->getAddLinkButton().getBounds(), juce::Rectangle<int> (152 + 146 * 4 - 4 + 10, 502, 38, 45));
    item (4).linksMask.set (0x1f);
    // The viewport stays at four cards wide while the strip inside grows to 5 * 146 - 4 = 726, so
    // the strip now scrolls. The button moves from y 502 to 506.
    EXPECT_EQ (page->getLinksViewport().getWidth(), 580);
    EXPECT_EQ (page->getAddLinkButton().getY(), 506);
    EXPECT_EQ (page->getLinksStrip().getWidth(), 146 * 5 - 4);
}

TEST_F (ZantorAutoSwitchingTest, TitlesReadTheSwitchersNamesOrSceneAndInput)
{
    bind();
    struct Case
    {
        int item;
        juce::String title;
    };
    // The switcher's show names scenes A and B and inputs 1 and 2; the others are unnamed.
    for (const auto& c : {Case{0, "SCENE A"}, Case{6, "Scene G"}, Case{7, "HDMI 1"}, Case{12, "Input 6"}})
    {
        click (page->getItemButton (c.item));
        EXPECT_EQ (page->getTitleButton().getButtonText(), c.title);
    }
    // Item 12 is still selected from the last round of the loop, and it stands for input index 5.
    rig->model().videoInputs[5].name.set ("Wide shot");
    EXPECT_EQ (page->getTitleButton().getButtonText(), "Wide shot") << "a rename while selected";
    click (page->getItemButton (1));
    rig->model().scenes[1].name.set ("Interview");
    EXPECT_EQ (page->getTitleButton().getButtonText(), "Interview");
    // Named before the link exists, so the new card has to read the current name. The second
    // rename below then tests that an existing card follows.
    rig->model().audioSources[3].name.set ("Guest mic");
    item (1).linksMask.set (1ull << 3);
    ASSERT_EQ (page->getLinkItems().size(), 1u);
    EXPECT_EQ (page->getLinkItems()[0]->getName(), "Guest mic");
    rig->model().audioSources[3].name.set ("Guest two");
    EXPECT_EQ (page->getLinkItems()[0]->getName(), "Guest two") << "a renamed source renames its card";

    // The empty key keeps what was shown.
    deviceKey.set (emptySessionKey);
    EXPECT_EQ (page->getTitleButton().getButtonText(), "Interview");
}
