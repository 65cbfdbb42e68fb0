// The monitor, brightness and network pages in the configuration panel on an emulated
// console: what each control writes and how, that the looks follow the console's echo, and
// that values out of range or off the choices are shown safely and never written back.

#include "ConfigPanelRig.h"

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/console/config/BrightnessConfig.h"
#include "ui/console/config/MonitorConfig.h"
#include "ui/console/config/NetworkInfo.h"

namespace config_pages_tests
{
using namespace console_config_tests;
using testing_support::deliverPostedMessages;

using B = ConfigButtonType;

/** Returns whether a component takes mouse clicks itself. */
bool takesClicks (const juce::Component& c)
{
    // JUCE fills in both flags, and only the first is returned: a component that lets its children
    // take clicks but ignores its own counts as not taking them.
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

// Adds two things to the panel fixture: pages looked up by their own type, and a record of what is
// announced to screen readers. Each test gets a fresh rig, so the record starts empty.
struct ConfigPagesRig : ConfigPanelRig
{
    // Announcements in the order they came, from listen() on. Declared before the sink, whose
    // callback appends here, so it also outlives the sink.
    std::vector<juce::String> heard;
    std::unique_ptr<AccessibilityAnnouncer::ScopedSink> sink;

    // Selects the page before looking it up, because a fixed page does not exist until it is first
    // shown. The panel has to be built beforehand; the cast yields null if the page is missing or
    // of another type.
    template <typename Page>
    Page& pageOf (B type)
    {
        configButton.set ((int)type);
        auto* page = dynamic_cast<Page*> (panel->getPage (type));
        EXPECT_NE (page, nullptr);
        EXPECT_TRUE (page->isVisible());
        return *page;
    }

    // Called once a test has its starting state, so that announcements made while the panel starts
    // up are not recorded.
    void listen()
    {
        sink = std::make_unique<AccessibilityAnnouncer::ScopedSink> ([this] (const juce::String& text, auto)
                                                                     { heard.push_back (text); });
    }

    void TearDown() override
    {
        // Goes first, so that the callback into this rig is gone before the base fixture takes its
        // own objects down.
        sink.reset();
        ConfigPanelRig::TearDown();
    }
};

// ---- monitor -----------------------------------------------------------------------------------

TEST_F (ConfigPagesRig, MonitorButtonsWriteTheOppositeAndFollowTheEcho)
{
    // One of the three switches starts on, so the clicks below cover both directions, off to on
    // and on to off.
    startPanel (halvexId, [] (juce::ValueTree& state)
                { state.getChildWithName ("OUTPUT").setProperty ("outputBTAutoMute", true, nullptr); });
    auto& page = pageOf<MonitorConfig> (B::monitor);
    // Drops whatever the console received during start-up, so that writes() reports only what the
    // clicks cause.
    forgetReceivedChanges();
    listen();
    EXPECT_FALSE (page.getButton (0).isSelected());
    EXPECT_TRUE (page.getButton (1).isSelected());

    const char* ids[] = {"outputMonAutoMute", "outputBTAutoMute", "outputMonFixed"};
    const bool before[] = {false, true, false};
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE (row);
        // triggerClick() only posts the click; without delivering the messages there would be
        // nothing to read yet.
        page.getButton (row).triggerClick();
        deliverPostedMessages();
        // Exactly one entry per row: writes() returns what came since it was last called, so
        // earlier rows do not show up again.
        EXPECT_EQ (writes(), std::vector<juce::String>{juce::String ("OUTPUT[0].") + ids[row] + "=" + (before[row] ? "0" : "1")});
        EXPECT_EQ (page.getButton (row).isSelected(), !before[row]);
    }
    EXPECT_EQ (heard, (std::vector<juce::String>{"button on", "button off", "button on"}));

    EXPECT_EQ (page.getButton (0).getDescription(),
               "Auto-mute Output. When enabled, monitor output will be muted when a microphone channel\nfader is lifted to prevent feedback.");
    // The button's description carries the explanation, and the caption stays out of the
    // accessibility tree, so a screen reader gets the text from the button.
    EXPECT_FALSE (page.getCaption (0).isAccessible());
}

TEST_F (ConfigPagesRig, MonitorLayoutAndAHiddenPageChangesSilently)
{
    startPanel();
    auto& page = pageOf<MonitorConfig> (B::monitor);
    // The page is 751 wide, so a button of 63 is centred at (751 - 63) / 2 = 344. Caption and
    // explanation stack below it at 20 + 62 = 82 and 82 + 40 = 122.
    EXPECT_EQ (page.getButton (0).getBounds(), juce::Rectangle<int> (344, 20, 63, 62));
    EXPECT_EQ (page.getCaption (0).getBounds(), juce::Rectangle<int> (0, 82, 751, 40));
    EXPECT_EQ (page.getExplanationArea (0), juce::Rectangle<int> (50, 122, 651, 60));
    EXPECT_EQ (page.getButton (1).getY(), 202);
    // Rows are 182 apart, so the third button starts at 384 and its explanation at 384 + 62 + 40 =
    // 486. Its margins are 75 on each side instead of 50, which leaves 601.
    EXPECT_EQ (page.getExplanationArea (2), juce::Rectangle<int> (75, 486, 601, 60));

    // The margins alone take 100 and 150 pixels, more than the 90 available, so the widths have to
    // stop at 0 and not go negative.
    page.setSize (90, 600);
    EXPECT_EQ (page.getExplanationArea (0).getWidth(), 0);
    EXPECT_EQ (page.getExplanationArea (2).getWidth(), 0);

    // Another entry hides the monitor page. Its buttons must still follow the console, but a
    // change nobody can see is not announced.
    configButton.set (7);
    listen();
    consoleSetsAndArrives ("OUTPUT", -1, "outputMonFixed", true);
    EXPECT_TRUE (page.getButton (2).isSelected());
    EXPECT_TRUE (heard.empty());
}

// ---- brightness ---------------------------------------------------------------------------------

TEST_F (ConfigPagesRig, TheDisplaySliderWritesRoundedLevelsAtOnceWithinEightTo255)
{
    startPanel();
    auto& page = pageOf<BrightnessConfig> (B::brightness);
    auto& slider = page.getDisplayRow().getSlider();
    forgetReceivedChanges();

    // Positions from the left end: 8, 10.55, 13.1, ... the last below 255 is 252.8, then the end.
    struct Case
    {
        double position;
        int written;
    };
    // The steps are 2.55 apart starting at 8. Position 10.5 snaps to 10.55 and is written as 11;
    // 252.8 is step 96 and is written as 253; 0 and 400 are pulled to the ends, 8 and 255.
    const Case cases[] = {{0.0, 8}, {10.5, 11}, {13.1, 13}, {252.8, 253}, {400.0, 255}, {8.0, 8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        // The synchronous notification runs the listener within this call, so the record can be
        // checked on the next line without running the message loop.
        slider.setValue (c.position, juce::sendNotificationSync);
        EXPECT_EQ ((int)records->gui.screenBrightness.get(), c.written) << "written at once";
        const auto got = writes();
        // May be empty, since a position that leaves the level as it was need not send anything.
        // The record above is checked in every case.
        if (!got.empty())
        {
            EXPECT_EQ (got.back(), "GUI[0].screenBrightness=" + juce::String (c.written));
        }
    }

    // Dragging through the peer to the far left writes 8, never 0.
    slider.setValue (100.0, juce::sendNotificationSync);
    // Starting from the middle of the range makes sure the drag has a change to send.
    forgetReceivedChanges();
    const auto left = window.getLocalPoint (&slider, juce::Point<int> (slider.getWidth() / 2, slider.getHeight() / 2));
    window.sendMouse (left, false);
    window.sendMouse (left, true);
    // The drag ends 600 pixels left of the slider's centre. That is more than half the page's
    // width of 751, so it finishes beyond the slider's left end, where an unclamped position would
    // fall below 8.
    for (int dx = 0; dx <= 600; dx += 60)
        window.sendMouse (left - juce::Point<int> (dx, 0), true);
    window.sendMouse (left - juce::Point<int> (600, 0), false);
    const auto dragged = writes();
    // Asserted because back() on an empty list is undefined. Only the last write matters, as the
    // drag may send levels on its way.
    ASSERT_FALSE (dragged.empty());
    EXPECT_EQ (dragged.back(), "GUI[0].screenBrightness=8");
}

TEST_F (ConfigPagesRig, ConsoleLevelsAreShownOnTheNearestStepAndNeverWrittenBack)
{
    startPanel();
    auto& page = pageOf<BrightnessConfig> (B::brightness);
    auto& display = page.getDisplayRow().getSlider();
    auto& buttons = page.getButtonsRow().getSlider();
    forgetReceivedChanges();

    struct Case
    {
        int console;
        double shown;
    };
    // 100 lies 36.08 steps above 8, so it is shown on step 36: 8 + 36 x 2.55 = 99.8. Levels of 300
    // and -5 are shown at the nearest end.
    const Case cases[] = {{100, 99.8}, {300, 255.0}, {-5, 8.0}, {255, 255.0}, {8, 8.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.console);
        consoleSetsAndArrives ("GUI", -1, "screenBrightness", c.console);
        EXPECT_NEAR (display.getValue(), c.shown, 1e-5);
    }
    // The upper thumb is placed first. The lower level of 300 would then go to the far end, but it
    // stops at the upper thumb's 99.8.
    consoleSetsAndArrives ("GUI", -1, "activeButtonsBrightness", 100);
    consoleSetsAndArrives ("GUI", -1, "inactiveButtonsBrightness", 300);
    EXPECT_NEAR (buttons.getMaxValue(), 99.8, 1e-5);
    EXPECT_NEAR (buttons.getMinValue(), 99.8, 1e-5) << "the lower thumb is held below the upper";
    // Covers every level set above. If showing a value also wrote it, the console's 300 would be
    // replaced by 255.
    EXPECT_EQ (writes(), std::vector<juce::String>{});
}

TEST_F (ConfigPagesRig, MovingOneButtonsThumbWritesBothLevels)
{
    startPanel (halvexId, [] (juce::ValueTree& state)
                {
        // A ValueTree is a handle to shared data, so setting properties on this local changes the
        // state itself.
        auto gui = state.getChildWithName ("GUI");
        gui.setProperty ("inactiveButtonsBrightness", 64, nullptr);
        gui.setProperty ("activeButtonsBrightness", 200, nullptr); });
    auto& slider = pageOf<BrightnessConfig> (B::brightness).getButtonsRow().getSlider();
    forgetReceivedChanges();
    // 64 is shown on step 22 as 64.1, and 200 on step 75 as 199.25. Rounding the first gives 64
    // again, so writing the untouched thumb back leaves the console's level as it is.
    EXPECT_NEAR (slider.getMinValue(), 64.1, 1e-5);
    EXPECT_NEAR (slider.getMaxValue(), 199.25, 0.01);

    // 240 snaps to step 91, 240.05, and rounds back to 240.
    slider.setMaxValue (240.0, juce::sendNotificationSync);
    EXPECT_EQ ((int)records->gui.inactiveButtonsBrightness.get(), 64);
    EXPECT_EQ ((int)records->gui.activeButtonsBrightness.get(), 240);
    // Both are set; the unchanged lower level reaches the console as no change at all.
    EXPECT_EQ (writes(), (std::vector<juce::String>{"GUI[0].activeButtonsBrightness=240"}));
    // 20 snaps to step 5, 20.75, and is written as 21. The upper thumb still rounds to 240, so it
    // causes no second change.
    slider.setMinValue (20.0, juce::sendNotificationSync);
    EXPECT_EQ (writes(), (std::vector<juce::String>{"GUI[0].inactiveButtonsBrightness=21"}));
}

TEST_F (ConfigPagesRig, AutoBrightnessDisablesTheDisplaySliderAndTheSwitchFollowsTheEcho)
{
    startPanel (halvexId, [] (juce::ValueTree& state)
                { state.getChildWithName ("GUI").setProperty ("autoBrightness", true, nullptr); });
    auto& page = pageOf<BrightnessConfig> (B::brightness);
    forgetReceivedChanges();
    listen();
    auto& display = page.getDisplayRow().getSlider();
    EXPECT_TRUE (page.getSwitch().getToggleState());
    // Dimmed and deaf to the mouse while the console sets the brightness itself. The slider for
    // the button lights is not affected.
    EXPECT_FLOAT_EQ (display.getAlpha(), 0.4f);
    EXPECT_FALSE (takesClicks (display));
    EXPECT_TRUE (takesClicks (page.getButtonsRow().getSlider()));

    // Clicking through the window and not on the component also tests that the switch can be
    // reached there.
    clickThroughPeer (page.getSwitch());
    EXPECT_EQ (writes(), std::vector<juce::String>{"GUI[0].autoBrightness=0"});
    EXPECT_FALSE (page.getSwitch().getToggleState());
    EXPECT_FLOAT_EQ (display.getAlpha(), 1.0f);
    EXPECT_TRUE (takesClicks (display));
    // Off places the knob 11 pixels left of the middle: in a switch of 146 by 26 the centre is
    // (73, 13), so the knob's is (62, 13).
    const auto centre = page.getSwitch().getLocalBounds().toFloat().getCentre();
    EXPECT_EQ (page.getSwitch().getKnob().getCentre(), centre - juce::Point<float> (11.0f, 0.0f));
    // A single entry: the click and the echo that follows it must not both be announced.
    EXPECT_EQ (heard, std::vector<juce::String>{"Automatic brightness off"});
}

TEST_F (ConfigPagesRig, DimAfterButtonsWriteTheirSecondsAndShowTheConsolesChoice)
{
    // 120 seconds matches no button. The row then selects none of them, instead of picking the
    // nearest.
    startPanel (halvexId, [] (juce::ValueTree& state)
                { state.getChildWithName ("GUI").setProperty ("screenDimAfterSeconds", 120, nullptr); });
    auto& row = pageOf<BrightnessConfig> (B::brightness).getDimAfterRow();
    forgetReceivedChanges();
    for (int i = 0; i < DimAfterComponent::numChoices; ++i)
        EXPECT_FALSE (row.getButton (i).isSelected()) << "120 is none of the choices";

    struct Case
    {
        int index, seconds;
        const char* description;
        const char* unit;
    };
    // A sample of the choices that covers each unit text. Never is written as 0 seconds, and
    // choices from 60 seconds up are labelled in minutes.
    const Case cases[] = {{0, 30, "Dim after 30 seconds", "sec"}, {1, 60, "Dim after 1 minute", "min"}, {4, 1800, "Dim after 30 minutes", "min"}, {5, 0, "Dim after Never", "Never"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        auto& button = row.getButton (c.index);
        EXPECT_EQ (button.getDescription(), c.description);
        EXPECT_EQ (button.getUnitLabel().getText(), c.unit);
        clickThroughPeer (button);
        // Each click sends one write, and the selection checked next follows the value the console
        // now holds.
        EXPECT_EQ (writes(), std::vector<juce::String>{"GUI[0].screenDimAfterSeconds=" + juce::String (c.seconds)});
        EXPECT_TRUE (button.isSelected());
        EXPECT_EQ (button.getUnitLabel().findColour (juce::Label::textColourId), AppColours::get (65));
    }
    // The space left over, 751 - 146 - 48 - 342 = 215, is shared out as 43 between neighbouring
    // buttons, with no remainder lost in the integer division.
    EXPECT_EQ (row.getButton (1).getBounds().getX() - row.getButton (0).getBounds().getRight(), (751 - 146 - 48 - 342) / 5);
}

TEST_F (ConfigPagesRig, BrightnessLayoutStartsTheRowsWhereThePageSays)
{
    startPanel();
    auto& page = pageOf<BrightnessConfig> (B::brightness);
    EXPECT_EQ (page.getSwitch().getBounds(), juce::Rectangle<int> (0, 48, 146, 26));
    EXPECT_EQ (page.getDisplayRow().getY(), 124);
    EXPECT_EQ (page.getButtonsRow().getY(), 224);
    EXPECT_EQ (page.getDimAfterRow().getY(), 333);
    EXPECT_EQ (page.getDisplayRow().getSlider().getX(), 186);
    // The slider starts at 186, so a row of 200 leaves only 14 pixels to its right. The width must
    // end at 0 and not below.
    page.getDisplayRow().setSize (200, 71);
    EXPECT_EQ (page.getDisplayRow().getSlider().getWidth(), 0);
}

// ---- network ------------------------------------------------------------------------------------

TEST_F (ConfigPagesRig, NetworkTextsAreShownVerbatimAndDescribeTheirRows)
{
    // The values are deliberately awkward: empty, with markup and an entity, and with leading
    // spaces. None may be parsed, trimmed or replaced by a placeholder.
    startPanel (halvexId, [] (juce::ValueTree& state)
                {
        auto network = state.getChildWithName ("NETWORK");
        network.setProperty ("ipAddress", "", nullptr);
        network.setProperty ("subnetMask", "255.255.255.0 <b>&amp;", nullptr);
        network.setProperty ("gateway", "  10.0.0.1", nullptr);
        network.setProperty ("wifiDHCP", true, nullptr); });
    auto& page = pageOf<NetworkInfo> (B::network);
    forgetReceivedChanges();
    EXPECT_EQ (page.getValueLabel (0).getText(), "");
    // The name label carries the value as its description, so an empty value gives an empty
    // description too.
    EXPECT_EQ (page.getNameLabel (0).getDescription(), "");
    EXPECT_EQ (page.getValueLabel (1).getText(), "255.255.255.0 <b>&amp;");
    EXPECT_EQ (page.getValueLabel (2).getText(), "  10.0.0.1");
    EXPECT_EQ (page.getNameLabel (2).getDescription(), "  10.0.0.1");
    EXPECT_EQ (page.getValueLabel (5).getText(), "ON");

    // Changes that arrive while the page is open must reach both kinds of row, the ON/OFF one and
    // the plain text.
    consoleSetsAndArrives ("NETWORK", -1, "wifiDHCP", false);
    consoleSetsAndArrives ("NETWORK", -1, "secondaryDns", "8.8.4.4");
    EXPECT_EQ (page.getValueLabel (5).getText(), "OFF");
    EXPECT_EQ (page.getValueLabel (4).getText(), "8.8.4.4");
    EXPECT_EQ (page.getNameLabel (4).getText(), "Secondary DNS");
    // The value label is kept out of the accessibility tree, as the name label already describes
    // its row with the value.
    EXPECT_FALSE (page.getValueLabel (4).isAccessible());
    EXPECT_EQ (writes(), std::vector<juce::String>{});

    page.setSize (500, 400);
    // Two columns of 234 with 45 between them need 513 pixels, so on a page of 500 they stay
    // centred and overhang by 6 on the left and 7 on the right. Rows start 32 apart, from 53 to
    // 213 for the sixth.
    EXPECT_EQ (page.getNameLabel (0).getBounds(), juce::Rectangle<int> (-6, 53, 234, 32));
    EXPECT_EQ (page.getValueLabel (5).getBounds(), juce::Rectangle<int> (273, 213, 234, 33));
    EXPECT_EQ (page.getFooter().getBounds(), juce::Rectangle<int> (28, 276, 445, 31));
}

// ---- nothing is written without a gesture -------------------------------------------------------

TEST_F (ConfigPagesRig, ShowingEveryPageAndAFullStateAgainWriteNothing)
{
    // Only the console is started here. The panel is built inside the watched block below, so that
    // a write made during its construction would be caught too.
    startConsole (halvexId, [] (juce::ValueTree& state)
                  {
        addMasterChannelNode (state);
        auto gui = state.getChildWithName ("GUI");
        // Each level would change if a control wrote back what it shows: 300 and -5 are out of
        // range, with the lower level also above the upper one, and 120 is none of the dimming
        // choices.
        gui.setProperty ("screenBrightness", 100, nullptr);
        gui.setProperty ("inactiveButtonsBrightness", 300, nullptr);
        gui.setProperty ("activeButtonsBrightness", -5, nullptr);
        gui.setProperty ("screenDimAfterSeconds", 120, nullptr);
        gui.setProperty ("autoBrightness", true, nullptr); });
    selectedDevice.set (consoleKey);
    expectNoWrites ([&]
                    {
        buildPanel();
        // Visits one page after another, since a fixed page is built when first shown and could
        // write at that moment.
        for (const int b : {0, 1, 7, 16, 12, 9})
            configButton.set (b); });
}
// ---- building ------------------------------------------------------------------------------------

TEST_F (ConfigPagesRig, AFixedPageIsBuiltTheFirstTimeItShowsInTheShownPanelAndThenKept)
{
    startConsole (halvexId, [] (juce::ValueTree& state)
                  { addMasterChannelNode (state); });
    // makePanel() leaves the panel hidden, which the first half of this test depends on.
    selectedDevice.set (consoleKey);
    makePanel();

    // Hidden, the panel holds no fixed page, whichever entry is chosen.
    for (const auto b : {B::brightness, B::monitor, B::routing})
    {
        // Choosing an entry only records the choice while the panel is hidden; no page may be
        // built for it.
        configButton.set ((int)b);
        for (const auto type : {B::monitor, B::routing, B::listen, B::multitrack, B::processing, B::brightness, B::metering,
                                B::haptics, B::recButton, B::midi, B::information})
            EXPECT_EQ (panel->getPage (type), nullptr) << (int)type;
    }

    configButton.set ((int)B::brightness);
    // Showing the panel builds the page of the entry already chosen, without a new selection.
    panel->panelShown.set (true);
    auto* brightness = panel->getPage (B::brightness);
    // Asserted because the pointer is used from here on.
    ASSERT_NE (brightness, nullptr);
    EXPECT_TRUE (brightness->isVisible());
    EXPECT_FALSE (brightness->getBounds().isEmpty());
    // Under the master processors window and the confirmation, which cover every page.
    EXPECT_LT (panel->getIndexOfChildComponent (brightness), panel->getIndexOfChildComponent (&panel->getMasterProcPopup()));
    // A higher child index is further to the front in JUCE. A page added late would land on top by
    // default, so it has to be inserted below these two.
    EXPECT_LT (panel->getIndexOfChildComponent (brightness), panel->getIndexOfChildComponent (&panel->getApplyDialog()));
    EXPECT_EQ (panel->getPage (B::monitor), nullptr);

    // Selecting the monitor page builds it now and only hides the brightness page. The earlier
    // pointer stays valid, and the checks below rely on that.
    auto& monitor = pageOf<MonitorConfig> (B::monitor);
    EXPECT_FALSE (brightness->isVisible());
    EXPECT_EQ (monitor.getBounds(), brightness->getBounds());

    configButton.set ((int)B::brightness);
    // The same address as before shows that the page was kept and not built a second time.
    EXPECT_EQ (panel->getPage (B::brightness), brightness);
    EXPECT_TRUE (brightness->isVisible());
    EXPECT_FALSE (monitor.isVisible());
}

} // namespace config_pages_tests
