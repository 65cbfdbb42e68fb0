/*
 * Shows the three timecode properties in the panel's controls and turns gestures into property
 * changes or signals. Each property's changed signal updates its control without notification, so
 * a change from the device never looks like a gesture. Gestures arrive in buttonClicked and
 * comboBoxChanged, which write straight away only when timecode is being turned on and otherwise
 * go through confirm. One question is open at a time, since confirm ends the earlier one first.
 * updateEnablement derives the usable controls from timecodeEnabled and realTime.
 */
#include "ui/wireless/VarnelSettings.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/WirelessIcons.h"

namespace
{
// The confirmations are shown as written, in every language.
const char* const timecodeOffMessage = "Are you sure you want to turn off timecode?\nThis will delete all current timecode settings from the RX";
const char* const realTimeMessage = "Changing this mode will interfere with any ongoing recordings. Do you want to continue?";
const char* const resetMessage = "This will reset your timecode to 00:00:00:00";
const char* const frameRateRealTimeMessage = "This will start a new recording. Do you want to continue?";
const char* const frameRateFreeRunMessage = "This will reset your timecode to 00:00:00:00 and start a new recording.";

// The label is hidden from accessibility because its text is also given to the control beside it
// as a description; a screen reader would otherwise meet it twice.
void timecodeRowLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    label.setJustificationType (justification);
    label.setAccessible (false);
}
} // namespace

VarnelSettings::TimeCodePanel::TimeCodePanel()
    : resetButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    timecodeRowLabel (timecodeLabel, juce::translate ("Timecode"), juce::Justification::right);
    timecodeRowLabel (frameRateLabel, juce::translate ("Framerate"), juce::Justification::right);
    timecodeRowLabel (realTimeLabel, juce::translate ("Real Time"), juce::Justification::right);
    timecodeRowLabel (resetLabel, juce::translate ("Reset"), juce::Justification::centredLeft);

    timecodeSwitch.setComponentID ("iosStyle");
    timecodeSwitch.setDescription (timecodeLabel.getText());
    realTimeSwitch.setComponentID ("iosStyle");
    realTimeSwitch.setDescription (realTimeLabel.getText());
    for (auto* s : {&timecodeSwitch, &realTimeSwitch})
    {
        // A switch shows its property only; a click asks first.
        s->setClickingTogglesState (false);
        s->addListener (this);
    }

    modesButton.setButtonText (juce::translate ("Timecode Modes"));
    modesButton.setComponentID ("diagnosticsStyle");
    modesButton.onClick = [this]
    { modesRequested(); };

    frameRateBox.setDescription (frameRateLabel.getText());
    frameRateBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    frameRateBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff000000u));
    frameRateBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff000000u));
    frameRateBox.setColour (juce::ComboBox::buttonColourId, juce::Colour (0xff357fe0u));
    // The order must follow VarnelRx::FrameRate, because the item id is the enum value plus 1.
    // "29.97(DF) fps" at index 3 gets id 4 and is written back as value 3. The shift is needed
    // because id 0 means "nothing selected" in a ComboBox.
    const char* const rates[] = {"23.98 fps", "24 fps", "25 fps", "29.97(DF) fps", "29.97 fps", "30 fps"};
    for (int i = 0; i < 6; ++i)
        frameRateBox.addItem (rates[i], i + 1);
    frameRateBox.addListener (this);

    auto white = []
    { return WirelessIcons::makeRecoloured (WirelessIcons::Icon::timecodeReset, juce::Colours::black, juce::Colours::white); };
    setRecolouredButtonImages (*resetButton, white(), white(), juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    const auto c38 = AppColours::get (38);
    resetButton->setColours (c38, c38, c38, AppColours::get (14));
    resetButton->imageIndent.set (0.28f);
    resetButton->setDescription (resetLabel.getText());
    resetButton->addListener (this);

    for (juce::Component* c : std::initializer_list<juce::Component*>{&timecodeLabel, &timecodeSwitch, &modesButton, &frameRateLabel, &frameRateBox,
                                                                      &realTimeLabel, &realTimeSwitch, resetButton.get(), &resetLabel})
        addAndMakeVisible (*c);

    // These handlers capture this and touch the controls, so the connections are held in a member
    // that the destructor clears.
    connections.emplace_back (timecodeEnabled.changed.connect ([this] (bool on)
                                                               {
                                                                   timecodeSwitch.setToggleState (on, juce::dontSendNotification);
                                                                   updateEnablement(); }));
    // With a notification this would call comboBoxChanged and ask the user to confirm a rate that
    // the device itself reported.
    connections.emplace_back (frameRate.changed.connect ([this] (VarnelRx::FrameRate r)
                                                         { frameRateBox.setSelectedId ((int)r + 1, juce::dontSendNotification); }));
    connections.emplace_back (realTime.changed.connect ([this] (bool on)
                                                        {
                                                            realTimeSwitch.setToggleState (on, juce::dontSendNotification);
                                                            updateEnablement(); }));
    // The signals tell only of later changes, so the starting values are put into the controls by
    // hand.
    timecodeSwitch.setToggleState (timecodeEnabled.get(), juce::dontSendNotification);
    frameRateBox.setSelectedId ((int)frameRate.get() + 1, juce::dontSendNotification);
    realTimeSwitch.setToggleState (realTime.get(), juce::dontSendNotification);
    updateEnablement();
}

VarnelSettings::TimeCodePanel::~TimeCodePanel()
{
    // The question ends first, while the panel's controls and properties still exist for its
    // handlers.
    cancelConfirmation();
    connections.clear();
    frameRateBox.removeListener (this);
}

