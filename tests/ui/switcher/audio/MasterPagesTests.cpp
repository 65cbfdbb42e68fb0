/*
 * Runs the delay page and the compressor page of the master output against an emulated switcher,
 * in both directions: what the user does on a page must reach the switcher as the right OSC
 * messages, and what the switcher reports must show on the page. The session's model sits between
 * the two. Most tests prepare the model, take a mark, act, and then compare what the switcher
 * received since that mark, so the mark has to come after the preparation. Pages do their work
 * once their active property is set.
 */
#include "ui/switcher/audio/ZantorMasterPages.h"

#include "switcher/ZantorInfo.h"

#include "HeadlessWindow.h"
#include "SwitcherAudioSessionRig.h"

#include <gtest/gtest.h>

using switcher_audio_testing::SwitcherAudioFixture;
using zantor_audio::DelayPanel;
using zantor_audio::LevorantPanel;

namespace
{
// These prefixes narrow the received messages to the block under test, so other traffic to the
// switcher does not disturb the comparison.
const juce::String delayAddress = "/masterAudioProcessing/delay/";
const juce::String compAddress = "/masterAudioProcessing/comp/";

// The page is held by pointer because it needs the session and key that the base fixture prepares
// in SetUp().
struct DelayPageFixture : SwitcherAudioFixture
{
    std::unique_ptr<DelayPanel> page;

    void SetUp() override
    {
        SwitcherAudioFixture::SetUp();
        // A fatal assertion in the base SetUp() leaves just that function, so without this check
        // the page would be built on a rig that is not ready.
        if (HasFatalFailure())
            return;
        page = std::make_unique<DelayPanel> (*session, deviceUID, keepOpen);
        page->setSize (859, 342);
        follow();
        page->active.set (true);
    }

    void TearDown() override
    {
        // The page goes first because it was built on the session, which the base fixture takes
        // down.
        page.reset();
        SwitcherAudioFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }

    // Prepares one case in the model and is unrelated to the SetUp() of the test framework, from
    // which it differs by case alone. Unit 0 shows frames and unit 1 milliseconds; the delay
    // itself is kept in milliseconds in both.
    void setUp (int unit, int frameRate, int ms)
    {
        model().masterDelay.displayUnit.set (ZantorInfo::AudioDelayUnit (unit));
        model().frameRate.set (frameRate);
        model().masterDelay.valueMs.set (ms);
    }
};
} // namespace

