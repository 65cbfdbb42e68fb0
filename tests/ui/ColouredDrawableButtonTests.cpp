/*
 * Checks a ColouredDrawableButton from three sides: rendered into an image and read back pixel by
 * pixel, asked for its edge indent, and driven through its mouse and timer callbacks. Painting and
 * image tests set colours, enablement, toggle and state first and then render, so each picture
 * belongs to the settings just made. The repeat tests share a rig that stamps clicks relative to
 * its latest press, so a press has to come before click times mean anything. Repeated clicks are
 * posted, and are counted only after the message loop has run.
 */
#include "ui/common/ColouredDrawableButton.h"

#include "support/MessageLoop.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
// Plays two parts: passed as a colour it switches a layer or a recolouring off, and as an expected
// value it stands for a pixel nothing has painted.
const juce::Colour cdbClear (0x00000000u);

// A macro and not a function, so that a failure is reported at the test's own line and the caller
// can stream more text after it. The image expression is evaluated again when the check fails, so
// passing a render call there renders a second time; keep the arguments free of side effects.
#define EXPECT_CDB_PIXEL(image, x, y, colour)                                        \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour))                       \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) \
        << ", wanted " << argbText (colour)

/** A black square icon, the way icons arrive: SVG drawn in opaque black. */
std::unique_ptr<juce::Drawable> cdbBlackSquareIcon()
{
    // The square fills the whole view box. With a margin in the drawing, the icon's edges would no
    // longer fall on the edge indent, and the layout probes would miss.
    static const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="0" y="0" width="10" height="10" fill="#000000"/></svg>)";
    // The length excludes the terminating null, so the parser sees the markup alone. The caller
    // owns the returned drawable.
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

/** A mouse event at the centre of a component, from the main mouse source. */
juce::MouseEvent cdbMouseEventAtCentre (juce::Component& component)
{
    // In the component's own coordinates, for instance (20, 10) for a button of 40 by 20. The
    // component is named as both target and originator below, so no conversion is needed.
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // Position and time are the same for the event and for the mouse-down it refers to, with one
    // click and no drag, so it reads as a plain click on the spot.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, centre, now,
                             1, false);
}

/** A visible button that records the time of each click, in ms after `press`. */
struct CdbClickRig
{
    ColouredDrawableButton button{ColouredDrawableButton::roundedShape};
    std::vector<double> clickTimes;
    // Stays 0 until press() runs; a click recorded earlier would carry the raw counter value and
    // not a delay.
    double pressTime = 0.0;

    CdbClickRig()
    {
        button.setSize (40, 20);
        // A juce::Button goes into its down state only while enabled and visible. Left invisible,
        // it would take the press without going down, and the release would not click.
        button.setVisible (true);
        // The handler keeps the rig's address, so a rig has to stay where it was constructed.
        button.onClick = [this]
        { clickTimes.push_back (juce::Time::getMillisecondCounterHiRes() - pressTime); };
    }

    void press()
    {
        // Taken before the button hears of the press, so that no timer started by the press can
        // begin ahead of time zero.
        pressTime = juce::Time::getMillisecondCounterHiRes();
        button.mouseDown (cdbMouseEventAtCentre (button));
    }

    // The event lies inside the button, so a release after a press counts as a click.
    void release() { button.mouseUp (cdbMouseEventAtCentre (button)); }

    /** Runs the message loop until `ms` after the press. */
    void holdUntil (double ms)
    {
        // The mark counts from the press and not from this call: holdUntil (300) followed by
        // holdUntil (1500) waits about 1200 ms more, not 1500.
        testing_support::runMessageLoopUntil ([this, ms]
                                              { return juce::Time::getMillisecondCounterHiRes() - pressTime >= ms; },
                                              (int)ms + 1000);
    }
};
} // namespace

//==============================================================================
// Background: frame, fill and shape, with alpha replaced rather than multiplied.

TEST (ColouredDrawableButtonPainting, TransparentColoursPaintNothing)
{
    // No colours are set, so this also pins what a new button starts with. The probes are the
    // first and last pixel of the 40 by 20 area, its centre and a point just inside a corner.
    for (int shape : {0, 1, 2})
    {
        ColouredDrawableButton button (shape);
        button.setSize (40, 20);
        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, juce::String (shape));
        for (auto [x, y] : {std::pair{0, 0}, {20, 10}, {39, 19}, {2, 2}})
            EXPECT_CDB_PIXEL (image, x, y, cdbClear) << "shape " << shape;
    }
}