// Everything but the switch itself depends on timecode being on, and reset also needs real time to
// be off. With timecode and real time both on, the rate box is usable while the reset button is
// disabled at half opacity.
void VarnelSettings::TimeCodePanel::updateEnablement()
{
    const bool e = timecodeEnabled.get(), r = realTime.get();
    for (juce::Component* c : std::initializer_list<juce::Component*>{&modesButton, &frameRateLabel, &frameRateBox, &realTimeLabel, &realTimeSwitch})
        c->setEnabled (e);
    realTimeSwitch.setAlpha (e ? 1.0f : 0.5f);
    const bool resettable = e && !r;
    resetButton->setEnabled (resettable);
    resetLabel.setEnabled (resettable);
    resetButton->setAlpha (resettable ? 1.0f : 0.5f);
    // The timecode switch stays usable, as it is the only control here that can turn timecode back
    // on.
    timecodeSwitch.setEnabled (true);
}

// May be called with nothing open; the SafePointer then gives nullptr. Ending a frame rate
// question this way counts as a refusal and puts the box back, while the other questions end
// without a change.
void VarnelSettings::TimeCodePanel::cancelConfirmation()
{
    LookAndFeel::releaseAlert (confirmation.getComponent());
}

void VarnelSettings::TimeCodePanel::confirm (const juce::String& message, std::function<void (TimeCodePanel&)> onContinue,
                                             std::function<void (TimeCodePanel&)> onOther)
{
    cancelConfirmation();
    juce::Component::SafePointer<TimeCodePanel> panel (this);
    // Only result 1 continues. Any other result, including the 0 of a cancelled question, runs
    // onOther if one was given; the test is needed because calling an empty std::function throws.
    confirmation = LookAndFeel::openAlert (*this, message, "Cancel", "Continue", 2, [panel, onContinue, onOther] (int result)
                                           {
                                               // The panel may be gone; the properties are read now, not when asked.
                                               if (panel == nullptr)
                                                   return;
                                               if (result == 1)
                                                   onContinue (*panel);
                                               else if (onOther)
                                                   onOther (*panel); });
}

void VarnelSettings::TimeCodePanel::buttonClicked (juce::Button* b)
{
    if (b == &timecodeSwitch)
    {
        // Turning on loses nothing and is written at once. Turning off is asked first, and the
        // property is tested again on Continue because it may have gone off while the question was
        // open.
        if (!timecodeEnabled.get())
            timecodeEnabled.set (true);
        else
            confirm (timecodeOffMessage, [] (TimeCodePanel& p)
                     {
                         if (p.timecodeEnabled.get())
                             p.timecodeEnabled.set (false); });
    }
    else if (b == &realTimeSwitch)
    {
        // The switch keeps showing the old state until Continue inverts the property, whose
        // changed signal then moves the switch.
        confirm (realTimeMessage, [] (TimeCodePanel& p)
                 { p.realTime.set (!p.realTime.get()); });
    }
    else if (b == resetButton.get())
    {
        confirm (resetMessage, [] (TimeCodePanel& p)
                 { p.resetRequested(); });
    }
}

void VarnelSettings::TimeCodePanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &frameRateBox)
        return;
    // Taken before confirm, and by value: the box can be put back to the old rate while the
    // question is open, so it can't be read again on Continue.
    const int chosen = frameRateBox.getSelectedId();
    // Unlike the switches, the box already shows the new choice before the user has agreed, so a
    // refusal must restore the property's rate.
    auto putBack = [] (TimeCodePanel& p)
    { p.frameRateBox.setSelectedId ((int)p.frameRate.get() + 1, juce::dontSendNotification); };
    confirm (
        realTime.get() ? frameRateRealTimeMessage : frameRateFreeRunMessage, [chosen, putBack] (TimeCodePanel& p)
        {
                 // Guards the cast below: an id of 0, when nothing is selected, would become rate
                 // -1.
                 if (chosen < 1 || chosen > 6)
                 {
                     putBack (p);
                     return;
                 }
                 // A rate that the property already holds by now is not written again.
                 if (chosen != (int)p.frameRate.get() + 1)
                     p.frameRate.set ((VarnelRx::FrameRate)(chosen - 1)); },
        putBack);
}

void VarnelSettings::TimeCodePanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (14));
}

void VarnelSettings::TimeCodePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Every part is cut to what is left of the panel.
    auto fit = [w, h] (int x, int y, int width, int height)
    {
        const int cx = juce::jmin (x, w), cy = juce::jmin (y, h);
        return juce::Rectangle<int> (cx, cy, juce::jlimit (0, w - cx, width), juce::jlimit (0, h - cy, height));
    };
    timecodeLabel.setBounds (fit (0, 22, 192, 30));
    // Two pixels down centres the 26 pixel switch in the 30 pixel row.
    timecodeSwitch.setBounds (fit (205, 22 + 2, 46, 26));
    modesButton.setBounds (fit (271, 22, juce::jmin (150, w - 271), 30));
    frameRateLabel.setBounds (fit (0, 77, 192, 29));
    frameRateBox.setBounds (fit (205, 77, juce::jmin (113, w - 205), 29));
    realTimeLabel.setBounds (fit (0, 138, 192, 28));
    realTimeSwitch.setBounds (fit (205, 139, 46, 26));
    resetButton->setBounds (fit (279, 138, 28, 28));
    resetLabel.setBounds (fit (317, 138, w - 317, 28));
}
