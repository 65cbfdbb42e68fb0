// The main window's own title bar: where the window buttons and the panel sit, what is
// drawn, which parts show for which state, where clicks go, and that building it leaves the
// console alone. The window is a real desktop window under the test display, built as the
// application builds its main window.

#include "../sync/SyncTestSupport.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "ui/common/AppColours.h"
#include "ui/common/ShowSelectButton.h"
#include "ui/common/TitleBarButtons.h"
#include "ui/shell/CorvaneLookAndFeelWithTitlebar.h"

#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
using UID = BaseSessionInfo::UID;
using Panel = CorvaneLookAndFeelWithTitlebar::CustomPanel;

#define EXPECT_TITLEBAR_PIXEL(image, x, y, colour)                                   \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour))                       \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) \
        << ", wanted " << argbText (colour)

const juce::Colour titlebarNoDevices (0xff212121u), titlebarWithDevices (0xff2d2d2du);
const UID titlebarHalvex{7, 1}, titlebarBrisko{8, 2}, titlebarQuelby{9, 3}, titlebarTransmitter{11, 6}, titlebarReceiver{12, 5};

/** The main window's shape: own title bar 71 pixels high over a 1200 x 649 content, not
    resizable; it counts its close and maximise requests. */
struct TitlebarTestWindow : juce::DocumentWindow
{
    explicit TitlebarTestWindow (juce::LookAndFeel& lookAndFeel)
        : juce::DocumentWindow ("Corvane", AppColours::get (2), juce::DocumentWindow::allButtons, true)
    {
        setLookAndFeel (&lookAndFeel);
        setWantsKeyboardFocus (false);
        setUsingNativeTitleBar (false);
        setTitleBarHeight (71);
        content.setSize (1200, 649);
        content.setWantsKeyboardFocus (true); // as the main component's pages do
        setContentNonOwned (&content, true);
        setResizable (false, false);
        setTopLeftPosition (40, 40);
        setVisible (true);
    }

    ~TitlebarTestWindow() override
    {
        clearContentComponent();
        setLookAndFeel (nullptr);
    }

    void closeButtonPressed() override { ++closeRequests; }
    void maximiseButtonPressed() override { ++maximiseRequests; }

    Panel& panel() { return *dynamic_cast<Panel*> (getMaximiseButton()); }

    /** Sends one mouse event to the window's peer at a point of the window. */
    void sendMouse (juce::Point<int> at, bool pressed, juce::int64 time = juce::Time::currentTimeMillis())
    {
        auto* peer = getPeer();
        ASSERT_NE (peer, nullptr);
        const auto mods = pressed ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    /** Presses and releases at a point of the window, then lets the click arrive. */
    void click (juce::Point<int> at)
    {
        sendMouse (at, false);
        sendMouse (at, true);
        sendMouse (at, false);
        testing_support::deliverPostedMessages();
    }

    juce::Component content;
    int closeRequests = 0;
    int maximiseRequests = 0;
};

/** The engine's state the title bar follows, a console mirrored over an emulated link for
    the current-show record, the look-and-feel and (made on demand) the window. */
struct TitlebarRig
{
    sync_test::MirroredConsole console;
    TdSyncTypes::CurrentShow show{console.client};
    Property_Base<juce::Colour> frameColour{AppColours::get (28)};
    sigslot::signal<> navigateBack;
    Property_Base<bool> showAppSettings{false};
    Property_Base<HalvexUIMode> halvexUIMode{HalvexUIMode::Home};
    Property_Base<UID> selectedDevice{emptySessionKey};
    Property_Base<UID> pageDevice{emptySessionKey};
    Property_Base<bool> interactionAllowed{true};
    std::unique_ptr<CorvaneLookAndFeelWithTitlebar> lookAndFeel;
    std::unique_ptr<TitlebarTestWindow> window;

    TitlebarRig()
    {
        console.connectAndSync();
        console.settle(); // the show node, made by the record on binding, reaches the console
    }

    ~TitlebarRig()
    {
        window.reset();
        lookAndFeel.reset();
    }