TEST_F (DelayPageFixture, StepsReachTheSwitcherAndStopAtTheEnds)
{
    struct Case
    {
        const char* what;
        int unit, frameRate, startMs;
        bool plus;
        int expectedMs;
        const char* shown;
        bool minusEnabled, plusEnabled;
    };
    // A frame at 25 fps lasts 1000 / 25 = 40 ms. Code 29 stands for 29.97 fps, where a frame
    // counts as 33 ms, so 66 + 33 = 99 shows as 3. From 480 a frame would give 520, which is
    // clamped to 500; 500 / 40 = 12.5 is shown rounded, as 13.
    const std::vector<Case> cases{
        {"minus at 1 ms gives 0 and disables minus", 1, 25, 1, false, 0, "0", false, true},
        {"plus at 499 ms gives 500 and disables plus", 1, 25, 499, true, 500, "500", true, false},
        {"a frame at 25 fps adds 40 ms", 0, 25, 0, true, 40, "1", true, true},
        {"a frame at 29.97 fps adds 33 ms", 0, 29, 66, true, 99, "3", true, true},
        {"a frame step clamps at 500", 0, 25, 480, true, 500, "13", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setUp (c.unit, c.frameRate, c.startMs);
        const auto mark = this->mark();
        // Calling the handler directly acts at once, so model, text and enablement can be read on
        // the next lines without running the message loop.
        page->buttonClicked (c.plus ? &page->getPlusButton() : &page->getMinusButton());
        EXPECT_EQ (model().masterDelay.valueMs.get(), c.expectedMs);
        EXPECT_EQ (page->getValueEditor().getText(), c.shown);
        EXPECT_EQ (page->getMinusButton().isEnabled(), c.minusEnabled);
        EXPECT_EQ (page->getPlusButton().isEnabled(), c.plusEnabled);
        // The message carries the new delay in milliseconds, also when the step was a frame.
        EXPECT_EQ (sent (mark, 1, delayAddress), lines ({"/masterAudioProcessing/delay/value_ms i:" + juce::String (c.expectedMs)}));
    }
}

TEST_F (DelayPageFixture, AStepAtTheLimitAndAStepInAnUnknownFrameRateSendNothing)
{
    setUp (1, 25, 0);
    auto mark = this->mark();
    page->buttonClicked (&page->getMinusButton());
    EXPECT_FALSE (page->getMinusButton().isEnabled());

    // Code 27 has no frame length. The page shows 0 but must leave the stored 200 ms alone, and a
    // step of unknown length changes nothing.
    setUp (0, 27, 200);
    mark = this->mark();
    EXPECT_EQ (page->getValueEditor().getText(), "0");
    page->buttonClicked (&page->getPlusButton());
    EXPECT_EQ (model().masterDelay.valueMs.get(), 200);
    EXPECT_EQ (sent (mark, 0, delayAddress), "");
}

namespace
{
/** The delay page in a window beside another field, so that typing, Return and a focus
    change run as a user's would. */
struct DelayTypingFixture : DelayPageFixture
{
    std::unique_ptr<testing_support::HeadlessWindow> window;
    juce::TextEditor elsewhere;

    void SetUp() override
    {
        DelayPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<testing_support::HeadlessWindow>();
        window->setBounds (0, 0, 859, 400);
        window->addAndMakeVisible (*page);
        elsewhere.setBounds (0, 360, 100, 20);
        window->addAndMakeVisible (elsewhere);
        // JUCE gives keyboard focus to components that are showing, so the window has to be on the
        // desktop and visible before a test can type. The other field lies at y = 360, below the
        // page, which is 342 high.
        window->addToDesktop (0);
        window->setVisible (true);
    }

    void TearDown() override
    {
        // The window refers to the page as its child without owning it, so it is taken down while
        // the page still exists.
        window.reset();
        DelayPageFixture::TearDown();
    }

    /** Clicks into the editor and types `text` over what it shows, key by key. */
    void type (const juce::String& text)
    {
        auto& editor = page->getValueEditor();
        editor.grabKeyboardFocus();
        // With everything selected, the first character replaces the shown text and the following
        // ones are appended to it.
        editor.selectAll();
        for (auto c : text)
            editor.insertTextAtCaret (juce::String::charToString (c));
        // The editor reports text changes through posted messages. Delivering them here lets the
        // page react to the typing before a test looks at it.
        testing_support::deliverPostedMessages();
    }
};
} // namespace

TEST_F (DelayTypingFixture, ATypedValueIsSentOnceWhenCommitted)
{
    struct Case
    {
        const char* what;
        bool byReturn;
    };
    for (const auto& c : {Case{"Return", true}, Case{"focus loss", false}})
    {
        SCOPED_TRACE (c.what);
        // Both cases start from 250 again, so 120 is a real change in the second one too.
        setUp (1, 25, 250);
        const auto mark = this->mark();
        type ("120");
        EXPECT_EQ (model().masterDelay.valueMs.get(), 250) << "nothing while typing";
        EXPECT_EQ (page->getValueEditor().getText(), "120");
        if (c.byReturn)
            page->getValueEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else
            elsewhere.grabKeyboardFocus();
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return model().masterDelay.valueMs.get() == 120; }));
        // The prefix "/" matches any OSC address, so this also shows that the commit sent nothing
        // besides the delay.
        EXPECT_EQ (sent (mark, 1, "/"), lines ({"/masterAudioProcessing/delay/value_ms i:120"}));
        // A second commit without new typing sends nothing.
        page->getValueEditor().grabKeyboardFocus();
        elsewhere.grabKeyboardFocus();
        testing_support::deliverPostedMessages();
        // The count still includes the message of the first commit, so 1 means that nothing was
        // added.
        EXPECT_EQ (rig->quietSince (mark).size(), 1);
    }

    // Escape shows the switcher's value again and sends nothing.
    const auto mark = this->mark();
    type ("7");
    // The 120 expected below is the value left by the last case of the loop.
    page->getValueEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    testing_support::deliverPostedMessages();
    EXPECT_EQ (page->getValueEditor().getText(), "120");
    // Losing the focus normally commits. After Escape the typed 7 has been given up, so this must
    // send nothing.
    elsewhere.grabKeyboardFocus();
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
}

TEST_F (DelayTypingFixture, TypedValuesAreClampedConvertedAndShownNormalised)
{
    struct Case
    {
        const char* what;
        int unit, frameRate;
        const char* typed;
        int expectedMs;
        const char* shown;
    };
    // At 50 fps a frame is 20 ms, so 5 frames are 100 ms. At an unknown rate typed frames come to
    // 0 ms, and that is sent, unlike a button step at such a rate, which leaves the delay as it
    // is.
    const std::vector<Case> cases{
        {"999 ms is clamped to 500", 1, 25, "999", 500, "500"},
        {"5 frames at 50 fps are 100 ms", 0, 50, "5", 100, "5"},
        {"frames at an unknown rate give 0", 0, 27, "12", 0, "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setUp (c.unit, c.frameRate, 250);
        const auto mark = this->mark();
        type (c.typed);
        page->getValueEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return model().masterDelay.valueMs.get() == c.expectedMs; }));
        // The text is written anew from the stored value, so a typed 999 turns into the 500 that
        // was sent.
        EXPECT_EQ (page->getValueEditor().getText(), c.shown);
        EXPECT_EQ (sent (mark, 1, delayAddress), lines ({"/masterAudioProcessing/delay/value_ms i:" + juce::String (c.expectedMs)}));
    }
}

