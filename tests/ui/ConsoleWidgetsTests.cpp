// The console widgets: the gain stepper's layout, text and spoken value, the round
// configuration button's discs, the self-selecting button in a group, and the show-name
// face following the console's synchronised property.

#include "../sync/SyncTestSupport.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/InputGainSetup.h"
#include "ui/common/ShowSelectButton.h"

#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
// Checks widgets by their geometry, their text and the pixels of a rendered image, and follows
// their properties and signals in both directions. Clicks and the console's changes arrive through
// messages, so a test waits for the effect or delivers the messages before it looks. Speech is
// caught by a sink that must exist before the step it listens to, and the widget has to be in a
// desktop window to speak at all. The show-name tests put a record on a mirrored console between
// the widget and the emulator, so a name travels the whole way.
#define EXPECT_CONSOLE_WIDGET_PIXEL(image, x, y, colour)                             \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour))                       \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) \
        << ", wanted " << argbText (colour)

const juce::Colour consoleWidgetWhite (0xffffffffu), consoleWidgetClear (0x00000000u);

/** Counts the pixels of an area whose alpha shows ink. */
int consoleWidgetInk (const juce::Image& image, juce::Rectangle<int> area)
{
    // Faint smoothed edges are left out: an alpha of 129 counts, 128 does not. The right and
    // bottom edges are exclusive, so {0, 30, 70, 70} covers x 0 to 69 and y 30 to 99.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += pixelAt (image, x, y).getAlpha() > 0x80 ? 1 : 0;
    return count;
}

/** Hears every announcement made while it lives. */
struct HeardAnnouncements
{
    std::vector<juce::String> texts;
    // The sink's callback holds this object's address, so the object must stay where it was built.
    // Declared after the texts, the sink is gone before they are destroyed.
    AccessibilityAnnouncer::ScopedSink sink{[this] (const juce::String& text, AccessibilityAnnouncer::Priority)
                                            { texts.push_back (text); }};
};

/** A desktop window holding one component, so the component is showing on screen. */
struct ConsoleWidgetWindow
{
    juce::Component window;

    // The content is referred to, not owned, so the caller keeps it alive while this window
    // exists; declaring the content first gives that order.
    ConsoleWidgetWindow (juce::Component& content, int width, int height)
    {
        window.setBounds (0, 0, width, height);
        window.addAndMakeVisible (content);
        content.setBounds (window.getLocalBounds());
        window.setVisible (true);
        // Being visible is not enough for a component to count as showing: its top-level parent
        // must also be on the desktop.
        window.addToDesktop (0);
    }

    ~ConsoleWidgetWindow() { window.removeFromDesktop(); }
};
} // namespace

//==============================================================================
// InputGainSetup

TEST (InputGainSetupLayout, CaptionOnTopButtonsAtTheSidesValueBetween)
{
    // Buttons lie on whole pixels while the value area keeps its fractions. At 400 wide the value
    // runs from 100.928 to 100.928 + 198.144 = 299.072, and the plus button starts at 299; at 200
    // it ends at 149.536 and the button starts at 150. The caption takes 28 of 100 pixels in
    // height, and 14 of 50.
    const struct
    {
        int width, height;
        juce::Rectangle<int> label, minus, plus;
        juce::Rectangle<float> value;
    } cases[] = {
        {400, 100, {0, 0, 400, 28}, {72, 28, 29, 72}, {299, 28, 29, 72}, {100.928f, 28.0f, 198.144f, 72.0f}},
        {200, 50, {0, 0, 200, 14}, {36, 14, 14, 36}, {150, 14, 14, 36}, {50.464f, 14.0f, 99.072f, 36.0f}},
    };

    for (const auto& c : cases)
    {
        InputGainSetup setup;
        setup.setSize (c.width, c.height);
        const auto size = juce::String (c.width) + " x " + juce::String (c.height);
        EXPECT_EQ (setup.getLevelLabel().getBounds(), c.label) << size;
        EXPECT_EQ (setup.getDecreaseButton().getBounds(), c.minus) << size;
        EXPECT_EQ (setup.getIncreaseButton().getBounds(), c.plus) << size;
        const auto area = setup.getValueArea();
        // The wanted fractions are written to three decimals, so the comparison allows that much.
        EXPECT_NEAR (area.getX(), c.value.getX(), 1e-3) << size;
        EXPECT_NEAR (area.getY(), c.value.getY(), 1e-3) << size;
        EXPECT_NEAR (area.getWidth(), c.value.getWidth(), 1e-3) << size;
        EXPECT_NEAR (area.getHeight(), c.value.getHeight(), 1e-3) << size;
    }
}

