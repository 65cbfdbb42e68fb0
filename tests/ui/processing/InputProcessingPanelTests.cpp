// The microphone pages' frame and main page on their own, over a session with no device:
// binding follows `active` changes only, the arrows and the layout, and the drawn lamps.

#include "core/Session.h"
#include "devices/KnownFirmware.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/processing/DepthSparklePunchPanel.h"
#include "ui/processing/InputProcessingPanel.h"

#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

namespace input_panel_tests
{
/** A frame page that counts its binds and writes. */
struct CountingPage : InputProcessingPanel
{
    // Hands the frame the two neighbours its arrows lead to: next is NoiseGate and previous is
    // Exciter.
    CountingPage (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<PanelID>& selector)
        : InputProcessingPanel (s, key, selector, "Counting", NoiseGate, Exciter, 0)
    {
    }
    void setProcessorEnabled (bool) override { ++writes; }
    // An unbind arrives here too, as a bind with the empty key.
    void bindDevice (BaseSessionInfo::UID k) override { binds.push_back (k); }

    std::vector<BaseSessionInfo::UID> binds;
    int writes = 0;
};

// Holds a session over an empty virtual backend. The members refer to earlier ones (hid to
// backend, session to hid and suspended), so their order here must be kept: they are built from
// the top down and destroyed from the bottom up.
struct InputPanelFixture : ::testing::Test
{
    InputPanelFixture()
    {
        // The firmware list and the supported models are shared by the whole process, so they are
        // reset to keep one test's settings out of the next.
        setKnownFirmwareList ({});
        SupportedModels::reset();
        // The members are built before this body runs. Stopping the timer keeps its callbacks out
        // of the messages a test delivers.
        hid.stopTimer();
    }

    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    Property_Base<bool> suspended{false};
    Session session{hid, suspended, {}, 1};
    Property_Base<BaseSessionInfo::UID> key{emptySessionKey};
    // Pages change this selector to move to another page. It starts on Main, so the first arrow
    // click is a real change.
    Property_Base<InputProcessingPanel::PanelID> selector{InputProcessingPanel::Main};
};
} // namespace input_panel_tests

using InputPanelFrame = input_panel_tests::InputPanelFixture;
using InputPanelMainPage = input_panel_tests::InputPanelFixture;

TEST_F (InputPanelFrame, OnlyAChangeOfActiveBindsOrUnbindsAndTheKeyIsFollowedWhileActive)
{
    input_panel_tests::CountingPage page (session, key, selector);
    const BaseSessionInfo::UID mic{7, 27}, other{8, 28};
    // The key changes while the page is inactive. It is picked up at activation, as the first bind
    // below is to mic and not to the empty key.
    key.set (mic);
    EXPECT_TRUE (page.binds.empty()) << "an inactive page is bound to nothing";
    page.active.set (true);
    // Setting the same state again must not bind again; the same holds for the second false below.
    page.active.set (true);
    ASSERT_EQ (page.binds.size(), 1u);
    EXPECT_EQ (page.binds[0], mic);
    key.set (other);
    ASSERT_EQ (page.binds.size(), 2u);
    EXPECT_EQ (page.binds[1], other);
    page.active.set (false);
    page.active.set (false);
    ASSERT_EQ (page.binds.size(), 3u);
    EXPECT_EQ (page.binds[2], emptySessionKey);
    // Once inactive, the page ignores the key again, and the count stays at mic, other and empty.
    key.set (mic);
    EXPECT_EQ (page.binds.size(), 3u);
    // Binding and unbinding read from a device at most; they must not switch its processor.
    EXPECT_EQ (page.writes, 0);
}