TEST_F (DelayPageFixture, TheUnitChangesOnlyTheDisplay)
{
    setUp (1, 25, 120);
    EXPECT_EQ (page->getValueEditor().getText(), "120");
    EXPECT_TRUE (page->getMillisecondsToggle().getToggleState());

    auto mark = this->mark();
    // Milliseconds are chosen already, so pressing that toggle again sends nothing.
    page->buttonClicked (&page->getMillisecondsToggle());
    EXPECT_EQ (sent (mark, 0, delayAddress), "");

    // 120 ms at 25 fps are 120 / 40 = 3 frames. The display unit is the one thing sent, and the
    // delay keeps its milliseconds.
    page->buttonClicked (&page->getFramesToggle());
    EXPECT_EQ (model().masterDelay.valueMs.get(), 120);
    EXPECT_EQ (page->getValueEditor().getText(), "3");
    EXPECT_TRUE (page->getFramesToggle().getToggleState());
    EXPECT_FALSE (page->getMillisecondsToggle().getToggleState());
    EXPECT_EQ (sent (mark, 1, delayAddress), lines ({"/masterAudioProcessing/delay/display_unit i:0"}));
}

TEST_F (DelayPageFixture, ReportsFromTheSwitcherShowAndABadFrameRateShowsZero)
{
    setUp (0, 25, 0);
    juce::OSCMessage value ("/masterAudioProcessing/delay/value_ms");
    value.addInt32 (200);
    // 200 ms at 25 fps are 200 / 40 = 5 frames. The report travels over the network, so the test
    // waits for the text itself to change.
    rig->push (value);
    ASSERT_TRUE (rig->waitFor ([&]
                               { return page->getValueEditor().getText() == "5"; }));

    // A frame-rate code the table lacks (a show from elsewhere) shows 0 frames.
    const auto mark = this->mark();
    model().frameRate.set (27);
    EXPECT_EQ (page->getValueEditor().getText(), "0");
    // Nothing is written back.
    EXPECT_EQ (sent (mark, 0, delayAddress), "");
}

TEST_F (DelayPageFixture, AnInactivePageStopsFollowingTheKeyAndLayoutIsAtItsPlaces)
{
    // Minus, editor and plus stand in a row with gaps of 13, centred on the 859 wide page: from
    // 342 to 517 leaves 342 at both sides.
    EXPECT_EQ (page->getMinusButton().getBounds(), juce::Rectangle<int> (342, 156, 27, 27));
    EXPECT_EQ (page->getValueEditor().getBounds(), juce::Rectangle<int> (382, 147, 95, 46));
    EXPECT_EQ (page->getPlusButton().getBounds(), juce::Rectangle<int> (490, 156, 27, 27));
    EXPECT_EQ (page->getFramesToggle().getBounds(), juce::Rectangle<int> (273, 228, 28, 28));
    EXPECT_EQ (page->getMillisecondsToggle().getBounds(), juce::Rectangle<int> (456, 228, 28, 28));

    setUp (1, 25, 70);
    // Once inactive, the page ignores the change of key. Its subscription stays with the previous
    // switcher, so the new delay below still shows. The compressor page differs here: it detaches
    // when it becomes inactive.
    page->active.set (false);
    deviceUID.set (emptySessionKey);
    // Still subscribed to the switcher it last followed.
    model().masterDelay.valueMs.set (80);
    EXPECT_EQ (page->getValueEditor().getText(), "80");
}

// ---- master compressor ----

namespace
{
// Unlike the delay fixture, this one leaves the page inactive, so a test can fill the model first
// and see what activation takes over.
struct CompressorPageFixture : SwitcherAudioFixture
{
    std::unique_ptr<LevorantPanel> page;

    void SetUp() override
    {
        SwitcherAudioFixture::SetUp();
        if (HasFatalFailure())
            return;
        page = std::make_unique<LevorantPanel> (*session, deviceUID);
        page->setSize (859, 342);
        follow();
    }

    void TearDown() override
    {
        page.reset();
        SwitcherAudioFixture::TearDown();
    }

    ZantorInfo::CompressorBlock& masterComp() { return rig->model().masterComp; }
};
} // namespace

