// One input strip of the streaming console on an emulated console: the tick (called
// directly) writes what moved and links the faders, the console's changes move them, and
// nothing the console holds is written back.

#include "QuelbyAudioRig.h"

#include <gtest/gtest.h>

namespace quelby_audio_tests
{
namespace
{
// Tests a single strip without the page around it, with its timer replaced by direct calls. A test
// seeds the console, builds the strip for one input, moves a fader or lets the console change a
// value, and calls tick to make the strip compare and write. Ticks do not run by themselves here,
// so a test decides exactly how many happen before it looks. Values written by the strip are read
// from the emulated console after receivedChanges has been called.
struct QuelbyStrip : QuelbyAudioRig
{
    // Declared before the strip and the connection because members are destroyed in reverse order:
    // the connection is cut and the strip is gone before the signal goes away.
    sigslot::signal<> manualChange;
    int manualChanges = 0;
    std::unique_ptr<QuelbyChanStrip> strip;
    sigslot::scoped_connection counting;

    // May be called repeatedly in one test. Assigning the connection drops the previous one, so an
    // announcement is counted once however many strips were built before.
    void buildStrip (int index)
    {
        strip = std::make_unique<QuelbyChanStrip> (consoleTree(), index, openChannelConfig, manualChange);
        strip->setSize (109, 375);
        counting = manualChange.connect ([this]
                                         { ++manualChanges; });
    }

    // The window does not own the strip, so the strip is taken out of it before being destroyed.
    // It must also be gone before the base class takes down the session whose tree it was built
    // on.
    void TearDown() override
    {
        window.removeFromDesktop();
        window.removeAllChildren();
        strip.reset();
        QuelbyAudioRig::TearDown();
    }

    // Calls the timer's callback directly, so the outcome does not depend on elapsed time.
    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            strip->timerCallback();
    }

    /** Moves a fader as a held mouse would between ticks. */
    static void move (QuelbyFader& fader, double level) { fader.getSlider().setValue (level, juce::sendNotificationSync); }

    double streamShown() { return strip->getStreamFader().getSlider().getValue(); }
    double headphoneShown() { return strip->getHeadphoneFader().getSlider().getValue(); }
};

// The other inputs stay at 0.5 and linked, so only the strip under test differs from the even
// state.
Inputs withInput (int strip, InputLevels levels)
{
    auto inputs = evenInputs();
    inputs[(size_t)strip] = levels;
    return inputs;
}
} // namespace

// ---- Both faders start from the console; at rest nothing is written ----

TEST_F (QuelbyStrip, BothFadersLoadFromTheConsoleAndTicksAtRestWriteNothing)
{
    startConsole (withInput (4, {0.3f, 0.8f, false}));
    expectNoWrites ([&]
                    {
        buildStrip (4);
        tick (5); });
    // The console holds the float 0.3, which is not the double 0.3 when widened. The comparison
    // therefore holds only if the fader rounds to its own steps, and the ticks above must not take
    // that rounding for a move.
    EXPECT_DOUBLE_EQ (streamShown(), 0.3);
    EXPECT_DOUBLE_EQ (headphoneShown(), 0.8);
    EXPECT_FALSE (strip->linked.get());
    EXPECT_FALSE (strip->getLinkButton().showsLinked());
}

TEST_F (QuelbyStrip, LevelsOutsideTheRangeAreShownClampedAndNeverWrittenBack)
{
    // The stream level of 1.5 is above the range and the headphone level of -1.0 below it. The
    // faders stop at 1.0 and 0.0, and that difference from the console must not count as a move.
    startConsole (withInput (1, {1.5f, -1.0f, false}));
    expectNoWrites ([&]
                    {
        buildStrip (1);
        tick (3); });
    EXPECT_DOUBLE_EQ (streamShown(), 1.0);
    EXPECT_DOUBLE_EQ (headphoneShown(), 0.0);

    // The same for values that arrive later, linked or not.
    forgetReceivedChanges();
    consoleSetsHeadphone (1, 2.0f);
    consoleSetsStream (1, -0.5f);
    tick (3);
    // The record shows what the strip sent, not what the console set itself, so it must be empty
    // although two values have just changed.
    EXPECT_TRUE (receivedChanges().empty());
    EXPECT_DOUBLE_EQ (headphoneShown(), 1.0);
    EXPECT_DOUBLE_EQ (streamShown(), 0.0);
    EXPECT_FLOAT_EQ (consoleHeadphone (1), 2.0f);
    EXPECT_FLOAT_EQ (consoleStream (1), -0.5f);
}

