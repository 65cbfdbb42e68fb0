/*
 * Ties a row of controls to the slot of one device key at a time. `binding` holds what belongs to
 * the shown slot and is emptied before the key changes, while `lifetime` holds the level handlers,
 * which look the slot up afresh at each change. Slot values are shown inside showingSlot, so that
 * those handlers don't write them back. A subclass registers its rows and buttons before it calls
 * lookAndFeelChanged.
 */
#include "ui/settings/MicrophoneRowPage.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/DismissCallOutBox.h"
#include "ui/common/HpfControl.h"
#include "ui/common/SettingsGlyphs.h"
#include "ui/settings/LevelControls.h"

#include <cmath>

MicrophoneRowPage::MicrophoneRowPage (Session& s, uint32_t c)
    : session (s)
    , deviceClass (c)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    addChildComponent (writeFailedLine);
    binding.followKeyChangesLeaving (
        deviceKey, [this]
        { keyAboutToChange(); },
        [this] (UID key)
        { keyChanged (key); });
}

MicrophoneRowPage::~MicrophoneRowPage()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // timerCallback has no implementation left once the subclass is destroyed, so no tick may come
    // after this point.
    stopTimer();
    binding.stopFollowing();
    // The buttons are the subclass's and are gone by now, with their listener lists.
    lifetime.clear();
}

void MicrophoneRowPage::releaseDevice()
{
    // The key change runs unbindDevice, a virtual that reaches the subclass's override only while
    // the subclass is still whole; the base destructor would be too late.
    deviceKey.set (emptySessionKey);
}

void MicrophoneRowPage::keyAboutToChange()
{
    stopTimer();
    unbindDevice();
    writeFailedLine.setVisible (false);
}

void MicrophoneRowPage::keyChanged (UID key)
{
    // An open call-out would otherwise stay up over a device it was not opened for.
    for (auto* callout : callouts)
        dismissEnclosingCallOutBox (*callout);
    if (key.deviceClass == deviceClass && key != emptySessionKey)
    {
        // Guards the values that binding shows at once; without it a level rounded to a percentage
        // would be written back to the slot.
        showingSlot ([this, key]
                     { bindDevice (key); });
        writeFailedLine.bind (binding, slot());
        startTimer (timerMs);
    }
    setSize (1, pageHeight);
}

void MicrophoneRowPage::addRow (juce::Component& control, juce::Label& caption, const juce::String& captionText)
{
    caption.setText (captionText, juce::dontSendNotification);
    caption.setFont (AppFonts::getFontWithPointHeight (11.0f, 0));
    caption.setJustificationType (juce::Justification::centredTop);
    caption.setAccessible (false);
    addAndMakeVisible (caption);
    addAndMakeVisible (control);
    rows.emplace_back (&control, &caption);
}

void MicrophoneRowPage::addFramedButton (ColouredDrawableButton& button)
{
    // Only registers the button: its colours arrive with the next lookAndFeelChanged.
    framedButtons.push_back (&button);
    button.addListener (this);
}

std::vector<juce::Label*> MicrophoneRowPage::getCaptions() const
{
    std::vector<juce::Label*> out;
    for (auto& r : rows)
        out.push_back (r.second);
    return out;
}

std::vector<juce::Component*> MicrophoneRowPage::getControls() const
{
    std::vector<juce::Component*> out;
    for (auto& r : rows)
        out.push_back (r.first);
    return out;
}

void MicrophoneRowPage::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (14));
}

void MicrophoneRowPage::resized()
{
    int n = 0;
    for (auto& r : rows)
        n += r.first->isVisible() ? 1 : 0;
    // The 22 is the gap between controls, pitch 78 less side 56, which the last control doesn't
    // need. Six controls on a width of 500 give (500 - 468 + 22) / 2 = 27, and the row ends at
    // 473, leaving 27 on the right too.
    int x = (getWidth() - pitch * n + 22) / 2;
    for (auto& [control, caption] : rows)
    {
        if (!control->isVisible())
            continue;
        control->setBounds (x, controlY, controlSize, controlSize);
        // A text 80.3 wide gives 81 + 5 = 86, so the caption starts 15 left of its control and
        // stays centred; a short one gets 56.
        const int c = juce::jmax (controlSize, (int)std::ceil (caption->getFont().getStringWidthFloat (caption->getText())) + 5);
        caption->setBounds (x + (controlSize - c) / 2, captionY, c, captionHeight);
        x += pitch;
    }
    // Above the controls, where the row leaves room.
    writeFailedLine.setBounds (8, 1, juce::jmax (0, getWidth() - 16), controlY - 2);
}

void MicrophoneRowPage::lookAndFeelChanged()
{
    for (auto& r : rows)
        r.second->setColour (juce::Label::textColourId, AppColours::get (64));
    for (auto* b : framedButtons)
    {
        b->setColours (AppColours::get (14), AppColours::get (14), AppColours::get (22), AppColours::get (14));
        b->repaint();
    }
    refreshImages();
}

void MicrophoneRowPage::connectInputLevel (InputLevelControl& control, int index)
{
    lifetime.connect (control.level.changed, [this, index] (uint8_t percent)
                      {
        auto& in = input (index);
        if (isShowingSlot() || !in.volumeAvailable.get())
            return;
        if (const auto v = inputLevelFromPercent (percent, in.volumeMin.get(), in.volumeMax.get()))
            in.volume.set (*v); });
}

void MicrophoneRowPage::followInputLevel (InputLevelControl& control, int index)
{
    // `in` stays bound to this slot inside the callback, which relies on the connection sitting in
    // `binding` and being dropped before the key changes.
    auto& in = input (index);
    auto show = [this, &control, &in] (float value)
    {
        if (in.volumeAvailable.get())
            showingSlot ([&]
                         { control.level.set ((uint8_t)percentFromInputLevel (value, in.volumeMin.get(), in.volumeMax.get())); });
    };
    binding.follow (in.volume, show);
    show (in.volume.get());
}

void MicrophoneRowPage::applySlider (InputLevelControl& control)
{
    // The cast truncates, so 49.9 becomes 49, and the limit keeps the value within 0 to 100 before
    // it is narrowed to eight bits.
    control.level.set ((uint8_t)juce::jlimit (0, 100, (int)control.getCallout().slider.getValue()));
}

juce::String MicrophoneRowPage::showHpfState (HpfControl& button, HighPassFiltrable value)
{
    using G = SettingsGlyphs::Glyph;
    // Any other value, highPassOff included, gets the plain slope in grey with the wider indent.
    const bool on = value == highPass1 || value == highPass2;
    const auto glyph = value == highPass1 ? G::hpfSlope75 : value == highPass2 ? G::hpfSlope150
                                                                               : G::hpfSlope;
    const auto to = on ? AppColours::get (24) : juce::Colour (0xff848484);
    const float indent = on ? 0.25f : 0.3f;
    button.imageIndent.set (indent);
    auto image = SettingsGlyphs::makeRecoloured (glyph, juce::Colour (0xff666666), to);
    auto copy = image->createCopy();
    setRecolouredButtonImages (button, std::move (image), std::move (copy), juce::Colours::transparentBlack,
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    return hpfModeName (value);
}