TEST_F (CompressorPageFixture, FollowsTheSwitcherOnlyWhileActive)
{
    masterComp().threshold.set (-30.0f);
    masterComp().on.set (true);
    // Before activation the page holds its own default and not the switcher's -30.
    EXPECT_FLOAT_EQ (page->parameters().threshold.get(), -20.0f);

    // Activation copies from the switcher to the page, then links the two so that later changes
    // pass both ways.
    page->active.set (true);
    EXPECT_FLOAT_EQ (page->parameters().threshold.get(), -30.0f);
    EXPECT_TRUE (page->getOnToggle().getToggleState());

    // Edits on the page reach the switcher; reports from the switcher reach the page.
    auto mark = this->mark();
    page->parameters().gain.set (4.0f);
    EXPECT_EQ (sent (mark, 1, compAddress), lines ({"/masterAudioProcessing/comp/gain f:4"}));
    juce::OSCMessage report ("/masterAudioProcessing/comp/ratio");
    report.addFloat32 (3.0f);
    rig->push (report);
    // 3 has an exact float representation, so the plain comparison works.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return page->parameters().ratio.get() == 3.0f; }));

    // Closed, the page is detached.
    page->active.set (false);
    masterComp().threshold.set (-40.0f);
    // Detaching keeps the last values shown: the page stays at -30 and does not go back to its
    // default.
    EXPECT_FLOAT_EQ (page->parameters().threshold.get(), -30.0f);
    mark = this->mark();
    page->parameters().attack.set (5.0f);
    EXPECT_EQ (sent (mark, 0, compAddress), "");
}

TEST_F (CompressorPageFixture, SetToDefaultSendsTheFactoryValuesInOrder)
{
    // The six values all differ from the defaults, since a parameter already at its default would
    // send nothing and the list below would be shorter.
    masterComp().on.set (true);
    masterComp().threshold.set (-35.0f);
    masterComp().ratio.set (4.0f);
    masterComp().attack.set (3.0f);
    masterComp().release.set (100.0f);
    masterComp().gain.set (6.0f);
    page->active.set (true);

    const auto mark = this->mark();
    page->getDefaultButton().triggerClick();
    // The order is part of the check: the compressor is switched off first, and its parameters are
    // changed after that.
    EXPECT_EQ (sent (mark, 6, compAddress), lines ({"/masterAudioProcessing/comp/on i:0", "/masterAudioProcessing/comp/threshold f:-20",
                                                    "/masterAudioProcessing/comp/ratio f:2", "/masterAudioProcessing/comp/attack f:1",
                                                    "/masterAudioProcessing/comp/release f:20", "/masterAudioProcessing/comp/gain f:2"}));
    EXPECT_FALSE (page->getOnToggle().getToggleState());

    // Already at the defaults: nothing more goes out.
    const auto again = this->mark();
    page->setToDefault();
    EXPECT_EQ (sent (again, 0, compAddress), "");
}

TEST_F (CompressorPageFixture, TheToggleFlipsOnAndAChangedSwitcherIsUnlinkedBeforeTheNewIsLinked)
{
    page->active.set (true);
    auto mark = this->mark();
    page->getOnToggle().triggerClick();
    EXPECT_EQ (sent (mark, 1, compAddress), lines ({"/masterAudioProcessing/comp/on i:1"}));

    // Another switcher: the old one must keep its values and get nothing of the new one's,
    // and the page takes the new one's values.
    auto& booth = useSecondSwitcher();
    auto& otherComp = booth.model().masterComp;
    // -33 differs from the default threshold of -20, so the page can show it only by having taken
    // it from the second switcher.
    otherComp.threshold.set (-33.0f);
    mark = this->mark();
    // Lets the messages of the preparation arrive before the mark is taken. Otherwise a late one
    // would look like something written by the binding.
    booth.waitUntilDelivered();
    const auto boothMark = booth.mark();
    deviceUID.set (booth.key);
    EXPECT_FLOAT_EQ (page->parameters().threshold.get(), -33.0f);
    // The first switcher's compressor was turned on above and the second one's was not. If the
    // page took the new values while still linked to the old switcher, it would turn the
    // compressor off here.
    EXPECT_TRUE (masterComp().on.get());
    EXPECT_EQ (booth.quietSince (boothMark), juce::StringArray()) << "binding writes nothing";

    page->parameters().threshold.set (-12.0f);
    EXPECT_FLOAT_EQ (otherComp.threshold.get(), -12.0f);
    // The edit goes to the newly linked switcher alone; the first one still has its default
    // threshold.
    EXPECT_FLOAT_EQ (masterComp().threshold.get(), -20.0f);
    EXPECT_EQ (booth.receivedSince (boothMark, 1), juce::StringArray{"/masterAudioProcessing/comp/threshold f:-12"});
    // The mark dates from before the change of key, so this covers the unlinking, the new link and
    // the edit after it.
    EXPECT_EQ (sent (mark, 0, compAddress), "");
}