    TitlebarTestWindow& makeWindow()
    {
        lookAndFeel = std::make_unique<CorvaneLookAndFeelWithTitlebar> (frameColour, navigateBack, showAppSettings, halvexUIMode, show,
                                                                        selectedDevice, pageDevice, interactionAllowed);
        window = std::make_unique<TitlebarTestWindow> (*lookAndFeel);
        testing_support::deliverPostedMessages();
        return *window;
    }

    /** Makes the window the active one, so that its title bar buttons are enabled. */
    void activate()
    {
        window->toFront (true);
        window->content.grabKeyboardFocus();
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return window->isActiveWindow(); }))
            << "the test display gave the window no focus";
    }

    Panel& panel() { return window->panel(); }

    /** A point of the panel in window coordinates. */
    juce::Point<int> inWindow (juce::Point<int> panelPoint) { return window->getLocalPoint (&panel(), panelPoint); }

    /** Sets a property of the console's current show and lets the change arrive. */
    void consoleSetsShow (const juce::Identifier& property, const juce::var& value)
    {
        auto node = console.console->findNode ({"CURRENTSHOW"});
        ASSERT_TRUE (node.isValid());
        node.setProperty (property, value, nullptr);
        console.settle();
        testing_support::deliverPostedMessages();
    }
};

struct TitlebarFixture : ::testing::Test, TitlebarRig
{
};

/** Counts the mouse presses a component hears, and which component they were meant for. */
struct TitlebarPressWatcher : juce::MouseListener
{
    void mouseDown (const juce::MouseEvent& e) override { pressedComponents.push_back (e.eventComponent); }
    std::vector<juce::Component*> pressedComponents;
};

/** Counts the pixels of an area that differ between two renders. */
int titlebarDifferingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += coloursClose (pixelAt (a, x, y), pixelAt (b, x, y), 8) ? 0 : 1;
    return count;
}

/** Counts the near-white pixels of an area. */
int titlebarWhitePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += coloursClose (pixelAt (image, x, y), juce::Colours::white, 40) ? 1 : 0;
    return count;
}
} // namespace

//==============================================================================
// Places: close and minimise at the left of the bar, the panel from x = 312 to the right
// end, and the panel's parts at their places for its width.

TEST_F (TitlebarFixture, WindowButtonsAtTheLeftAndThePanelOverThePageArea)
{
    auto& window = makeWindow();
    ASSERT_EQ (window.getContentComponent()->getBounds(), juce::Rectangle<int> (1, 72, 1200, 649));
    EXPECT_EQ (window.getTitleBarArea(), juce::Rectangle<int> (1, 1, 1200, 71));

    auto* close = window.getCloseButton();
    auto* minimise = window.getMinimiseButton();
    ASSERT_NE (dynamic_cast<CloseButton*> (close), nullptr);
    ASSERT_NE (dynamic_cast<MinimiseButton*> (minimise), nullptr);
    ASSERT_NE (dynamic_cast<Panel*> (window.getMaximiseButton()), nullptr);
    EXPECT_EQ (close->getName(), "Quit Corvane");
    EXPECT_EQ (minimise->getName(), "Minimize Corvane");
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (21, 23, 26, 26));
    EXPECT_EQ (minimise->getBounds(), juce::Rectangle<int> (58, 23, 26, 26));
    EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (312, 1, 889, 71));
}

