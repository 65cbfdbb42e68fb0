/*
 * Drives the mixer's mix selectors and its icon button with mouse events and triggered clicks,
 * then reads back properties, bounds and rendered pixels. The shared fixture gives a selector a
 * mix property, lets a probe stand in for popup menus and answer them with a preset id, and logs
 * changes of the property in mixChanges. An answer arrives through the message loop after the
 * press has returned, so a test has to pump messages before it checks the effect. The tests
 * outside the fixture build their component on the spot.
 */
#include "ui/switcher/panels/mixer/MixerSelectors.h"

#include "../../ZantorPopupsProbe.h"
#include "MessageLoop.h"
#include "MixerPressRig.h"
#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <vector>

using mixer_testing::pressFor;
using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::deliverPostedMessages;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace mixer_selectors_tests
{
/** A left-button event at the centre of `c`. */
juce::MouseEvent pressAt (juce::Component& c)
{
    // The centre is taken in c's own coordinates, so c must have its size before this is called.
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // c is both the event component and the originator, and the press point and time equal the
    // current ones: one click with no drag.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, centre, now, 1, false);
}

// Members die in reverse order: watch disconnects before mixChanges and mix go, so no change can
// be written into a dead vector, and the selector goes before the property it was given.
struct MixerMixSelectorTest : ::testing::Test
{
    juce::Component host;
    switcher_testing::ZantorPopupsProbe popups{host};
    Property_Base<ZantorInfo::MixType> mix{ZantorInfo::mixStream};
    MixerMixSelector selector{mix};
    std::vector<int> mixChanges;
    // Connected after mix got its first value, so the log starts empty and holds later changes
    // only.
    sigslot::scoped_connection watch = mix.changed.connect ([this] (ZantorInfo::MixType m)
                                                            { mixChanges.push_back ((int)m); });

    // The width comes back in the menu test, where the menu's minimum width has to be 253 as well.
    MixerMixSelectorTest() { selector.setSize (253, 35); }

    /** Opens the menu, answered with `answer`, and lets the answer arrive. */
    void choose (int answer)
    {
        // Set before the press, because the menu is answered with whatever stands here when it
        // opens.
        popups.answerWith = answer;
        selector.mouseDown (pressAt (selector));
        // Checked before any message is pumped: the press itself must not deliver the answer, or
        // open would already be false again.
        EXPECT_TRUE (selector.open.get()) << "open while the menu shows";
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return !selector.open.get(); },
                                          2000));
    }
};
} // namespace mixer_selectors_tests

using namespace mixer_selectors_tests;

TEST (MixerMixNames, EachMixHasItsTextAndIconAndOtherMixesNone)
{
    // The number is the mix's value in the model. The menu's ids are one higher, because a menu
    // returns 0 when it is dismissed.
    const std::vector<std::pair<int, const char*>> cases{
        {0, "LIVE MIX"},
        {1, "HEADPHONE 1"},
        {2, "HEADPHONE 2"},
        {3, "MONITOR"},
        {4, "RECORDING"},
        {5, "BLUETOOTH"},
        {6, "USB 1"},
        {7, "USB 1 CHAT"},
        {8, "USB 2"},
        {9, "USB 4"},
        {10, "USB 5"},
    };
    for (const auto& [m, text] : cases)
    {
        EXPECT_EQ (mixTypeText (m), text) << m;
        EXPECT_NE (makeMixTypeIcon (m), nullptr) << m;
    }
    // -1 and 11 lie directly outside the valid range 0 to 10. Such a number must give empty text
    // and a null icon rather than run past a table.
    for (int m : {-1, 11, 12, 99})
    {
        EXPECT_EQ (mixTypeText (m), "") << m;
        EXPECT_EQ (makeMixTypeIcon (m), nullptr) << m;
    }
}

TEST (MixerMixNames, RecolouredIconsAreWhiteOnTheDarkSelector)
{
    // The live-mix and Bluetooth artwork is drawn in black and must come out white.
    for (int m : {0, 5})
    {
        auto icon = makeMixTypeIcon (m);
        ASSERT_NE (icon, nullptr);
        juce::Image image (juce::Image::ARGB, 42, 42, true);
        {
            // The inner scope ends the Graphics before pixels are read, so that drawing is
            // complete by then.
            juce::Graphics g (image);
            icon->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }
        // Only fully opaque pixels count. Half-covered edge pixels could have an in-between
        // brightness that says nothing about the artwork's colour.
        bool anyBlack = false, anyWhite = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (p.getAlpha() == 255 && p.getBrightness() < 0.2f)
                    anyBlack = true;
                if (p.getAlpha() == 255 && p.getBrightness() > 0.95f)
                    anyWhite = true;
            }
        EXPECT_TRUE (anyWhite) << m;
        EXPECT_FALSE (anyBlack) << m;
    }
}