TEST (InputGainSetupValue, ShowsTheGainOrTheOffsetGainInTwoSizesAndSpeaksTheGain)
{
    HeardAnnouncements heard;
    InputGainSetup setup;
    EXPECT_FALSE (setup.isOpaque());
    const auto dB = juce::translate ("dB");
    EXPECT_EQ (setup.getValueText().getText(), "0" + dB) << "a fresh widget already shows its gain";

    ConsoleWidgetWindow window (setup, 400, 100);
    // Must hold before the gain changes, since an unseen widget announces nothing and the list at
    // the end would be empty.
    ASSERT_TRUE (setup.isShowing());

    setup.gain.set (30);
    const auto& text = setup.getValueText();
    EXPECT_EQ (text.getText(), "30" + dB);
    ASSERT_EQ (text.getNumAttributes(), 2);
    // The first attribute covers exactly the two digits of "30", which leaves the unit to the
    // second one at half the point height.
    EXPECT_EQ (text.getAttribute (0).range, juce::Range<int> (0, 2));
    EXPECT_FLOAT_EQ (text.getAttribute (0).font.getHeight(), AppFonts::getFontWithPointHeight (40.0f, 0).getHeight());
    EXPECT_FLOAT_EQ (text.getAttribute (1).font.getHeight(), AppFonts::getFontWithPointHeight (20.0f, 0).getHeight());
    EXPECT_EQ (text.getAttribute (0).colour, consoleWidgetWhite);
    EXPECT_EQ (text.getAttribute (1).colour, consoleWidgetWhite);
    EXPECT_EQ (text.getJustification(), juce::Justification::centred);

    setup.gainOffsetActive.set (true);
    // The offset adds 22 to what is shown: 30 + 22 = 52. It touches neither the gain property nor
    // what is spoken.
    EXPECT_EQ (setup.getValueText().getText(), "52" + dB) << "the offset is shown, the gain unchanged";
    EXPECT_EQ (setup.gain.get(), 30);

    // Set while the offset is still active, so the spoken text must be the bare -4 although the
    // widget shows the gain with 22 added.
    setup.gain.set (-4);
    setup.gain.set (-4); // an equal value: nothing new to show or say
    setup.gainOffsetActive.set (false);
    EXPECT_EQ (setup.getValueText().getText(), "-4" + dB);

    // Four entries from five steps: the gain 30, the offset switched on, the gain -4 and the
    // offset switched off each speak; the repeated -4 does not.
    EXPECT_EQ (heard.texts, (std::vector<juce::String>{"30dB", "30dB", "-4dB", "-4dB"}))
        << "the gain without the offset, the unit untranslated";

    // Drawn in the value area between the buttons, below the caption.
    const auto image = renderComponent (setup);
    KeepRenderOnFailure keep (image);
    // This area lies inside the value area, which spans about 101 to 299 across and 28 to 100
    // down, so neither the caption nor a button can supply the ink.
    EXPECT_GT (consoleWidgetInk (image, {110, 30, 180, 68}), 0) << "the number";
    EXPECT_GT (consoleWidgetInk (image, {0, 0, 400, 28}), 0) << "the caption";
    // Stops at x 69, just short of the minus button, which starts at 72.
    EXPECT_EQ (consoleWidgetInk (image, {0, 30, 70, 70}), 0) << "nothing left of the minus button";
}

TEST (InputGainSetupValue, SaysNothingWhileNotOnScreen)
{
    HeardAnnouncements heard;
    InputGainSetup setup;
    setup.setSize (400, 100);
    setup.setVisible (true); // visible, but in no window

    setup.gain.set (12);
    setup.gainOffsetActive.set (true);

    // The text is kept up to date even when nothing is spoken: 12 + 22 = 34.
    EXPECT_EQ (setup.getValueText().getText(), "34" + juce::translate ("dB"));
    EXPECT_TRUE (heard.texts.empty());
}