TEST (TitlebarWindowButtons, PlacedLeftToRightAndKeptWholeOnANarrowBar)
{
    const struct
    {
        juce::Rectangle<int> bar, close, minimise, panel;
    } cases[] = {
        {{1, 1, 1200, 71}, {21, 23, 26, 26}, {58, 23, 26, 26}, {312, 1, 889, 71}},
        {{0, 0, 400, 30}, {20, 2, 26, 26}, {57, 2, 26, 26}, {312, 0, 88, 30}},
        // Narrower than the buttons: each keeps its size, centred on what is left of its strip.
        {{0, 0, 30, 71}, {12, 22, 26, 26}, {17, 22, 26, 26}, {30, 0, 0, 71}},
        {{0, 0, 300, 71}, {20, 22, 26, 26}, {57, 22, 26, 26}, {300, 0, 0, 71}},
    };

    Property_Base<juce::Colour> frame{AppColours::get (28)};
    sigslot::signal<> back;
    Property_Base<bool> settings{false}, allowed{true};
    Property_Base<HalvexUIMode> mode{HalvexUIMode::Home};
    Property_Base<UID> selected{emptySessionKey}, page{emptySessionKey};
    sync_test::MirroredConsole console;
    TdSyncTypes::CurrentShow show{console.client};
    CorvaneLookAndFeelWithTitlebar lookAndFeel (frame, back, settings, mode, show, selected, page, allowed);
    juce::DocumentWindow unused ("unused", juce::Colours::black, 0, false);

    for (const auto& c : cases)
    {
        CloseButton close ("c");
        MinimiseButton minimise ("m");
        juce::TextButton panel;
        for (const bool onLeft : {false, true})
        {
            lookAndFeel.positionDocumentWindowButtons (unused, c.bar.getX(), c.bar.getY(), c.bar.getWidth(), c.bar.getHeight(), &minimise,
                                                       &panel, &close, onLeft);
            EXPECT_EQ (close.getBounds(), c.close) << c.bar.toString();
            EXPECT_EQ (minimise.getBounds(), c.minimise) << c.bar.toString();
            EXPECT_EQ (panel.getBounds(), c.panel) << c.bar.toString();
        }
    }

    // A window asking for fewer buttons gets the ones it asked for placed.
    juce::TextButton onlyPanel;
    lookAndFeel.positionDocumentWindowButtons (unused, 1, 1, 1200, 71, nullptr, &onlyPanel, nullptr, false);
    EXPECT_EQ (onlyPanel.getBounds(), juce::Rectangle<int> (312, 1, 889, 71));
}

TEST_F (TitlebarFixture, PanelPartsFollowThePanelsSize)
{
    selectedDevice.set (titlebarHalvex);
    makeWindow();
    auto& p = panel();

    const struct
    {
        int w, h;
        juce::Rectangle<int> back, settings, selector, picture;
    } cases[] = {
        {889, 71, {25, 10, 50, 50}, {845, 25, 21, 21}, {710, 25, 120, 21}, {649, 10, 51, 51}},
        {400, 71, {25, 10, 50, 50}, {356, 25, 21, 21}, {221, 25, 120, 21}, {160, 10, 51, 51}},
        {400, 70, {25, 10, 50, 50}, {356, 24, 21, 22}, {221, 25, 120, 20}, {161, 10, 50, 50}},
        // Too narrow for all: every take is limited to what is left.
        {100, 30, {25, -10, 50, 50}, {56, 4, 21, 22}, {0, 5, 41, 20}, {4, 4, 0, 22}},
        {60, 71, {5, 10, 50, 50}, {16, 25, 21, 21}, {0, 25, 1, 21}, {10, 10, 0, 51}},
    };

    for (const auto& c : cases)
    {
        p.setSize (c.w, c.h);
        const auto size = juce::String (c.w) + " x " + juce::String (c.h);
        EXPECT_EQ (p.getBackButton().getBounds(), c.back) << size;
        EXPECT_EQ (p.getSettingsButton().getBounds(), c.settings) << size;
        EXPECT_EQ (p.getShowSelectButton().getBounds(), c.selector) << size;
        EXPECT_EQ (p.getShowPictureArea(), c.picture) << size;
    }
}

//==============================================================================
// Drawing: the bar in the frame colour, the panel's gradient, logo, dot and white icons
// while devices are listed; only the frame colour while none is.