TEST_F (MixerMixSelectorTest, TheMenuOffersTheElevenMixesAndAChoiceSetsTheMix)
{
    EXPECT_EQ (selector.getMixName(), "LIVE MIX");
    // Id 6 stands for mix 5, BLUETOOTH, as ids are the mix value plus one.
    choose (6);

    ASSERT_EQ (popups.menus.size(), 1u);
    const auto& items = popups.menus[0];
    ASSERT_EQ (items.size(), 11u);
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ (items[(size_t)i].id, i + 1);
        EXPECT_EQ (items[(size_t)i].text, mixTypeText (i));
        EXPECT_TRUE (items[(size_t)i].enabled);
        // No row is ticked, not even LIVE MIX, which is the current mix when this menu opens.
        EXPECT_FALSE (items[(size_t)i].ticked);
        EXPECT_TRUE (items[(size_t)i].hasImage);
    }
    EXPECT_EQ (popups.menuOptions[0].getTargetComponent(), &selector);
    EXPECT_EQ (popups.menuOptions[0].getMinimumWidth(), 253);

    // Exactly one entry: the choice sets the property once, to 6 - 1 = 5.
    EXPECT_EQ (mixChanges, (std::vector<int>{5}));
    EXPECT_EQ (selector.getMixName(), "BLUETOOTH");
    EXPECT_NE (selector.getMixIcon(), nullptr);
    EXPECT_FALSE (selector.open.get());
}

TEST_F (MixerMixSelectorTest, TheSameMixOrADismissedMenuOnlyCloses)
{
    mix.set (ZantorInfo::mixMonitor);
    // The set above logged a change of its own, which would hide whether the menu causes one.
    mixChanges.clear();

    choose (4); // MONITOR again
    EXPECT_TRUE (mixChanges.empty());
    // 0 is the answer of a dismissed menu. Taken as an ordinary id it would become mix -1.
    choose (0);
    EXPECT_TRUE (mixChanges.empty());
    EXPECT_EQ (mix.get(), ZantorInfo::mixMonitor);
    // Both presses did open a menu, so the empty log is not due to a press that went unnoticed.
    EXPECT_EQ (popups.menus.size(), 2u);
}

TEST_F (MixerMixSelectorTest, AMixFromElsewhereShowsAndAnUnknownOneShowsNothing)
{
    mix.set (ZantorInfo::mixUsb1Chat);
    EXPECT_EQ (selector.getMixName(), "USB 1 CHAT");
    // 11 is the first value past the known mixes, so name and icon must both be empty while the
    // selector still paints its background.
    mix.set (ZantorInfo::MixType (11));
    EXPECT_EQ (selector.getMixName(), "");
    EXPECT_EQ (selector.getMixIcon(), nullptr);
    const auto image = renderComponent (selector); // paints without an icon
    EXPECT_TRUE (coloursClose (pixelAt (image, 120, 3), juce::Colour (0xFF171717))) << argbText (pixelAt (image, 120, 3));
}

TEST_F (MixerMixSelectorTest, TheSelectorGoneBeforeTheAnswerIsLeftAlone)
{
    popups.answerWith = 3;
    {
        // Both locals die at the closing brace with the answer still queued; the selector,
        // declared last, goes before its property.
        Property_Base<ZantorInfo::MixType> local{ZantorInfo::mixStream};
        MixerMixSelector shortLived (local);
        shortLived.setSize (253, 35);
        shortLived.mouseDown (pressAt (shortLived));
    }
    // The answer arrives after the selector died: no crash, nothing set.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    // mixChanges watches the fixture's own mix, so this shows that the late answer did not land
    // there.
    EXPECT_TRUE (mixChanges.empty());
}