TEST (InputGainSetupClicks, EachButtonReportsItsOwnSignalAndLeavesTheGainToThePage)
{
    InputGainSetup setup;
    setup.setSize (400, 100);
    // A value other than the default, so the last check would notice a button that changed the
    // gain by itself.
    setup.gain.set (7);
    int decreases = 0, increases = 0;
    setup.decreaseClicked.connect ([&]
                                   { ++decreases; });
    setup.increaseClicked.connect ([&]
                                   { ++increases; });

    EXPECT_EQ (setup.getDecreaseButton().getDescription(), juce::translate ("Decrease gain"));
    EXPECT_EQ (setup.getIncreaseButton().getDescription(), juce::translate ("Increase gain"));

    setup.getDecreaseButton().triggerClick();
    // triggerClick posts its click, so the counter is still 0 when the call returns and the test
    // has to wait for it.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return decreases == 1; }));
    EXPECT_EQ (increases, 0);

    // Two clicks posted back to back must be reported as two, not merged into one.
    setup.getIncreaseButton().triggerClick();
    setup.getIncreaseButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return increases == 2; }));
    EXPECT_EQ (decreases, 1);
    // After one decrease and two increases the gain is still 7: the widget only reports, and
    // whoever listens to the signals has to set the new gain.
    EXPECT_EQ (setup.gain.get(), 7);
}

//==============================================================================
// DeviceConfigButton

TEST (DeviceConfigButtonLayout, DiscsCentredOnTheSmallerSideAndTheIconFitsHalfOfIt)
{
    // The smaller side, 40, is the outer diameter, and the disc is centred along the longer side:
    // (60 - 40) / 2 = 10. The middle disc is inset by (40 - 32.4) / 2 = 3.8 and the inner by 4.6.
    // The icon fits a centred square of 20 and keeps its proportions: 24 x 12 becomes 20 x 10 at
    // (20, 15), 10 x 10 grows to 20 x 20, and a zero width gives an empty area.
    const struct
    {
        int width, height;
        float iconWidth, iconHeight;
        juce::Rectangle<float> outer, middle, inner, icon;
    } cases[] = {
        {60, 40, 24, 12, {10, 0, 40, 40}, {13.8f, 3.8f, 32.4f, 32.4f}, {14.6f, 4.6f, 30.8f, 30.8f}, {20, 15, 20, 10}},
        {60, 40, 12, 24, {10, 0, 40, 40}, {13.8f, 3.8f, 32.4f, 32.4f}, {14.6f, 4.6f, 30.8f, 30.8f}, {25, 10, 10, 20}},
        {40, 60, 10, 10, {0, 10, 40, 40}, {3.8f, 13.8f, 32.4f, 32.4f}, {4.6f, 14.6f, 30.8f, 30.8f}, {10, 20, 20, 20}},
        {60, 40, 0, 12, {10, 0, 40, 40}, {13.8f, 3.8f, 32.4f, 32.4f}, {14.6f, 4.6f, 30.8f, 30.8f}, {}},
    };

    const auto expectNear = [] (juce::Rectangle<float> actual, juce::Rectangle<float> wanted, const juce::String& what)
    {
        EXPECT_NEAR (actual.getX(), wanted.getX(), 1e-4) << what;
        EXPECT_NEAR (actual.getY(), wanted.getY(), 1e-4) << what;
        EXPECT_NEAR (actual.getWidth(), wanted.getWidth(), 1e-4) << what;
        EXPECT_NEAR (actual.getHeight(), wanted.getHeight(), 1e-4) << what;
    };

    for (const auto& c : cases)
    {
        DeviceConfigButton button;
        button.setSize (c.width, c.height);
        // The drawable has no shape of its own here, so the area can come only from the width and
        // height passed along with it.
        button.setIcon (std::make_unique<juce::DrawableRectangle>(), c.iconWidth, c.iconHeight);
        const auto name = juce::String (c.width) + " x " + juce::String (c.height) + ", icon " + juce::String (c.iconWidth) + " x " + juce::String (c.iconHeight);
        expectNear (button.getOuterDisc(), c.outer, "outer, " + name);
        expectNear (button.getMiddleDisc(), c.middle, "middle, " + name);
        expectNear (button.getInnerDisc(), c.inner, "inner, " + name);
        expectNear (button.getIconArea(), c.icon, "icon, " + name);
    }
}

