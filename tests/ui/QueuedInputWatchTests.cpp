// A click that the framework's X connection read during a long turn of the message thread,
// given by the test display's own pointer to a real window: it reaches the button it was
// given to, where without the watch it waits for the next event from the server.

#include "knobs/DisplayPointer.h"

#include "support/MessageLoop.h"
#include "ui/shell/x11/QueuedInputWatch.h"

#include <gtest/gtest.h>

namespace
{
/** The window's place: the screen's bottom right corner, away from the middle where other
    tests' windows open. */
juce::Rectangle<int> windowArea()
{
    const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto total = screen != nullptr ? screen->totalArea : juce::Rectangle<int> (0, 0, 640, 480);
    return juce::Rectangle<int> (300, 200).withPosition (total.getRight() - 320, total.getBottom() - 220);
}
} // namespace

TEST (QueuedInputWatch, AClickReadDuringALongTurnOfTheMessageThreadReachesItsButton)
{
    testing_support::DisplayPointer pointer;
    ASSERT_TRUE (pointer.isAvailable()) << "the test display offers no pointer test extension (XTest)";
    QueuedInputWatch watch;

    juce::Component window;
    juce::TextButton button{"Close"};
    int clicks = 0;
    button.onClick = [&clicks]
    { ++clicks; };
    window.setBounds (windowArea());
    window.addAndMakeVisible (button);
    button.setBounds (20, 20, 120, 40);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_NE (window.getPeer(), nullptr);
    const auto nativeWindow = (unsigned long)(juce::pointer_sized_uint)window.getPeer()->getNativeHandle();

    const auto centre = button.getScreenBounds().getCentre();
    pointer.moveTo (centre);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return pointer.windowUnderPointer() == nativeWindow; }))
        << "the window never came under the pointer";
    pointer.moveTo (centre + juce::Point<int> (1, 0));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return button.isOver(); }))
        << "the pointer's moves never reached the button";
    // The hover's repaint is drawn first: the server's answer to a drawing wakes the socket.
    ASSERT_TRUE (testing_support::runTimersDueWithin (100));

    // One turn of the message thread in which the click is given and the framework's
    // connection then waits for a reply, as a paint's sync does: the press and release come in
    // with it and lie in Xlib's queue when the turn ends, with the socket empty.
    bool turnEnded = false;
    juce::MessageManager::callAsync ([&]
                                     {
                                         pointer.press (true);
                                         pointer.press (false);
                                         pointer.windowUnderPointer(); // answered once the server made both events
                                         juce::ignoreUnused (juce::ModifierKeys::getCurrentModifiersRealtime()); // a pointer query on the framework's connection
                                         turnEnded = true; });
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return turnEnded; }));
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return clicks == 1; },
                                                       3000))
        << "the click never reached the button";
    EXPECT_GE (watch.getHandOverCount(), 1) << "the click came through the watch";
    window.removeFromDesktop();
}