TEST_F (TitlebarFixture, WithDevicesTheBarCarriesThePanelsGradientLogoAndIcons)
{
    selectedDevice.set (titlebarHalvex);
    auto& window = makeWindow();
    const auto image = renderComponent (window);
    KeepRenderOnFailure keep (image);
    const auto origin = panel().getPosition();

    // Left of the panel the bar is the frame colour; no title text anywhere.
    EXPECT_TITLEBAR_PIXEL (image, 5, 36, titlebarWithDevices);
    EXPECT_TITLEBAR_PIXEL (image, 200, 36, titlebarWithDevices);
    EXPECT_TITLEBAR_PIXEL (image, 311, 10, titlebarWithDevices);
    EXPECT_EQ (titlebarWhitePixels (image, {90, 1, 220, 71}), 0);

    // The gradient runs from ff121212 at the top to ff292929 at the bottom.
    EXPECT_TITLEBAR_PIXEL (image, origin.x + 200, origin.y, juce::Colour (0xff121212u));
    EXPECT_TITLEBAR_PIXEL (image, origin.x + 200, origin.y + 70, juce::Colour (0xff292929u));
    EXPECT_TITLEBAR_PIXEL (image, origin.x + 600, origin.y + 35, juce::Colour (0xff121212u).interpolatedWith (juce::Colour (0xff292929u), 35.5f / 71.0f));

    // The logo, white, in (418, 18, 60, 16) of the panel and nowhere left or right of it.
    EXPECT_GT (titlebarWhitePixels (image, juce::Rectangle<int> (418, 18, 60, 16) + origin), 150);
    EXPECT_EQ (titlebarWhitePixels (image, juce::Rectangle<int> (380, 15, 36, 22) + origin), 0);
    EXPECT_EQ (titlebarWhitePixels (image, juce::Rectangle<int> (480, 15, 36, 22) + origin), 0);

    // The gold dot below the logo.
    EXPECT_TITLEBAR_PIXEL (image, origin.x + 449, origin.y + 47, juce::Colour (0xffaf9763u));

    // The back chevron and the gear are white, each within its button.
    EXPECT_GT (titlebarWhitePixels (image, panel().getBackButton().getBounds() + origin), 60);
    EXPECT_GT (titlebarWhitePixels (image, panel().getSettingsButton().getBounds() + origin), 40);
    EXPECT_EQ (titlebarWhitePixels (image, juce::Rectangle<int> (80, 5, 300, 62) + origin), 0) << "nothing between back and logo";
}

TEST_F (TitlebarFixture, WithoutDevicesOnlyTheFrameColourShows)
{
    frameColour.set (AppColours::get (32));
    selectedDevice.set (titlebarHalvex);
    halvexUIMode.set (HalvexUIMode::AudioSetup);
    auto& window = makeWindow();
    EXPECT_EQ (panel().getAlpha(), 0.0f);

    const auto image = renderComponent (window);
    KeepRenderOnFailure keep (image);
    const auto bar = window.getTitleBarArea();
    for (int y = bar.getY(); y < bar.getBottom(); y += 5)
        for (int x = 90; x < bar.getRight(); x += 7)
            EXPECT_TITLEBAR_PIXEL (image, x, y, titlebarNoDevices);
}

TEST_F (TitlebarFixture, TheBarFollowsTheFrameColourBothWays)
{
    auto& window = makeWindow();
    const auto dot = panel().getPosition() + juce::Point<int> (449, 47);

    frameColour.set (AppColours::get (32));
    EXPECT_EQ (panel().getAlpha(), 0.0f);
    auto image = renderComponent (window);
    EXPECT_TITLEBAR_PIXEL (image, dot.x, dot.y, titlebarNoDevices);
    EXPECT_TITLEBAR_PIXEL (image, 200, 36, titlebarNoDevices);

    frameColour.set (AppColours::get (28));
    EXPECT_EQ (panel().getAlpha(), 1.0f);
    image = renderComponent (window);
    KeepRenderOnFailure keep (image);
    EXPECT_TITLEBAR_PIXEL (image, dot.x, dot.y, juce::Colour (0xffaf9763u));
    EXPECT_TITLEBAR_PIXEL (image, 200, 36, titlebarWithDevices);
}