// ---- Linked inputs follow within two ticks, both ways ----

TEST_F (QuelbyStrip, LinkedFadersFollowEachOtherWithinTwoTicks)
{
    struct Case
    {
        const char* what;
        bool moveStream;
    };
    for (const auto& c : {Case{"stream moved", true}, Case{"headphone moved", false}})
    {
        SCOPED_TRACE (c.what);
        // Both levels start equal, so after the move the other fader can reach 0.9 only by
        // following. Both directions are tried because either fader may lead.
        startConsole (withInput (5, {0.4f, 0.4f, true}));
        buildStrip (5);
        move (c.moveStream ? strip->getStreamFader() : strip->getHeadphoneFader(), 0.9);
        tick();
        EXPECT_DOUBLE_EQ (streamShown(), 0.9);
        EXPECT_DOUBLE_EQ (headphoneShown(), 0.9);
        // The first tick already brings the faders on screen together. The console is looked at
        // only after the second, by which both levels must have been written.
        tick();
        testing_support::deliverPostedMessages();
        (void)receivedChanges();
        EXPECT_FLOAT_EQ (consoleStream (5), 0.9f);
        EXPECT_FLOAT_EQ (consoleHeadphone (5), 0.9f);
        // Level and anchor travel in one value, so writing a new level means sending the anchor
        // along; 0.25 is what startConsole put there.
        EXPECT_FLOAT_EQ (consoleAnchor (5), 0.25f); // the anchor goes back as it was
        strip.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (QuelbyStrip, UnlinkedFadersMoveAloneAndWriteOnlyWhatMoved)
{
    startConsole (withInput (3, {0.2f, 0.6f, false}));
    buildStrip (3);
    forgetReceivedChanges();
    move (strip->getStreamFader(), 0.35);
    // Three ticks, yet a single change is expected below: a move is written once and not repeated
    // while the fader rests.
    tick (3);
    EXPECT_DOUBLE_EQ (headphoneShown(), 0.6);
    const auto changes = receivedChanges();
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_TRUE (changes[0].startsWith ("QUELBYSTREAMMIX[3].streammixmixLevel=")) << changes[0];
    EXPECT_FLOAT_EQ (consoleStream (3), 0.35f);

    move (strip->getHeadphoneFader(), 0.1);
    tick (3);
    const auto second = receivedChanges();
    ASSERT_EQ (second.size(), 1u);
    // Strip 3 has its headphone level in MIX node 110, ten times its source index of 11. The
    // stream level uses the strip index directly, hence 3 in the check above.
    EXPECT_TRUE (second[0].startsWith ("MIX[110].mixLevelWithAnchor=")) << second[0];
    EXPECT_FLOAT_EQ (consoleHeadphone (3), 0.1f);
    EXPECT_FLOAT_EQ (consoleStream (3), 0.35f);
}

TEST_F (QuelbyStrip, RestartWritesBothLevelsAndTheLinkedHeadphoneTakesTheStreamLevel)
{
    startConsole (withInput (6, {0.3f, 0.3f, true}));
    buildStrip (6);
    strip->setStreamFader (0.7);
    // The headphone fader is set without a notification, so that the two disagree, 0.7 against
    // 0.2, when the timer is restarted.
    strip->getHeadphoneFader().getSlider().setValue (0.2, juce::dontSendNotification);
    strip->restartLinkTimer();
    // Stopped at once so that the one tick below is the only one. The headphone fader is checked
    // before that tick, so it is the restart itself that brings it to the stream level.
    strip->stopTimer();
    EXPECT_DOUBLE_EQ (headphoneShown(), 0.7);
    tick();
    (void)receivedChanges();
    EXPECT_FLOAT_EQ (consoleStream (6), 0.7f);
    EXPECT_FLOAT_EQ (consoleHeadphone (6), 0.7f);
}

// ---- The console's changes ----

TEST_F (QuelbyStrip, ConsoleChangesMoveTheFadersExceptWhileOneIsHeld)
{
    startConsole (withInput (0, {0.5f, 0.6f, false}));
    buildStrip (0);
    showInWindow (*strip);

    consoleSetsStream (0, 0.25f);
    EXPECT_DOUBLE_EQ (streamShown(), 0.25);
    consoleSetsHeadphone (0, 0.75f);
    EXPECT_DOUBLE_EQ (headphoneShown(), 0.75);

    // Hold the headphone fader: a stream change from the console does not move the stream fader.
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    auto& slider = strip->getHeadphoneFader().getSlider();
    const auto at = window.getLocalPoint (&slider, slider.getLocalBounds().getCentre()).toFloat();
    // Pressed without a release, so the headphone fader counts as held while the console changes
    // the stream level.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f,
                            juce::Time::currentTimeMillis());
    ASSERT_TRUE (strip->getHeadphoneFader().isDragging());
    consoleSetsStream (0, 0.9f);
    EXPECT_DOUBLE_EQ (streamShown(), 0.25);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 1.0f, 0.0f, juce::Time::currentTimeMillis() + 50);
    EXPECT_FALSE (strip->getHeadphoneFader().isDragging());

    // After the release, changes from the console are followed again. This is checked with a new
    // value, 0.4; whether the 0.9 that arrived during the hold is caught up with is not tested.
    consoleSetsStream (0, 0.4f);
    EXPECT_DOUBLE_EQ (streamShown(), 0.4);
}