// A visible colour gets alpha 0xff when enabled and 0x80 when the button or its parent is
// disabled, whatever alpha it had. A frame of 0x20 on a disabled button therefore shows 0x80,
// where multiplying would give about 0x10. Alpha 0 still means no painting: were it raised too,
// the fill of 0 in the disabled frame rows would add a layer of black.
TEST (ColouredDrawableButtonPainting, FrameAndFillTakeTheOpacityOfTheEnablement)
{
    const struct
    {
        const char* name;
        juce::uint32 frame, fill;
        bool disabled, parentDisabled;
        juce::uint32 centre; // what the centre shows
    } cases[] = {
        {"enabled frame", 0xff414141u, 0, false, false, 0xff414141u},
        {"disabled frame", 0xff414141u, 0, true, false, 0x80414141u},
        {"frame in a disabled parent", 0xff414141u, 0, false, true, 0x80414141u},
        {"half-transparent frame, disabled", 0x20414141u, 0, true, false, 0x80414141u},
        {"faint frame, enabled", 0x20414141u, 0, false, false, 0xff414141u},
        {"faint fill, enabled", 0, 0x20ff8000u, false, false, 0xffff8000u},
    };

    for (const auto& c : cases)
    {
        // Declared before the button so that it outlives its child, and needed for the row in
        // which only the parent is disabled.
        juce::Component parent;
        parent.setSize (40, 20);
        ColouredDrawableButton button (ColouredDrawableButton::rectangleShape);
        parent.addAndMakeVisible (button);
        button.setBounds (parent.getLocalBounds());
        // The arguments are the fill, the fill when toggled on, the frame and the background.
        // Giving both fills the same value keeps the toggle state out of this test.
        button.setColours (juce::Colour (c.fill), juce::Colour (c.fill), juce::Colour (c.frame), cdbClear);
        button.setEnabled (!c.disabled);
        parent.setEnabled (!c.parentDisabled);

        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, c.name);
        EXPECT_CDB_PIXEL (image, 20, 10, juce::Colour (c.centre)) << c.name;
    }
}

// The background covers the full rectangle, corners included, and the shape is painted on top of
// it; a bare point must therefore show the background and not transparency.
TEST (ColouredDrawableButtonPainting, ShapesFillTheirOutlineOverTheBackground)
{
    const juce::Colour fill (0xff2080c0u), background (0xff102030u);
    using Points = std::vector<juce::Point<int>>;
    // The ellipse's bare point (3, 2) lies well inside the bounds. Even with the full radii of 20
    // and 10, its pixel centre gives 0.68 + 0.56, which is above 1 and so outside the curve; a
    // rectangle drawn by mistake would cover it.
    const struct
    {
        int shape;
        Points filled, bare;
    } cases[] = {
        // One pixel inside the bounds, with rounded corners.
        {ColouredDrawableButton::roundedShape, {{20, 1}, {1, 10}, {20, 10}, {38, 10}}, {{0, 0}, {20, 0}, {0, 10}, {39, 19}}},
        {ColouredDrawableButton::rectangleShape, {{0, 0}, {20, 10}, {39, 19}}, {}},
        {ColouredDrawableButton::ellipseShape, {{20, 1}, {2, 10}, {20, 10}}, {{0, 0}, {39, 0}, {3, 2}, {39, 19}}},
        {7, {}, {{0, 0}, {20, 10}}}, // unknown: background only
    };

    for (const auto& c : cases)
    {
        ColouredDrawableButton button (c.shape);
        button.setSize (40, 20);
        button.setColours (fill, fill, cdbClear, background);
        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, juce::String (c.shape));

        for (auto p : c.filled)
            EXPECT_CDB_PIXEL (image, p.x, p.y, fill) << "shape " << c.shape;
        for (auto p : c.bare)
            EXPECT_CDB_PIXEL (image, p.x, p.y, background) << "shape " << c.shape;
    }
}

// The state is set directly, without mouse events, so nothing but the painting is involved. Each
// check renders afresh, because an earlier image would not follow the change.
TEST (ColouredDrawableButtonPainting, ToggleChoosesTheOnFillAndPressingDarkensIt)
{
    const juce::Colour fill (0xff808080u), fillOn (0xff20c040u);
    ColouredDrawableButton button (ColouredDrawableButton::rectangleShape);
    button.setSize (40, 20);
    button.setColours (fill, fillOn, cdbClear, cdbClear);

    EXPECT_CDB_PIXEL (renderComponent (button), 20, 10, fill);

    button.setState (juce::Button::buttonDown);
    EXPECT_CDB_PIXEL (renderComponent (button), 20, 10, juce::Colour (0xff5b5b5bu)); // 0x80 / 1.4, truncated

    // Back to normal before toggling; otherwise the next check would see the on fill darkened.
    button.setState (juce::Button::buttonNormal);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_CDB_PIXEL (renderComponent (button), 20, 10, fillOn);

    button.setState (juce::Button::buttonDown);
    // The on fill is darkened from its own value: 0x20, 0xc0 and 0x40 divided by 1.4 and truncated
    // give 0x16, 0x89 and 0x2d.
    EXPECT_CDB_PIXEL (renderComponent (button), 20, 10, fillOn.darker (0.4f));
}