TEST (TitlebarWindowButtonLook, DarkRoundedFaceWithAWhiteMarkDimmedWhenPressedOrDisabled)
{
    const auto face = juce::Colour (0xff1d1d1du);
    const auto white = juce::Colour (0xffffffffu);
    const auto dim = [] (juce::Colour c)
    { return c.withAlpha ((juce::uint8)178); };
    const auto clear = juce::Colour (0x00000000u);
    // The mark is drawn over the face, both at the dimmed alpha.
    const auto dimMark = dim (face).overlaidWith (dim (white));

    enum class Look
    {
        normal,
        over,
        down,
        disabled
    };
    const struct
    {
        bool close;
        Look look;
        juce::Colour atFace, atCentre, belowCentre, corner;
    } cases[] = {
        {true, Look::normal, face, white, face, clear},
        {true, Look::over, face, white, face, clear},
        {true, Look::down, dim (face), dimMark, dim (face), clear},
        {true, Look::disabled, dim (face), dimMark, dim (face), clear},
        {false, Look::normal, face, face, white, clear},
        {false, Look::over, face, face, white, clear},
        {false, Look::down, dim (face), dim (face), dimMark, clear},
        {false, Look::disabled, dim (face), dim (face), dimMark, clear},
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<juce::Button> button;
        if (c.close)
            button = std::make_unique<CloseButton> ("Quit Corvane");
        else
            button = std::make_unique<MinimiseButton> ("Minimize Corvane");
        button->setSize (26, 26);
        if (c.look == Look::over)
            button->setState (juce::Button::buttonOver);
        if (c.look == Look::down)
            button->setState (juce::Button::buttonDown);
        if (c.look == Look::disabled)
            button->setEnabled (false);

        const auto image = renderComponent (*button);
        KeepRenderOnFailure keep (image, button->getName() + juce::String ((int)c.look));
        SCOPED_TRACE (button->getName() + " look " + juce::String ((int)c.look));
        EXPECT_TITLEBAR_PIXEL (image, 3, 13, c.atFace);
        EXPECT_TITLEBAR_PIXEL (image, 13, 13, c.atCentre);
        EXPECT_TITLEBAR_PIXEL (image, 13, 16, c.belowCentre);
        EXPECT_TITLEBAR_PIXEL (image, 0, 0, c.corner) << "the corners are rounded off";
    }

    // The close button's cross scales with it; the dash does not.
    CloseButton close ("c");
    close.setSize (52, 52);
    auto image = renderComponent (close);
    EXPECT_TITLEBAR_PIXEL (image, 26 + 6, 26 + 6, white);
    MinimiseButton minimise ("m");
    minimise.setSize (52, 52);
    image = renderComponent (minimise);
    EXPECT_TITLEBAR_PIXEL (image, 26, 29, white);
    EXPECT_TITLEBAR_PIXEL (image, 26 + 6, 29, face);
}

//==============================================================================
// What shows: the back button while a device is selected or has its page, the show
// selector and picture for a four- or two-channel console in the view modes 1 to 4.

TEST_F (TitlebarFixture, BackButtonShowsWhileADeviceIsSelectedOrPaged)
{
    makeWindow();
    auto& back = panel().getBackButton();
    EXPECT_FALSE (back.isVisible()) << "nothing selected when the bar is built";

    const struct
    {
        UID selected, page;
        bool visible;
    } cases[] = {
        {titlebarHalvex, titlebarHalvex, true},
        {titlebarTransmitter, emptySessionKey, true}, // a transmitter has no page of its own
        {emptySessionKey, titlebarReceiver, true},
        {emptySessionKey, emptySessionKey, false},
        {titlebarQuelby, titlebarQuelby, true},
        {emptySessionKey, emptySessionKey, false},
    };

    for (const auto& c : cases)
    {
        selectedDevice.set (c.selected);
        pageDevice.set (c.page);
        EXPECT_EQ (back.isVisible(), c.visible) << c.selected.deviceClass << " / " << c.page.deviceClass;
    }
}