TEST_F (QuelbyStrip, TheConsoleLinkingAnInputMovesTheHeadphoneFaderToTheStreamLevel)
{
    startConsole (withInput (2, {0.3f, 0.8f, false}));
    buildStrip (2);
    consoleChanges ({"MIX"}, mixNodeOf (2), "mixLink", true);
    EXPECT_TRUE (strip->linked.get());
    EXPECT_TRUE (strip->getLinkButton().showsLinked());
    // The stream level wins when an input becomes linked: the headphone fader goes from 0.8 to 0.3
    // and the stream fader stays.
    EXPECT_DOUBLE_EQ (headphoneShown(), 0.3);

    // Linked, a headphone change from the console is the console's own: the fader stays.
    consoleSetsHeadphone (2, 0.1f);
    EXPECT_DOUBLE_EQ (headphoneShown(), 0.3);
}

// ---- Gestures ----

TEST_F (QuelbyStrip, ADragWritesAndAnnouncesOneManualChange)
{
    startConsole (withInput (4, {0.5f, 0.5f, true}));
    buildStrip (4);
    showInWindow (*strip);
    forgetReceivedChanges();
    drag (strip->getStreamFader(), -40);
    // The drag consists of several mouse moves, but the signal may fire only once for the whole
    // gesture.
    EXPECT_EQ (manualChanges, 1);
    EXPECT_GT (streamShown(), 0.5);
    tick (2);
    (void)receivedChanges();
    // The slider works in doubles and the console holds floats, so the shown value is narrowed
    // before it is compared.
    EXPECT_FLOAT_EQ (consoleStream (4), (float)streamShown());
    EXPECT_FLOAT_EQ (consoleHeadphone (4), (float)streamShown());
}