namespace
{
/** A 60 x 40 button drawn ten times larger, so that the thin middle ring (0.8 pixels at its
    own size) can be sampled clear of the edges' smoothing. */
struct DeviceConfigMagnified
{
    static constexpr float scale = 10.0f;
    // The middle of the 60 x 40 button after scaling: 30 * 10 and 20 * 10.
    static constexpr int centreX = 300, centreY = 200;

    juce::Component canvas;
    // Refers to the test's button, which must be declared before this rig so that it outlives the
    // canvas.
    DeviceConfigButton& button;

    explicit DeviceConfigMagnified (DeviceConfigButton& b)
        : button (b)
    {
        canvas.setSize (600, 400);
        canvas.addAndMakeVisible (button);
        button.setBounds (0, 0, 60, 40);
        // Scales about the canvas's origin. The button sits at (0, 0), so its 60 x 40 fill the 600
        // x 400 canvas exactly.
        button.setTransform (juce::AffineTransform::scale (scale));
    }

    juce::Image render() { return renderComponent (canvas); }

    /** Returns the pixel at `radius` (in the button's own pixels) straight above or below the centre. */
    static juce::Colour above (const juce::Image& image, float radius) { return pixelAt (image, centreX, centreY - (int)(radius * scale)); }
    // The centre falls between rows 199 and 200, hence the extra 1: a radius of 19.8 samples row 2
    // above and row 397 below, both two rows in from the edge.
    static juce::Colour below (const juce::Image& image, float radius) { return pixelAt (image, centreX, centreY + (int)(radius * scale) - 1); }
};
} // namespace

TEST (DeviceConfigButtonPainting, ThreeDiscsOfTheirDiametersInTheirColours)
{
    const juce::Colour lime (0xff24ff00u), limeDarker (0xff19b600u), darkRed = AppColours::get (115);
    // Selection decides the rim, which is shaded from lime to a darker lime when selected and flat
    // otherwise. Pressing decides the face, which turns darker while the rim keeps its colours.
    const struct
    {
        const char* name;
        bool selected, down;
        juce::Colour rimTop, rimBottom, faceTop, faceBottom;
    } cases[] = {
        {"selected", true, false, lime, limeDarker, juce::Colour (0xff2d2d2du), juce::Colour (0xff696969u)},
        {"not selected", false, false, darkRed, darkRed, juce::Colour (0xff2d2d2du), juce::Colour (0xff696969u)},
        {"selected, pressed", true, true, lime, limeDarker, juce::Colour (0xff202020u), juce::Colour (0xff5f5f5fu)},
    };

    for (const auto& c : cases)
    {
        DeviceConfigButton button;
        EXPECT_FALSE (button.isOpaque());
        button.setOnColour (lime);
        button.setOffColour (darkRed);
        button.setSelected (c.selected);
        DeviceConfigMagnified rig (button);
        if (c.down)
            button.setState (juce::Button::buttonDown);

        const auto image = rig.render();
        KeepRenderOnFailure keep (image, c.name);
        const auto expectColour = [&] (juce::Colour actual, juce::Colour wanted, const char* where)
        {
            EXPECT_TRUE (coloursClose (actual, wanted)) << c.name << ", " << where << ": " << argbText (actual) << ", wanted " << argbText (wanted);
        };

        // Diameters 40, 32.4 and 30.8: radii 20, 16.2 and 15.4.
        expectColour (DeviceConfigMagnified::above (image, 19.8f), c.rimTop, "rim, top");
        // At 19.8 the sample is 0.2 inside the rim's edge, which is two pixels at ten times the
        // size.
        expectColour (DeviceConfigMagnified::below (image, 19.8f), c.rimBottom, "rim, bottom");
        // The ring is visible between the radii 15.4 and 16.2; 15.8 is its middle, four magnified
        // pixels from either edge.
        expectColour (DeviceConfigMagnified::above (image, 15.8f), juce::Colour (0xff414141u), "ring, top");
        expectColour (DeviceConfigMagnified::below (image, 15.8f), juce::Colour (0xff414141u), "ring, bottom");
        // Just inside the face's edge at 15.4, where its shading is near its end colours.
        expectColour (DeviceConfigMagnified::above (image, 15.0f), c.faceTop, "face, top");
        expectColour (DeviceConfigMagnified::below (image, 15.0f), c.faceBottom, "face, bottom");
        // 206 magnified pixels are 20.6 of the button's own, just past the rim at 20, so nothing
        // may be drawn there.
        expectColour (pixelAt (image, DeviceConfigMagnified::centreX - 206, DeviceConfigMagnified::centreY), consoleWidgetClear, "outside the rim");
        expectColour (pixelAt (image, 5, 5), consoleWidgetClear, "corner");
    }
}