//==============================================================================
// Icon layout: the edge indent follows imageIndent at every layout.

TEST (ColouredDrawableButtonLayout, EdgeIndentIsTheRoundedShareOfTheLargerSide)
{
    // Turning 40 by 20 into 20 by 40 keeps the result at 8, where a share of the smaller side
    // would give 4. The share 0.125 is exact in binary, so 12 x 0.125 is a true half and the
    // rounding case does not hang on float error.
    const struct
    {
        int width, height;
        float indent;
        int expected;
    } cases[] = {
        {40, 20, 0.2f, 8},
        {40, 20, 0.125f, 5},
        {20, 40, 0.2f, 8},
        {10, 10, 0.125f, 1}, // 1.25
        {12, 4, 0.125f, 2},  // 1.5 rounds up
        {40, 20, 0.0f, 0},
    };

    for (const auto& c : cases)
    {
        ColouredDrawableButton button (ColouredDrawableButton::roundedShape);
        // Set while the button still has no size, so the right figure can come only from the
        // resize that follows.
        button.imageIndent.set (c.indent);
        button.setSize (c.width, c.height);
        EXPECT_EQ (button.getEdgeIndent(), c.expected) << c.width << " x " << c.height << " at " << c.indent;

        // The same figure when the indent changes after the size.
        ColouredDrawableButton later (ColouredDrawableButton::roundedShape);
        later.setSize (c.width, c.height);
        // The reverse order: no resize comes after this, so the change of the indent itself has to
        // bring the figure up to date.
        later.imageIndent.set (c.indent);
        EXPECT_EQ (later.getEdgeIndent(), c.expected) << c.width << " x " << c.height << " at " << c.indent << ", set later";
    }
}

TEST (ColouredDrawableButtonLayout, SettingTheIndentMovesTheIconAtOnce)
{
    ColouredDrawableButton button (ColouredDrawableButton::roundedShape);
    // The indent is left at its default here, which comes to 5 on a side of 40, a share of 0.125.
    setRecolouredButtonImages (button, cdbBlackSquareIcon(), cdbBlackSquareIcon(), cdbClear, cdbClear, cdbClear);
    button.setSize (40, 40);

    // Indent 5: the icon covers (5, 5) to (35, 35).
    auto image = renderComponent (button);
    KeepRenderOnFailure keepFirst (image, "indent-5");
    // Column 7 lies between the two indents, so the same pixel turns from black to clear when the
    // icon shrinks. Column 3 is outside at indent 5, and column 12 is still inside at indent 10.
    EXPECT_CDB_PIXEL (image, 7, 20, juce::Colour (0xff000000u));
    EXPECT_CDB_PIXEL (image, 3, 20, cdbClear);

    // Indent 10: the icon shrinks to (10, 10) to (30, 30) without another resize.
    button.imageIndent.set (0.25f);
    image = renderComponent (button);
    KeepRenderOnFailure keepSecond (image, "indent-10");
    EXPECT_EQ (button.getEdgeIndent(), 10);
    EXPECT_CDB_PIXEL (image, 7, 20, cdbClear);
    EXPECT_CDB_PIXEL (image, 12, 20, juce::Colour (0xff000000u));
}

//==============================================================================
// Recoloured icons: black becomes the state's colour; disabled variants are half alpha.