TEST (MixerOutputMixSelector, MixMinusWidensTheRowAndEachButtonSetsItsSelection)
{
    MixerOutputMixSelector selector;
    selector.setTopLeftPosition (290, 12);
    // The width is 3 + 2 * 104 + 3 = 214. The third button adds another 104, which makes 318, and
    // the position stays put.
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (290, 12, 214, 35));
    EXPECT_FALSE (selector.mixMinusButton.isVisible());
    EXPECT_EQ (selector.liveMixButton.getBounds(), juce::Rectangle<int> (3, 3, 104, 29));
    EXPECT_EQ (selector.customButton.getBounds(), juce::Rectangle<int> (107, 3, 104, 29));

    selector.mixMinusAvailable.set (true);
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (290, 12, 318, 35));
    EXPECT_TRUE (selector.mixMinusButton.isVisible());
    EXPECT_EQ (selector.mixMinusButton.getBounds(), juce::Rectangle<int> (211, 3, 104, 29));

    for (auto* b : {&selector.liveMixButton, &selector.customButton, &selector.mixMinusButton})
    {
        EXPECT_EQ ((double)b->getProperties()[zantorFontSizeKey], 16.0);
        // Both button colours are fully transparent, so neither state covers the highlight shown
        // behind the text.
        EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId), juce::Colour (0x00000000));
        EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x00000000));
    }
    EXPECT_EQ (selector.liveMixButton.getButtonText(), "LIVE MIX");
    EXPECT_EQ (selector.customButton.getButtonText(), "CUSTOM");
    EXPECT_EQ (selector.mixMinusButton.getButtonText(), "MIX MINUS");

    // Values do not follow the screen order: the middle button, CUSTOM, is 2 and the right one,
    // MIX MINUS, is 1.
    const std::vector<std::pair<juce::TextButton*, int>> clicks{{&selector.customButton, 2}, {&selector.mixMinusButton, 1}, {&selector.liveMixButton, 0}};
    for (const auto& [button, expected] : clicks)
    {
        // triggerClick only posts the click, so the selection is not up to date until the messages
        // have been delivered.
        button->triggerClick();
        deliverPostedMessages();
        EXPECT_EQ ((int)selector.selection.get(), expected) << button->getButtonText();
    }

    selector.mixMinusAvailable.set (false);
    EXPECT_EQ (selector.getWidth(), 214);
    EXPECT_FALSE (selector.mixMinusButton.isVisible());
}

TEST (MixerOutputMixSelector, TheHighlightFollowsTheButtonNotTheValueOrder)
{
    MixerOutputMixSelector selector;
    selector.mixMinusAvailable.set (true);
    // The sample points 6, 110 and 214 lie 3 pixels inside the buttons, which start at x = 3, 107
    // and 211.
    const juce::Colour highlight (0xFF375266);
    // Sample each button's slot near its top-left corner, clear of the text.
    const int slotX[] = {6, 110, 214};
    struct Case
    {
        int selection;
        int highlightedSlot; // -1 none
    };
    // Selection 1 must light slot 2, sampled at x = 214, and selection 2 the middle slot. 7
    // belongs to no button and lights none.
    for (const auto& c : std::vector<Case>{{0, 0}, {1, 2}, {2, 1}, {7, -1}})
    {
        selector.selection.set (ZantorInfo::OutputMixSelection (c.selection));
        const auto image = renderComponent (selector);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ (coloursClose (pixelAt (image, slotX[slot], 6), highlight), slot == c.highlightedSlot)
                << "selection " << c.selection << ", slot " << slot << ": " << argbText (pixelAt (image, slotX[slot], 6));
    }
}

TEST (MixerIconButton, OnShowsAWhiteRingAndTheGreenIcon)
{
    MixerIconButton button (makeMasterDelayIcon());
    button.setSize (38, 38);
    EXPECT_EQ (button.getName(), "");
    ASSERT_NE (button.getIconOn(), nullptr);

    auto iconColourAt = [&] (const juce::Image& image)
    {
        // The clock's rim passes through (19, 9): the icon box is 8..30 on both axes.
        return pixelAt (image, 19, 9);
    };
    // (19, 0) is the middle of the top edge, where the ring shows. The wide tolerances leave room
    // for blended edge pixels.
    auto off = renderComponent (button);
    EXPECT_TRUE (coloursClose (pixelAt (off, 19, 0), juce::Colour (0xFF383838), 40)) << argbText (pixelAt (off, 19, 0));
    EXPECT_TRUE (coloursClose (iconColourAt (off), juce::Colours::white, 60)) << argbText (iconColourAt (off));

    // Set without notification, so only the look is under test and no click or hold handler is
    // involved.
    button.setToggleState (true, juce::dontSendNotification);
    auto on = renderComponent (button);
    EXPECT_TRUE (coloursClose (pixelAt (on, 19, 0), juce::Colours::white, 40)) << argbText (pixelAt (on, 19, 0));
    EXPECT_TRUE (coloursClose (iconColourAt (on), juce::Colour (0xFF1FEF81), 60)) << argbText (iconColourAt (on));
}

TEST (MixerIconButton, AShortPressClicksAndAHoldOnlyHoldsAndNeitherToggles)
{
    MixerIconButton button (makeMasterCompressorIcon());
    button.setSize (38, 38);
    int clicks = 0, holds = 0;
    sigslot::scoped_connection c1 = button.pressed.connect ([&]
                                                            { ++clicks; });
    sigslot::scoped_connection c2 = button.held.connect ([&]
                                                         { ++holds; });

    // With 0 ms the rig does not wait at all: the release directly follows the press and counts as
    // a click.
    pressFor (button, 0);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (holds, 0);

    // 600 ms is past the 500 ms limit. The click count has to stay at 1, so the release that ends
    // a hold adds no click.
    pressFor (button, 600);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (holds, 1);
    EXPECT_FALSE (button.getToggleState());
}