TEST_F (TitlebarFixture, ShowSelectorOnlyForAFourOrTwoChannelConsoleInModesOneToFour)
{
    makeWindow();
    auto& p = panel();
    EXPECT_FALSE (p.getShowSelectButton().isVisible()) << "nothing selected when the bar is built";
    EXPECT_FALSE (p.isShowSelectorShown());

    const struct
    {
        UID selected;
        int mode;
        bool shown;
    } cases[] = {
        {titlebarHalvex, 1, true},
        {titlebarHalvex, 4, true},
        {titlebarHalvex, 0, false},
        {titlebarBrisko, 2, true},
        {titlebarBrisko, 3, true},
        {titlebarQuelby, 2, false}, // the streaming console has no show selection here
        {titlebarTransmitter, 2, false},
        {emptySessionKey, 3, false},
        {titlebarHalvex, 5, false},
        {titlebarHalvex, -1, false},
        {titlebarBrisko, 1, true},
    };

    for (const auto& c : cases)
    {
        // Either property may change last.
        for (const bool modeFirst : {true, false})
        {
            selectedDevice.set (emptySessionKey);
            halvexUIMode.set (HalvexUIMode::Home);
            if (modeFirst)
                halvexUIMode.set (static_cast<HalvexUIMode> (c.mode));
            selectedDevice.set (c.selected);
            if (!modeFirst)
                halvexUIMode.set (static_cast<HalvexUIMode> (c.mode));

            const auto label = juce::String ("class ") + juce::String (c.selected.deviceClass) + " mode " + juce::String (c.mode) + (modeFirst ? " (mode first)" : " (device first)");
            EXPECT_EQ (p.getShowSelectButton().isVisible(), c.shown) << label;
            EXPECT_EQ (p.isShowSelectorShown(), c.shown) << label;
        }
    }
}

TEST_F (TitlebarFixture, ABarBuiltLateStartsFromTheCurrentState)
{
    // The framework makes a new panel whenever the window's look-and-feel changes.
    selectedDevice.set (titlebarBrisko);
    halvexUIMode.set (HalvexUIMode::CustomizePads);
    interactionAllowed.set (false);
    consoleSetsShow ("currentShowName", "Morning Show");
    consoleSetsShow ("currentShowIcon", 5);
    makeWindow();

    auto& p = panel();
    EXPECT_TRUE (p.getBackButton().isVisible());
    EXPECT_TRUE (p.getShowSelectButton().isVisible());
    EXPECT_TRUE (p.isShowSelectorShown());
    EXPECT_TRUE (p.hasShowPicture());
    EXPECT_FALSE (p.getBackButton().isAccessible());
    EXPECT_EQ (p.getShowSelectButton().getLabel().getText(), "Morning Show");
}

TEST_F (TitlebarFixture, TheShowPictureFollowsTheConsoleAndShowsOnlyWithTheSelector)
{
    auto& window = makeWindow();
    const auto area = panel().getShowPictureArea() + panel().getPosition();
    ASSERT_EQ (area, juce::Rectangle<int> (312 + 649, 1 + 10, 51, 51));
    const auto blank = renderComponent (window);

    // Picture 7 arrives while the selector is hidden: nothing drawn yet.
    consoleSetsShow ("currentShowIcon", 7);
    EXPECT_TRUE (panel().hasShowPicture());
    EXPECT_EQ (titlebarDifferingPixels (blank, renderComponent (window), area), 0);

    selectedDevice.set (titlebarHalvex);
    halvexUIMode.set (HalvexUIMode::TransferRecordings);
    const auto withPicture = renderComponent (window);
    KeepRenderOnFailure keep (withPicture);
    const auto drawn = titlebarDifferingPixels (blank, withPicture, area);
    EXPECT_GT (drawn, 51 * 51 / 2) << "a round picture fills most of its area";
    EXPECT_EQ (titlebarDifferingPixels (blank, withPicture, area.expanded (0, 8).withWidth (area.getWidth()).translated (-60, 0)), 0)
        << "nothing left of the area";

    // Numbers outside the table empty the picture; the area stays blank.
    for (const int number : {36, -1})
    {
        consoleSetsShow ("currentShowIcon", 12);
        ASSERT_TRUE (panel().hasShowPicture());
        consoleSetsShow ("currentShowIcon", number);
        EXPECT_FALSE (panel().hasShowPicture()) << number;
        EXPECT_EQ (titlebarDifferingPixels (blank, renderComponent (window), area), 0) << number;
    }
}