TEST (DeviceConfigButtonPainting, TheIconSitsInItsAreaAndAnIconWithoutASizeIsNotDrawn)
{
    // Makes a new block for each call, because setIcon takes over the drawable it is given.
    const auto whiteBlock = []
    {
        auto block = std::make_unique<juce::DrawableRectangle>();
        block->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 24, 12)));
        block->setFill (juce::FillType (juce::Colour (0xffffffffu)));
        return block;
    };

    DeviceConfigButton button;
    DeviceConfigMagnified rig (button);
    button.setIcon (whiteBlock(), 24, 12); // in (20, 15, 20, 10)

    auto image = rig.render();
    KeepRenderOnFailure keepIcon (image, "icon");
    EXPECT_CONSOLE_WIDGET_PIXEL (image, 300, 200, consoleWidgetWhite);
    // Magnified, the icon's area is x 200 to 400 and y 150 to 250. These samples lie about five
    // pixels inside two opposite corners; the ones after them lie six pixels outside the top and
    // left edges.
    EXPECT_CONSOLE_WIDGET_PIXEL (image, 205, 155, consoleWidgetWhite);
    EXPECT_CONSOLE_WIDGET_PIXEL (image, 394, 245, consoleWidgetWhite);
    // The wider tolerance makes this check stricter: the pixel may not even be near white.
    EXPECT_FALSE (coloursClose (pixelAt (image, 300, 144), consoleWidgetWhite, 40)) << "above the area";
    EXPECT_FALSE (coloursClose (pixelAt (image, 194, 200), consoleWidgetWhite, 40)) << "left of the area";

    for (auto [width, height] : {std::pair{0.0f, 12.0f}, {24.0f, 0.0f}, {0.0f, 0.0f}})
    {
        // Replaces an icon that was drawn at this very spot, so a centre that is no longer white
        // also shows that the earlier icon is gone.
        button.setIcon (whiteBlock(), width, height);
        image = rig.render();
        KeepRenderOnFailure keepNone (image, "no size");
        EXPECT_FALSE (coloursClose (pixelAt (image, 300, 200), consoleWidgetWhite, 40)) << width << " x " << height;
    }
}

//==============================================================================
// DeviceConfigPropertyButton

namespace
{
/** Three buttons of which one is chosen, each linked to its owner's state; the owner
    deselects the others when one becomes chosen, as a page does. */
struct DeviceConfigGroup
{
    // The middle one starts chosen, so linking has a true value to carry to a button.
    std::array<Property_Base<bool>, 3> chosen{false, true, false};
    std::array<int, 3> ownerWrites{};
    std::array<DeviceConfigPropertyButton, 3> buttons;
    std::array<int, 3> selectionWillChange{}, selectionChanged{};
    // Last among the members, so it is destroyed first: no callback can reach the properties,
    // buttons or counters once they start to go.
    std::vector<sigslot::scoped_connection> connections;

    DeviceConfigGroup()
    {
        for (size_t i = 0; i < 3; ++i)
        {
            // Connected before the link is made, so a write coming back from the button while
            // linking would be counted.
            connections.emplace_back (chosen[i].changed.connect ([this, i] (bool on)
                                                                 { ownerSaw (i, on); }));
            buttons[i].setSize (40, 40);
            linkProperty (chosen[i], buttons[i].selection, &connections);
            // Connected after the link, so taking over the owner's first value does not count as a
            // change.
            connections.emplace_back (buttons[i].selection.aboutToChange.connect ([this, i] (bool)
                                                                                  { ++selectionWillChange[i]; }));
            connections.emplace_back (buttons[i].selection.changed.connect ([this, i] (bool)
                                                                            { ++selectionChanged[i]; }));
        }
    }

