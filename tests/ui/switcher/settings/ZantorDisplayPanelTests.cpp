// The display brightness page against a switcher in a real session slot, its ticks driven by
// hand: what a tick writes after many slider moves, what an idle tick writes, and which of
// the switcher's reports move the slider. Also the device configuration frame showing the
// outputs and display pages for their modes.

#include "ZantorSettingsPageRig.h"

#include "HeadlessWindow.h"

#include "switcher/ZantorInfo.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorDisplayPanel.h"
#include "ui/switcher/settings/ZantorOutputsPanel.h"

#include <gtest/gtest.h>

using namespace switcher_testing;

namespace
{
using UID = BaseSessionInfo::UID;

// Moves the brightness slider or lets the emulator report a value, then calls the panel's timer
// callback by hand to see what a tick writes. A user's move waits for the next tick, which sends
// one display message and one buttons message with the latest value. A buttons report travels
// through the session's model to the slider and must not come back as a write. During a drag the
// user's value takes precedence over reports, and after release the reports move the slider again.
// The last test covers the surrounding frame, which shows one page or another according to its
// mode.
struct DisplayPageTest : ZantorSettingsPageFixture
{
    // The panel keeps watching this property, so it is declared first and outlives the panel.
    Property_Base<UID> selected{emptySessionKey};
    std::unique_ptr<ZantorDisplayPanel> panel;

    void SetUp() override
    {
        ZantorSettingsPageFixture::SetUp();
        panel = std::make_unique<ZantorDisplayPanel> (session.get(), &selected);
        panel->setSize (751, 611);
        // Selected after the panel was built, so each test also goes through the change from no
        // switcher to this one.
        selected.set (rig->key);
    }

    void TearDown() override
    {
        // The panel uses the session, so it goes before the base takes the session down.
        panel.reset();
        ZantorSettingsPageFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }
};
} // namespace

TEST_F (DisplayPageTest, ATickWritesTheLastPositionOnceAndAnIdleTickNothing)
{
    ASSERT_TRUE (panel->isTicking());
    EXPECT_EQ (panel->getSlider().getValue(), 0.0); // not reported yet
    const auto mark = settledMark (*rig);
    // Because 101 is prime, the 50 values all differ and each call is a real move within 0 to 100.
    // The last is 50 * 37 = 1850, and 1850 % 101 = 32, so both messages must carry 32.
    for (int i = 1; i <= 50; ++i)
        panel->getSlider().setValue ((i * 37) % 101, juce::sendNotificationSync);
    const int last = (50 * 37) % 101;
    panel->timerCallback();
    const juce::StringArray expected{"/device/brightness/display i:" + juce::String (last), "/device/brightness/buttons i:" + juce::String (last)};
    rig->receivedSince (mark, 2);
    EXPECT_EQ (rig->quietSince (mark), expected);

    const auto idle = rig->mark();
    // With no move since the last write, further ticks have nothing to send, however many follow.
    for (int i = 0; i < 3; ++i)
        panel->timerCallback();
    EXPECT_EQ (rig->quietSince (idle), juce::StringArray());
}

TEST_F (DisplayPageTest, TheButtonsReportMovesTheSliderWithoutEchoTheDisplayReportNothing)
{
    const auto mark = settledMark (*rig);
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/brightness/buttons", 70), [&]
                         { return model().device.brightness.get() == 70.0f; }));
    EXPECT_EQ (panel->getSlider().getValue(), 70.0);
    // The report moved the slider from outside; a tick straight after would reveal it if that
    // counted as a user's move.
    panel->timerCallback();
    // This report changes nothing the test could wait for, so it waits until the message has been
    // handled and then delivers what was posted.
    ASSERT_TRUE (rig->pushAndWaitHandled (juce::OSCMessage ("/device/brightness/display", 20)));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (panel->getSlider().getValue(), 70.0);
    panel->timerCallback();
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
}

TEST_F (DisplayPageTest, AReportOutsideTheRangeIsShownClampedAndNeverWrittenBack)
{
    struct Case
    {
        int reported;
        double shown;
    };
    // The slider stops at its ends while the model keeps the number as reported. For 150 the
    // slider shows 100 and the model holds 150, and a tick must not take that difference for a
    // move and write 100.
    for (const auto& c : {Case{150, 100.0}, Case{-20, 0.0}, Case{255, 100.0}})
    {
        SCOPED_TRACE (c.reported);
        const auto mark = settledMark (*rig);
        ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/brightness/buttons", c.reported), [&]
                             { return model().device.brightness.get() == (float)c.reported; }));
        EXPECT_EQ (panel->getSlider().getValue(), c.shown);
        for (int i = 0; i < 3; ++i)
            panel->timerCallback();
        EXPECT_EQ (model().device.brightness.get(), (float)c.reported);
        EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
    }

    // The user's own move still goes out, even to the value the slider already shows.
    const auto mark = settledMark (*rig);
    // The slider already stands at 100 after the 255 report, and setting the same value again
    // would notify nobody. The detour through 99 makes the second call a real change, and the tick
    // sends 100 alone.
    panel->getSlider().setValue (99, juce::sendNotificationSync);
    panel->getSlider().setValue (100, juce::sendNotificationSync);
    panel->timerCallback();
    rig->receivedSince (mark, 2);
    EXPECT_EQ (rig->quietSince (mark), (juce::StringArray{"/device/brightness/display i:100", "/device/brightness/buttons i:100"}));
}