TEST_F (QuelbyStrip, CtrlReleaseResetsToTheDefaultLevelByLinkState)
{
    struct Case
    {
        const char* what;
        bool link;
        bool headphoneFader;
        float stream, headphone;
    };
    // The default level is 0.71. Unlinked, only the fader under the mouse is reset and the other
    // stays at 0.2; linked, resetting the headphone fader has to bring the stream level to 0.71 as
    // well.
    for (const auto& c : {Case{"stream fader", false, false, 0.71f, 0.2f}, Case{"headphone fader, unlinked", false, true, 0.2f, 0.71f},
                          Case{"headphone fader, linked", true, true, 0.71f, 0.71f}})
    {
        SCOPED_TRACE (c.what);
        startConsole (withInput (1, {0.2f, 0.2f, c.link}));
        buildStrip (1);
        showInWindow (*strip);
        auto& fader = c.headphoneFader ? strip->getHeadphoneFader() : strip->getStreamFader();
        // The distance is zero, so the level can change only through the Ctrl key held at the
        // release.
        drag (fader, 0, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
        // Messages and ticks take turns a few times, so that a reset arriving by message still
        // gets a tick to write it and another for the linked fader to follow.
        for (int i = 0; i < 4; ++i)
        {
            testing_support::deliverPostedMessages();
            tick();
        }
        (void)receivedChanges();
        EXPECT_FLOAT_EQ (consoleStream (1), c.stream);
        EXPECT_FLOAT_EQ (consoleHeadphone (1), c.headphone);
        window.removeFromDesktop();
        window.removeAllChildren();
        strip.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (QuelbyStrip, AGreyedStripIgnoresTheResetGesture)
{
    startConsole (withInput (1, {0.2f, 0.2f, false}));
    buildStrip (1);
    showInWindow (*strip);
    strip->setStripEnabled (false);
    EXPECT_FALSE (strip->getStreamFader().isEnabled());
    // An alpha of 0.4 is 102/255, one of the steps JUCE can store, so no wide tolerance is needed.
    EXPECT_FLOAT_EQ (strip->getLinkButton().getAlpha(), 0.4f);
    expectNoWrites ([&]
                    { drag (strip->getStreamFader(), 0, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)); });
}

TEST_F (QuelbyStrip, TheLinkButtonFlipsTheConsoleLinkAndAnnouncesOnce)
{
    startConsole (withInput (5, {0.4f, 0.4f, true}));
    buildStrip (5);
    click (strip->getLinkButton());
    EXPECT_EQ (manualChanges, 1);
    (void)receivedChanges();
    EXPECT_FALSE (consoleLink (5));
    // The button shows the link as the session's tree reports it, so its look is checked only
    // after pending messages have been delivered.
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (strip->getLinkButton().showsLinked());
}

TEST_F (QuelbyStrip, OnlyTheMicrophoneInputsOfferTheirSetup)
{
    startConsole (evenInputs());
    // Declared before the connection, so it outlives the slot that writes to it.
    std::vector<int> asked;
    sigslot::scoped_connection c = openChannelConfig.connect ([&] (int i)
                                                              { asked.push_back (i); });
    for (int i = 0; i < quelbyStripCount; ++i)
    {
        SCOPED_TRACE (i);
        buildStrip (i);
        // Only strips 0 to 2 have the setup button, and a click must send the strip's own index,
        // which gives the list 0, 1, 2 at the end.
        EXPECT_EQ (strip->getConfigButton().isVisible(), i < 3);
        if (i < 3)
            click (strip->getConfigButton());
    }
    EXPECT_EQ (asked, (std::vector<int>{0, 1, 2}));
}

TEST_F (QuelbyStrip, LayoutCentresTheFadersInNarrowStrips)
{
    startConsole (evenInputs());
    buildStrip (0);
    // The two faders and the gap of 2 between them are centred as a block. At 109 they cover 19 to
    // 53 and 55 to 90, leaving 19 on either side; at 98 the margins are 13, and at 99 they are 14.
    // Odd pixels go into a fader's width, which is why the stream fader is 34 or 35 wide.
    for (const auto& [width, streamX, streamW, headX, headW] : std::vector<std::array<int, 5>>{{109, 19, 34, 55, 35}, {98, 13, 35, 50, 35}, {99, 14, 34, 50, 35}})
    {
        SCOPED_TRACE (width);
        strip->setSize (width, 375);
        EXPECT_EQ (strip->getStreamFader().getBounds(), juce::Rectangle<int> (streamX, 88, streamW, 185));
        EXPECT_EQ (strip->getHeadphoneFader().getBounds(), juce::Rectangle<int> (headX, 88, headW, 185));
    }
    // The strip still has the last width from the table, 99. The button fills that width and ends
    // at the strip's bottom edge, 341 + 34 = 375.
    EXPECT_EQ (strip->getConfigButton().getBounds(), juce::Rectangle<int> (0, 341, 99, 34));
    EXPECT_EQ (strip->getChannelIconBox(), juce::Rectangle<int> (38, 13, 22, 30));
}

// ---- The real timer ----

TEST_F (QuelbyStrip, TheRunningTimerCarriesAMoveToTheConsole)
{
    startConsole (withInput (4, {0.5f, 0.5f, true}));
    buildStrip (4);
    // The one test here that leaves the ticks to the running timer, so the result has to be waited
    // for on the message loop.
    strip->linkTimerRunning.set (true);
    move (strip->getStreamFader(), 0.15);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       {
        (void)receivedChanges();
        return consoleStream (4) == 0.15f && consoleHeadphone (4) == 0.15f; }));
    // Clearing the property must stop the timer at once, since the next line checks it without
    // letting any messages run.
    strip->linkTimerRunning.set (false);
    EXPECT_FALSE (strip->isTimerRunning());
}
} // namespace quelby_audio_tests