TEST (ColouredDrawableButtonImages, EachStateShowsItsRecolouredIcon)
{
    // Three pure colours, so that an icon taken from the wrong state cannot pass within the
    // tolerance of the comparison.
    const juce::Colour off (0xffff0000u), on (0xff00ff00u), pressed (0xff0000ffu);
    ColouredDrawableButton button (ColouredDrawableButton::roundedShape);
    button.setVisible (true);
    // The two icons serve the off and on states, followed by the colours for off, on and pressed.
    // The pressed colour is one for both toggle states.
    setRecolouredButtonImages (button, cdbBlackSquareIcon(), cdbBlackSquareIcon(), off, on, pressed);
    button.setSize (40, 40);

    const struct
    {
        const char* name;
        bool toggled, down, enabled;
        juce::Colour expected;
    } cases[] = {
        {"off", false, false, true, off},
        {"off pressed", false, true, true, pressed},
        {"off disabled", false, false, false, off.withAlpha ((juce::uint8)0x80)},
        {"on", true, false, true, on},
        {"on pressed", true, true, true, pressed},
        {"on disabled", true, false, false, on.withAlpha ((juce::uint8)0x80)},
    };

    for (const auto& c : cases)
    {
        // One button serves all the rows, so each row sets all three properties. The state comes
        // last because a juce::Button works its state out again when its enablement changes, which
        // would undo a pressed state set by hand.
        button.setEnabled (c.enabled);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setState (c.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        const auto image = renderComponent (button);
        KeepRenderOnFailure keep (image, c.name);
        EXPECT_CDB_PIXEL (image, 20, 20, c.expected) << c.name;
    }
}

TEST (ColouredDrawableButtonImages, TransparentColoursLeaveTheirIconsBlack)
{
    ColouredDrawableButton button (ColouredDrawableButton::roundedShape);
    button.setVisible (true);
    // Only the on colour is visible, and the button is never toggled, so any green here would mean
    // the wrong icon was chosen.
    setRecolouredButtonImages (button, cdbBlackSquareIcon(), cdbBlackSquareIcon(), cdbClear, juce::Colour (0xff00ff00u), cdbClear);
    button.setSize (40, 40);

    EXPECT_CDB_PIXEL (renderComponent (button), 20, 20, juce::Colour (0xff000000u));
    button.setEnabled (false);
    EXPECT_CDB_PIXEL (renderComponent (button), 20, 20, juce::Colour (0xff000000u)); // disabled: still black, still opaque
    button.setEnabled (true);
    button.setState (juce::Button::buttonDown);
    EXPECT_CDB_PIXEL (renderComponent (button), 20, 20, juce::Colour (0xff000000u));
}

TEST (ColouredDrawableButtonImages, AMissingIconChangesNothing)
{
    ColouredDrawableButton button (ColouredDrawableButton::roundedShape);
    button.setSize (40, 40);
    // One missing icon drops the whole call: the icon that was given is not installed either. Both
    // orders are tried, and the normal image stays null after them.
    setRecolouredButtonImages (button, cdbBlackSquareIcon(), nullptr, cdbClear, cdbClear, cdbClear);
    setRecolouredButtonImages (button, nullptr, cdbBlackSquareIcon(), cdbClear, cdbClear, cdbClear);
    EXPECT_EQ (button.getNormalImage(), nullptr);
}

//==============================================================================
// Auto-repeat: the schedule of the repeat timers, then the clicks as the message loop
// delivers them.

TEST (ColouredDrawableButtonRepeat, TimersRunTheDelayThenSlowThenFastTicks)
{
    // The timer callbacks are called by hand and the message loop stays idle until the ticks are
    // done, so the schedule is checked without waiting and no real tick can slip into the count.
    CdbClickRig rig;
    auto& button = rig.button;
    button.autoRepeat.set (true);

    rig.press();
    EXPECT_TRUE (button.isTimerRunning (ColouredDrawableButton::repeatDelayTimer));
    EXPECT_EQ (button.getTimerInterval (ColouredDrawableButton::repeatDelayTimer), 300);
    EXPECT_FALSE (button.isTimerRunning (ColouredDrawableButton::repeatTickTimer));

    // The end of the delay only hands over to the tick timer. It counts no repeat, so the first
    // click comes one slow interval later.
    button.timerCallback (ColouredDrawableButton::repeatDelayTimer);
    EXPECT_FALSE (button.isTimerRunning (ColouredDrawableButton::repeatDelayTimer));
    EXPECT_EQ (button.getTimerInterval (ColouredDrawableButton::repeatTickTimer), 140);

    // Ten repeats at 140 ms, then 60 ms from the eleventh on.
    for (int tick = 1; tick <= 12; ++tick)
    {
        // The interval read after a tick is the wait before the next one. After tick 10 it is
        // still 140, so tick 11 comes slowly, and it is tick 11 that switches to 60.
        button.timerCallback (ColouredDrawableButton::repeatTickTimer);
        EXPECT_EQ (button.getRepeatCount(), tick);
        EXPECT_EQ (button.getTimerInterval (ColouredDrawableButton::repeatTickTimer), tick <= 10 ? 140 : 60) << "after tick " << tick;
    }

    // Each tick posts one click.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.clickTimes.size() >= 12; }));

    // The loop that has just run may also have let the real tick timer fire, which is why the wait
    // asked for at least twelve clicks and not exactly twelve.
    button.mouseUp (cdbMouseEventAtCentre (button));
    EXPECT_FALSE (button.isTimerRunning (ColouredDrawableButton::repeatDelayTimer));
    EXPECT_FALSE (button.isTimerRunning (ColouredDrawableButton::repeatTickTimer));

    // A new press starts over.
    rig.press();
    // The count has to fall back to 0; if it were kept, the next hold would skip the slow repeats.
    EXPECT_EQ (button.getRepeatCount(), 0);
    EXPECT_TRUE (button.isTimerRunning (ColouredDrawableButton::repeatDelayTimer));
    EXPECT_FALSE (button.isTimerRunning (ColouredDrawableButton::repeatTickTimer));
    rig.release();
}

TEST (ColouredDrawableButtonRepeat, HeldButtonRepeatsLateThenFaster)
{
    CdbClickRig rig;
    rig.button.autoRepeat.set (true);

    rig.press();
    // The first click is due at 300 + 140 = 440 ms, so none may have come by the end of the delay.
    rig.holdUntil (300.0);
    EXPECT_TRUE (rig.clickTimes.empty()) << "a click came " << (rig.clickTimes.empty() ? 0.0 : rig.clickTimes.front()) << " ms after the press";

    rig.holdUntil (1500.0);
    // Eight clicks are due by now, at 440, 580 and so on to 1420 ms. Asking for three leaves room
    // for a slow machine.
    EXPECT_GE (rig.clickTimes.size(), 3u);

    // Hold on past the ten slow repeats until a few fast ones have come.
    testing_support::runMessageLoopUntil ([&]
                                          { return rig.clickTimes.size() >= 16; },
                                          8000);
    // A copy, because the release below adds a click of its own and this size is the baseline it
    // is compared with. The length must be asserted, since the gaps below index into it.
    const auto repeats = rig.clickTimes;
    ASSERT_GE (repeats.size(), 16u);

    EXPECT_GE (repeats.front(), 400.0); // 300 + 140, give or take the timer's granularity
    EXPECT_TRUE (std::is_sorted (repeats.begin(), repeats.end()));

    // Gaps: repeats 2 to 11 come at the slow interval, the later ones at the fast one.
    const auto medianGap = [&repeats] (size_t from, size_t to)
    {
        // The median keeps one late tick from deciding the result. The range must not be empty and
        // must start at 1 or later, because each gap looks one click back.
        std::vector<double> gaps;
        for (auto i = from; i < to; ++i)
            gaps.push_back (repeats[i] - repeats[i - 1]);
        std::sort (gaps.begin(), gaps.end());
        return gaps[gaps.size() / 2];
    };
    // The gap at index 11, the first at the fast interval, is left out so that neither group
    // touches the change of pace. Only the order of the two medians is checked, as real timers may
    // run late.
    const auto slow = medianGap (1, 11), fast = medianGap (12, repeats.size());
    EXPECT_LT (fast, slow) << "slow gaps " << slow << " ms, fast gaps " << fast << " ms";

    // Released: the ordinary click of the release, then nothing more.
    rig.release();
    // The click of the release arrives within the mouse-up itself, so it is counted before the
    // loop runs again.
    EXPECT_EQ (rig.clickTimes.size(), repeats.size() + 1);
    // A repeat left running would tick within its delay and its slow interval and post a click.
    ASSERT_TRUE (testing_support::runTimersDueWithin (ColouredDrawableButton::repeatDelayMs));
    ASSERT_TRUE (testing_support::runTimersDueWithin (ColouredDrawableButton::repeatSlowMs));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (rig.clickTimes.size(), repeats.size() + 1);
}

// The rig leaves autoRepeat alone, so this also pins that repeating is off by default. The hold of
// 1500 ms goes far beyond the 440 ms at which a first repeat would come.
TEST (ColouredDrawableButtonRepeat, WithoutAutoRepeatAHeldButtonClicksOnceOnRelease)
{
    CdbClickRig rig;
    rig.press();
    rig.holdUntil (1500.0);
    EXPECT_TRUE (rig.clickTimes.empty());

    rig.release();
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    // Asserted because front() on an empty vector is undefined.
    ASSERT_EQ (rig.clickTimes.size(), 1u);
    // The time shows that the click belongs to the release and not to the press.
    EXPECT_GE (rig.clickTimes.front(), 1500.0);
}