TEST_F (DisplayPageTest, ReportsDuringADragLeaveTheUsersLastValueSentAndShown)
{
    testing_support::HeadlessWindow window;
    window.setBounds (0, 0, 751, 611);
    window.addAndMakeVisible (*panel);
    window.addToDesktop (0);
    window.setVisible (true);
    auto& slider = panel->getSlider();
    // Turns a slider value into a window position. Truncation to whole pixels can shift the value
    // a little, so the test reads back what the slider actually took.
    const auto at = [&] (double value)
    { return window.getLocalPoint (&slider, juce::Point<int> ((int)slider.getPositionOfValue (value), slider.getHeight() / 2)); };
    const auto displaySent = [&] (size_t mark)
    {
        juce::StringArray values;
        // Each write also has a buttons line with the same value; keeping the display lines gives
        // one entry per write.
        for (const auto& line : rig->quietSince (mark))
            if (line.startsWith ("/device/brightness/display"))
                values.add (line.fromFirstOccurrenceOf ("i:", false, false));
        return values;
    };

    const auto mark = settledMark (*rig);
    // The true flag means the mouse button is down, so the thumb stays held until the call with
    // false further on.
    window.sendMouse (at (20.0), true);
    window.sendMouse (at (40.0), true);
    const auto first = (int)slider.getValue();
    panel->timerCallback();
    // The switcher reports between a move and the tick, and after the tick while the thumb is held.
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/brightness/buttons", 5), [&]
                         { return model().device.brightness.get() == 5.0f; }));
    EXPECT_EQ ((int)slider.getValue(), first) << "the held thumb does not jump";
    window.sendMouse (at (65.0), true);
    const auto last = (int)slider.getValue();
    // Were the two values equal, the checks on the first and last message could not tell an old
    // value from the new one.
    ASSERT_NE (last, first);
    // Arrives between the user's move and its tick, so the tick has to send the slider's value and
    // not the 10 now in the model.
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/brightness/buttons", 10), [&]
                         { return model().device.brightness.get() == 10.0f; }));
    panel->timerCallback();
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/brightness/buttons", 15), [&]
                         { return model().device.brightness.get() == 15.0f; }));
    // Released at the same point, so there is no new move. The report of 15 came after the last
    // tick, and yet the model must end at the user's value, so that value has to be written again.
    window.sendMouse (at (65.0), false);
    panel->timerCallback();

    const auto sent = displaySent (mark);
    ASSERT_FALSE (sent.isEmpty());
    EXPECT_EQ (sent[0], juce::String (first));
    // The first and last entries are fixed; how many writes lie between them is left open.
    EXPECT_EQ (sent[sent.size() - 1], juce::String (last)) << sent.joinIntoString (", ");
    EXPECT_EQ ((int)slider.getValue(), last);
    EXPECT_EQ (model().device.brightness.get(), (float)last);

    // Let go, the switcher's word shows again.
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/brightness/buttons", 30), [&]
                         { return model().device.brightness.get() == 30.0f; }));
    EXPECT_EQ (slider.getValue(), 30.0);
    // The window is local to this test while the panel belongs to the fixture, so they are parted
    // before the window goes.
    window.removeFromDesktop();
    window.removeChildComponent (panel.get());
}

TEST_F (DisplayPageTest, NoSwitcherStopsTheTicksAndKeepsTheSlider)
{
    panel->getSlider().setValue (40, juce::sendNotificationSync);
    panel->timerCallback();
    // Waits until the user's value is in the model, so that the slider and the switcher agree
    // before the selection is removed.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return model().device.brightness.get() == 40.0f; }));
    selected.set (emptySessionKey);
    EXPECT_FALSE (panel->isTicking());
    EXPECT_EQ (panel->getSlider().getValue(), 40.0);
    selected.set (rig->key);
    EXPECT_TRUE (panel->isTicking());
}

TEST_F (DisplayPageTest, TheFrameShowsTheOutputsAndDisplayPagesForTheirModes)
{
    Property_Base<ZantorUIMode> mode{ZantorUIMode::video};
    ZantorDeviceConfig frame (*session, selected, mode);
    frame.setSize (1000, 700);
    auto& outputs = frame.getOutputsPanel();
    auto& display = frame.getDisplayPanel();
    // In video mode neither page belongs on screen, which gives the later checks a hidden state to
    // start from.
    EXPECT_FALSE (outputs.isVisible());
    EXPECT_FALSE (display.isVisible());

    mode.set (ZantorUIMode::audio);
    EXPECT_TRUE (outputs.active.get());
    EXPECT_TRUE (outputs.isVisible());
    for (int i = 0; i < frame.getNumSubModeButtons(); ++i)
    {
        const auto& sub = frame.getSubMode (i);
        // The frame's buttons serve several pages; those that belong to another mode are passed
        // over.
        if (sub.page != ZantorUIMode::audio)
            continue;
        frame.getSubModeButton (i).triggerClick();
        testing_support::deliverPostedMessages();
        // The button's value is the page's mode as an integer, so the click is checked against the
        // frame's own table instead of a copied list.
        EXPECT_EQ ((int)outputs.mode.get(), sub.value);
        EXPECT_FLOAT_EQ (frame.getSubModeButton (i).getAlpha(), 1.0f);
    }
    // The loop leaves the last audio button clicked, and that one stands for the HDMI output.
    EXPECT_EQ (outputs.mode.get(), ZantorOutputsPanel::Mode::HdmiOutput);

    mode.set (ZantorUIMode::display);
    EXPECT_FALSE (outputs.active.get());
    EXPECT_FALSE (outputs.isVisible());
    EXPECT_TRUE (display.isVisible());
    // Both pages occupy the same area, so changing the mode swaps them in place.
    EXPECT_EQ (display.getBounds(), outputs.getBounds());
}