    /** The page's part: count the write, and a newly chosen button unchooses the others. */
    void ownerSaw (size_t i, bool on)
    {
        ++ownerWrites[i];
        // Unchoosing another button calls this method again with false, which counts the write and
        // goes no further, so the calls do not run in circles. Choosing 2 while 1 is chosen gives
        // one nested call, for 1.
        if (on)
            for (size_t j = 0; j < chosen.size(); ++j)
                if (j != i)
                    chosen[j].set (false);
    }

    /** Clicks a button and waits for the click to be handled (listeners hear it just before onClick runs, in the same call). */
    void click (size_t i)
    {
        struct ClickCounter : juce::Button::Listener
        {
            int clicks = 0;
            void buttonClicked (juce::Button*) override { ++clicks; }
        } counter;

        buttons[i].addListener (&counter);
        buttons[i].triggerClick();
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return counter.clicks == 1; }));
        // The counter is local to this call, so it has to be unregistered before it goes out of
        // scope.
        buttons[i].removeListener (&counter);
    }

    std::array<bool, 3> shownSelected() const { return {buttons[0].isSelected(), buttons[1].isSelected(), buttons[2].isSelected()}; }
    std::array<bool, 3> owners() const { return {chosen[0].get(), chosen[1].get(), chosen[2].get()}; }
};
} // namespace