TEST_F (InputPanelFrame, ArrowsSetTheSelectorOnlyWhenItChangesAndThePowerClickWrites)
{
    input_panel_tests::CountingPage page (session, key, selector);
    int emitted = 0;
    sigslot::scoped_connection watch = selector.changed.connect ([&] (InputProcessingPanel::PanelID)
                                                                 { ++emitted; });
    // triggerClick() works through a posted message, so the selector is read after the messages
    // are delivered.
    page.getNavigation().nextButton.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (selector.get(), InputProcessingPanel::NoiseGate);
    // The page's next neighbour is fixed, so the second click asks for NoiseGate again and signals
    // nothing.
    page.getNavigation().nextButton.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (emitted, 1);
    page.getNavigation().previousButton.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (selector.get(), InputProcessingPanel::Exciter);

    // The switch starts off, so one click turns it on and causes a single write.
    page.getPowerSwitch().button.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (page.getPowerSwitch().on.get());
    EXPECT_EQ (page.writes, 1);
}

TEST_F (InputPanelFrame, WithoutVisibleRotariesOnlyTheSwitchAndTheStripArePlaced)
{
    input_panel_tests::CountingPage page (session, key, selector);
    auto& hidden = page.addRotary ("Hidden", 0.0f, 1.0f, "");
    // Hidden before the page gets its size, because the layout skips rotaries that are not visible
    // and leaves their bounds empty.
    hidden.setVisible (false);
    page.setBounds (0, 0, 703, 316);
    EXPECT_EQ (page.getPowerSwitch().getBounds(), juce::Rectangle<int> (263, 7, 86, 280));
    EXPECT_EQ (page.getNavigation().getBounds(), juce::Rectangle<int> (378, 28, 312, 40));
    EXPECT_TRUE (hidden.getBounds().isEmpty());
    EXPECT_EQ (page.getNavigation().previousButton.getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
    // The right arrow ends at the strip's edge: 272 + 40 = 312.
    EXPECT_EQ (page.getNavigation().nextButton.getBounds(), juce::Rectangle<int> (272, 0, 40, 40));
}

TEST_F (InputPanelMainPage, TheAdvancedLampAndThePlateFollowTheMode)
{
    DepthSparklePunchPanel page (session);
    page.setBounds (0, 0, 345, 316);
    const struct
    {
        bool advanced;
        juce::Colour lamp;
        juce::Colour plate;
    } cases[] = {{false, juce::Colour (0xff000000), juce::Colour (0xff000000)}, {true, juce::Colour (0xff24ff00), juce::Colour (0xff202020)}};
    // The same page goes from plain to advanced, so the second row also checks that the switch
    // repaints and swaps the controls.
    for (const auto& c : cases)
    {
        // Bounds were set before this, and the sample points below hold for a page of 345 by 316
        // pixels: (307, 291) is in the lamp and (22, 210) in the plate.
        page.setAdvanced (c.advanced);
        const auto image = testing_support::renderComponent (page);
        testing_support::KeepRenderOnFailure keep (image);
        EXPECT_TRUE (testing_support::coloursClose (testing_support::pixelAt (image, 307, 263 + 28), c.lamp))
            << testing_support::argbText (testing_support::pixelAt (image, 307, 263 + 28));
        EXPECT_TRUE (testing_support::coloursClose (testing_support::pixelAt (image, 22, 210), c.plate))
            << testing_support::argbText (testing_support::pixelAt (image, 22, 210));
        // The compressor toggle and the depth rotary exclude each other: one belongs to the
        // advanced mode and the other to the plain one.
        EXPECT_EQ (page.getCompressorToggle().isVisible(), c.advanced);
        EXPECT_EQ (page.getDepthRotary().isVisible(), !c.advanced);
    }
}

TEST_F (InputPanelMainPage, WithProcessingOffTheControlsAreDisabledButTheSwitchAndAdvancedAreNot)
{
    DepthSparklePunchPanel page (session);
    page.setEnabledLook (false);
    EXPECT_FALSE (page.getBassToggle().isEnabled());
    EXPECT_FALSE (page.getDepthRotary().isEnabled());
    EXPECT_NEAR (page.getBassToggle().getAlpha(), 0.5f, 0.01f);
    // The switch must stay usable, or processing could not be turned on again from this page.
    EXPECT_TRUE (page.getProcessingToggle().isEnabled());
    EXPECT_TRUE (page.getAdvancedButton().isEnabled());
    EXPECT_FALSE (page.getProcessingToggle().getToggleState());
}