//==============================================================================
// Clicks: the panel never takes one; its parts do only while devices are listed. Back asks
// for navigation back, settings toggles the application settings page.

TEST_F (TitlebarFixture, ThePanelsBackgroundPassesClicksToTheWindow)
{
    selectedDevice.set (titlebarHalvex);
    halvexUIMode.set (HalvexUIMode::AudioSetup);
    auto& window = makeWindow();
    auto& p = panel();

    const auto background = inWindow ({200, 35});
    const auto logo = inWindow ({448, 26});
    const auto back = inWindow (p.getBackButton().getBounds().getCentre());
    const auto settings = inWindow (p.getSettingsButton().getBounds().getCentre());
    const auto selector = inWindow (p.getShowSelectButton().getBounds().getCentre());

    EXPECT_EQ (window.getComponentAt (background), &window);
    EXPECT_EQ (window.getComponentAt (logo), &window);
    EXPECT_EQ (window.getComponentAt (back), &p.getBackButton());
    EXPECT_EQ (window.getComponentAt (settings), &p.getSettingsButton());
    EXPECT_EQ (window.getComponentAt (selector), &p.getShowSelectButton());

    // A press there reaches the window itself, which drags from its title bar.
    TitlebarPressWatcher watcher;
    window.addMouseListener (&watcher, true);
    window.sendMouse (background, false);
    window.sendMouse (background, true);
    window.sendMouse (background, false);
    window.removeMouseListener (&watcher);
    ASSERT_EQ (watcher.pressedComponents.size(), 1u);
    EXPECT_EQ (watcher.pressedComponents.front(), &window);

    // Without devices nothing of the panel takes a click.
    frameColour.set (AppColours::get (32));
    for (const auto point : {background, logo, back, settings, selector})
        EXPECT_EQ (window.getComponentAt (point), &window) << point.toString();

    frameColour.set (AppColours::get (28));
    EXPECT_EQ (window.getComponentAt (back), &p.getBackButton());
    EXPECT_EQ (window.getComponentAt (background), &window);
}

TEST_F (TitlebarFixture, BackAsksToNavigateBackAndSettingsTogglesTheSettingsPage)
{
    selectedDevice.set (titlebarTransmitter);
    auto& window = makeWindow();
    activate();
    auto& p = panel();

    int backRequests = 0;
    sigslot::scoped_connection heard = navigateBack.connect ([&]
                                                             { ++backRequests; });
    window.click (inWindow (p.getBackButton().getBounds().getCentre()));
    EXPECT_EQ (backRequests, 1);

    std::vector<bool> pageShown;
    sigslot::scoped_connection followed = showAppSettings.changed.connect ([&] (bool shown)
                                                                           { pageShown.push_back (shown); });
    const auto settings = inWindow (p.getSettingsButton().getBounds().getCentre());
    window.click (settings);
    EXPECT_TRUE (showAppSettings.get());
    window.click (settings);
    EXPECT_FALSE (showAppSettings.get()) << "two clicks give the first value back";
    EXPECT_EQ (pageShown, (std::vector<bool>{true, false}));
    EXPECT_EQ (backRequests, 1);

    // Without devices the same clicks do nothing.
    frameColour.set (AppColours::get (32));
    window.click (inWindow (p.getBackButton().getBounds().getCentre()));
    window.click (settings);
    EXPECT_EQ (backRequests, 1);
    EXPECT_FALSE (showAppSettings.get());
    EXPECT_EQ (window.maximiseRequests, 0);
}

