// The console's knobs dragged by the test display's own pointer over a real window: the
// press, the moves and the release come from the X server and pass through the framework's
// native window, as a user's hand makes them. Straight up turns a knob up and straight down
// turns it down, 40 pixels by 16 % of its range (250 pixels for the whole range).

#include "DisplayPointer.h"

#include "support/MessageLoop.h"
#include "ui/console/processors/VoiceEffectEditor.h"
#include "ui/console/source/ConfigRotarySlider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace knob_drag_tests
{
namespace
{
/** A knob as the product sets it up, in a real window on the display. */
struct KnobCase
{
    const char* name;
    /** Builds the knob into its holder and returns the slider a user turns. */
    std::function<juce::Slider&(juce::Component& holder)> build;
    double start, afterUp, afterDown;
};

struct NoListener final : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override {}
};

/** What a knob received from the pointer, in the knob's coordinates. The waits read this,
    never Component::isMouseOver or MouseInputSource::getScreenPosition: those ask the server
    on the framework's own connection, which can leave the next events in Xlib's queue,
    unread until some later event arrives. */
struct MouseRecord final : juce::MouseListener
{
    int presses = 0, releases = 0;
    juce::Point<int> last{-1000, -1000};

    void mouseEnter (const juce::MouseEvent& e) override { last = e.getPosition(); }
    void mouseMove (const juce::MouseEvent& e) override { last = e.getPosition(); }
    void mouseDrag (const juce::MouseEvent& e) override { last = e.getPosition(); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        ++presses;
        last = e.getPosition();
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        ++releases;
        last = e.getPosition();
    }
};

constexpr int dragPixels = 40;

/** The window's place: the screen's bottom right corner, away from the middle where other
    tests' windows open. */
juce::Rectangle<int> windowArea()
{
    const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto total = screen != nullptr ? screen->totalArea : juce::Rectangle<int> (0, 0, 640, 480);
    return juce::Rectangle<int> (300, 260).withPosition (total.getRight() - 320, total.getBottom() - 280);
}
} // namespace

TEST (KnobDragThroughTheDisplay, StraightUpTurnsAKnobUpAndStraightDownTurnsItDown)
{
    testing_support::DisplayPointer pointer;
    ASSERT_TRUE (pointer.isAvailable()) << "the test display offers no pointer test extension (XTest)";

    // The look and the listener outlive the knobs that use them.
    juce::LookAndFeel_V4 look;
    NoListener listener;
    std::unique_ptr<ConfigRotarySlider> sourceKnob;
    juce::Slider echoKnob;

    const KnobCase cases[] = {
        {"source processing knob", [&] (juce::Component& holder) -> juce::Slider&
         {
             // The basic processing amounts: 0 to 100 in steps of 1, mirrored in `value`.
             sourceKnob = std::make_unique<ConfigRotarySlider> (1);
             sourceKnob->setRange (0.0, 100.0, 1.0);
             sourceKnob->value.set (31);
             holder.addAndMakeVisible (*sourceKnob);
             sourceKnob->setBounds (100, 80, 85, 85);
             return sourceKnob->getSlider();
         },
         31.0, 47.0, 15.0},
        {"voice effect knob", [&] (juce::Component& holder) -> juce::Slider&
         {
             // As the echo editor sets up its knobs: 0 to 1 without a step.
             setUpEffectRotary (holder, echoKnob, look, 1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, 0.0, 1.0,
                                0.0, "Echo", listener);
             echoKnob.setBounds (100, 80, 85, 85);
             echoKnob.setValue (0.5, juce::dontSendNotification);
             return echoKnob;
         },
         0.5, 0.66, 0.34},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component window;
        window.setBounds (windowArea());
        auto& knob = c.build (window);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_NE (window.getPeer(), nullptr);

        const auto nativeWindow = (unsigned long)(juce::pointer_sized_uint)window.getPeer()->getNativeHandle();
        MouseRecord received;
        knob.addMouseListener (&received, false);
        const auto localCentre = knob.getLocalBounds().getCentre();

        for (const int dy : {-dragPixels, dragPixels})
        {
            const double expected = dy < 0 ? c.afterUp : c.afterDown;
            knob.setValue (c.start, juce::dontSendNotification);
            const auto centre = knob.getScreenBounds().getCentre();
            const auto move = juce::Point<int> (0, dy);
            const int presses = received.presses, releases = received.releases;

            // The server maps the window once the framework's requests reach it; then the
            // pointer's moves over it reach the knob.
            pointer.moveTo (centre);
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return pointer.windowUnderPointer() == nativeWindow; }))
                << "the window never came under the pointer at " << centre.toString();
            pointer.moveTo (centre + juce::Point<int> (1, 0));
            pointer.moveTo (centre);
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return received.last == localCentre; }))
                << "the pointer's moves never reached the knob";

            pointer.press (true);
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return received.presses == presses + 1; }));
            pointer.moveTo (centre + move / 2);
            pointer.moveTo (centre + move);
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return received.last == localCentre + move; }));
            pointer.press (false);
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return received.releases == releases + 1; }));

            EXPECT_NEAR (knob.getValue(), expected, 1e-9) << (dy < 0 ? "dragged up" : "dragged down");
            if (sourceKnob != nullptr && &knob == &sourceKnob->getSlider())
            {
                EXPECT_EQ ((double)sourceKnob->value.get(), expected) << "the amount the knob edits follows the turn";
            }
        }
        knob.removeMouseListener (&received);
        window.removeFromDesktop();
    }
}
} // namespace knob_drag_tests