TEST (DeviceConfigPropertyButtonClicks, AClickChoosesTheButtonAndAChosenButtonStaysChosen)
{
    DeviceConfigPropertyButton fresh;
    EXPECT_FALSE (fresh.selection.get());
    EXPECT_FALSE (fresh.isSelected());
    // The framework's own toggling stays off, as it would switch a chosen button off at the second
    // click.
    EXPECT_FALSE (fresh.getClickingTogglesState());

    DeviceConfigGroup group;
    EXPECT_EQ (group.ownerWrites, (std::array<int, 3>{0, 0, 0})) << "building and linking writes nothing back";
    EXPECT_EQ (group.shownSelected(), (std::array<bool, 3>{false, true, false}));

    // The click selects button 2, the link carries that to chosen[2], and the owner sets chosen[1]
    // to false, which travels back to button 1. Both arrays are compared, so a break in either
    // direction shows.
    group.click (2);
    EXPECT_EQ (group.owners(), (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ (group.shownSelected(), (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ (group.selectionWillChange[2], 1);
    EXPECT_EQ (group.selectionChanged[2], 1);

    // Selecting what is selected already is an equal value: neither the signal before the change
    // nor the one after it is raised, and both counters stay at 1.
    group.click (2);
    EXPECT_EQ (group.owners(), (std::array<bool, 3>{false, false, true})) << "a chosen button is never unchosen by a click";
    EXPECT_EQ (group.selectionWillChange[2], 1);
    EXPECT_EQ (group.selectionChanged[2], 1);

    group.click (0);
    EXPECT_EQ (group.owners(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ (group.shownSelected(), (std::array<bool, 3>{true, false, false}));

    // The face follows: the rim in the on-colour on top.
    group.buttons[0].setOnColour (juce::Colour (0xff24ff00u));
    const auto image = renderComponent (group.buttons[0]);
    KeepRenderOnFailure keep (image);
    // On the 40 pixel button the rim covers the top 3.8 pixels of the middle column, so row 1 lies
    // well inside it.
    EXPECT_TRUE (coloursClose (pixelAt (image, 20, 1), juce::Colour (0xff24ff00u), 4)) << argbText (pixelAt (image, 20, 1));
}

//==============================================================================
// ShowSelectButton

namespace
{
struct ShowSelectRig
{
    sync_test::MirroredConsole m;
    // Built on the client's side of the mirrored console, so it comes after that member and is
    // destroyed before it.
    TdSyncTypes::CurrentShow show{m.client};

    ShowSelectRig()
    {
        m.connectAndSync();
        m.settle(); // the show node, made by the record on binding, reaches the console
    }

    /** Renames the show on the console and lets the change arrive. */
    void consoleNames (const juce::String& name)
    {
        // The name is written on the console's own node and reaches the record through
        // synchronisation; setting the record's property directly would skip the path under test.
        auto node = m.console->findNode ({"CURRENTSHOW"});
        ASSERT_TRUE (node.isValid());
        node.setProperty ("currentShowName", name, nullptr);
        m.settle();
        testing_support::deliverPostedMessages();
    }
};
} // namespace

TEST (ShowSelectButtonName, FollowsTheConsolesShowNameLeftAligned)
{
    ShowSelectRig rig;
    ShowSelectButton button (rig.show.currentShowName);
    button.setSize (300, 40);
    EXPECT_EQ (button.getName(), "Current Show");
    EXPECT_FALSE (button.isOpaque());
    // The show node exists by now but has no name yet, so the face starts out empty.
    EXPECT_TRUE (button.getLabel().getText().isEmpty());
    EXPECT_EQ (button.getLabel().getJustificationType(), juce::Justification::centredLeft);

    rig.consoleNames ("Morning Show");
    EXPECT_EQ (button.getLabel().getText(), "Morning Show");
    // The spoken description is the button's fixed name followed by the show's name, and it has to
    // be renewed with each change.
    EXPECT_EQ (button.getDescription(), "Current Show Morning Show");

    auto image = renderComponent (button);
    KeepRenderOnFailure keep (image);
    EXPECT_GT (consoleWidgetInk (image, {0, 0, 60, 40}), 0) << "the name starts at the left";
    // The label stops at 300 - 15 = 285, so even a long name may not run into this strip.
    EXPECT_EQ (consoleWidgetInk (image, {285, 0, 15, 40}), 0) << "the right strip stays empty";

    rig.consoleNames ("Evening");
    EXPECT_EQ (button.getLabel().getText(), "Evening");
    EXPECT_EQ (button.getDescription(), "Current Show Evening");

    // The font follows the height.
    button.setSize (300, 20);
    // At a height of 20 the font is 14 points, while the label keeps its 285 pixels because the
    // width has not changed.
    EXPECT_FLOAT_EQ (button.getLabel().getFont().getHeight(), AppFonts::getFontWithPointHeight (14.0f, 0).getHeight());
    EXPECT_EQ (button.getLabel().getBounds(), juce::Rectangle<int> (0, 0, 285, 20));
}

TEST (ShowSelectButtonName, AButtonBuiltAfterTheShowArrivedShowsItAtOnce)
{
    ShowSelectRig rig;
    // The name arrives before the button exists. No further change will be reported, so the
    // constructor has to read the current value itself.
    rig.consoleNames ("Morning Show");

    ShowSelectButton button (rig.show.currentShowName);
    EXPECT_EQ (button.getLabel().getText(), "Morning Show");
    EXPECT_EQ (button.getDescription(), "Current Show Morning Show");
}

TEST (ShowSelectButtonClicks, FlipTheToggleStateOnlyAndReachTheButtonThroughTheLabel)
{
    ShowSelectRig rig;
    ShowSelectButton button (rig.show.currentShowName);
    button.setSize (300, 40);
    button.setVisible (true);
    EXPECT_FALSE (button.getToggleState());
    // The point lies over the label, yet the hit test must give the button; a label that took the
    // mouse would swallow clicks on the name. The button was made visible first because the hit
    // test skips hidden components.
    EXPECT_EQ (button.getComponentAt (30, 20), &button) << "the label takes no clicks";
    EXPECT_FALSE (button.getLabel().isAccessible());

    button.triggerClick();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return button.getToggleState(); }));
    // A second click has to switch the state back, so the button works as a toggle and does not
    // just stay on.
    button.triggerClick();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !button.getToggleState(); }));
}

TEST (ShowSelectButtonLifetime, APropertyOutlivingTheButtonNoLongerCallsIt)
{
    ShowSelectRig rig;
    {
        // The inner scope ends the button while the record lives on; the first rename shows that
        // the connection worked until then.
        ShowSelectButton button (rig.show.currentShowName);
        rig.consoleNames ("Morning Show");
        EXPECT_EQ (button.getLabel().getText(), "Morning Show");
    }
    rig.consoleNames ("Evening"); // no listener left to call
    // The record still takes the new name, so the rename did raise a change, and it passed without
    // a call into the destroyed button.
    EXPECT_EQ (rig.show.currentShowName.get(), "Evening");
}