TEST_F (TitlebarFixture, WhileADialogCoversTheWindowBackAndSelectorLeaveTheAccessibilityTreeButStillWork)
{
    selectedDevice.set (titlebarHalvex);
    halvexUIMode.set (HalvexUIMode::DeviceConfiguration);
    auto& window = makeWindow();
    activate();
    auto& p = panel();
    EXPECT_TRUE (p.getBackButton().isAccessible());
    EXPECT_TRUE (p.getShowSelectButton().isAccessible());

    interactionAllowed.set (false);
    EXPECT_FALSE (p.getBackButton().isAccessible());
    EXPECT_FALSE (p.getShowSelectButton().isAccessible());
    EXPECT_TRUE (p.getSettingsButton().isAccessible()) << "only back and the selector are taken out";
    EXPECT_TRUE (p.getBackButton().isVisible());
    EXPECT_TRUE (p.getShowSelectButton().isVisible());

    int backRequests = 0;
    sigslot::scoped_connection heard = navigateBack.connect ([&]
                                                             { ++backRequests; });
    window.click (inWindow (p.getBackButton().getBounds().getCentre()));
    EXPECT_EQ (backRequests, 1);

    interactionAllowed.set (true);
    EXPECT_TRUE (p.getBackButton().isAccessible());
    EXPECT_TRUE (p.getShowSelectButton().isAccessible());
}

TEST_F (TitlebarFixture, ADoubleClickOnTheBarNeverMaximisesTheWindow)
{
    auto& window = makeWindow();
    activate();
    const auto at = inWindow ({200, 35});
    const auto t = juce::Time::currentTimeMillis();
    window.sendMouse (at, false, t);
    window.sendMouse (at, true, t + 1);
    window.sendMouse (at, false, t + 20);
    window.sendMouse (at, true, t + 40);
    window.sendMouse (at, false, t + 60);
    testing_support::deliverPostedMessages();
    panel().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (window.maximiseRequests, 0);
    EXPECT_FALSE (window.isFullScreen());
}

TEST_F (TitlebarFixture, TheCloseButtonAsksTheWindowToClose)
{
    auto& window = makeWindow();
    activate();
    auto* close = window.getCloseButton();
    const auto centre = close->getBounds().getCentre();

    window.sendMouse (centre, false);
    window.sendMouse (centre, true);
    EXPECT_TRUE (close->isDown());
    const auto pressed = renderComponent (*close);
    EXPECT_EQ (pixelAt (pressed, 3, 13).getAlpha(), 178) << "drawn at 70 % while pressed";
    EXPECT_EQ (window.closeRequests, 0);
    window.sendMouse (centre, false);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (window.closeRequests, 1);
}

//==============================================================================
// The console: the bar only reads the current-show record.

TEST_F (TitlebarFixture, BuildingAndUsingTheBarWritesNothingToTheConsole)
{
    consoleSetsShow ("currentShowName", "Morning Show");
    consoleSetsShow ("currentShowIcon", 3);
    const auto receivedBefore = console.console->received.size();
    const auto sentBefore = console.changesSent();

    auto& window = makeWindow();
    selectedDevice.set (titlebarHalvex);
    halvexUIMode.set (HalvexUIMode::AudioSetup);
    interactionAllowed.set (false);
    frameColour.set (AppColours::get (32));
    frameColour.set (AppColours::get (28));
    renderComponent (window);
    // A new look-and-feel makes a new panel, read from the record again.
    window.sendLookAndFeelChange();
    testing_support::deliverPostedMessages();
    console.settle();

    EXPECT_EQ (panel().getShowSelectButton().getLabel().getText(), "Morning Show");
    EXPECT_EQ (console.console->received.size(), receivedBefore);
    EXPECT_EQ (console.changesSent(), sentBefore);
    EXPECT_EQ (show.currentShowIcon.get(), 3);
}

TEST_F (TitlebarFixture, ARecordOutlivingTheBarNoLongerCallsIt)
{
    makeWindow();
    consoleSetsShow ("currentShowIcon", 4);
    window.reset();
    consoleSetsShow ("currentShowIcon", 9); // no panel left to call
    EXPECT_EQ (show.currentShowIcon.get(), 9);
    selectedDevice.set (titlebarHalvex);
    frameColour.set (AppColours::get (32));
}
