#include "ui/settings/InputSonvarExciterPanel.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"

namespace
{
/** Sets a rotary's value only when it differs, and its usability. */
void showExciterRotary (ParameterRotary& rotary, float v, bool usable)
{
    if (rotary.value.get() != v)
        rotary.value.set (v);
    rotary.setEnabled (usable);
}

/** A block's "Active" label. */
void styleActiveLabel (juce::Label& label)
{
    label.setText (juce::translate ("Active"), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
}

/** Restores a flag on leaving a scope. */
struct ExciterFlagScope
{
    explicit ExciterFlagScope (bool& f)
        : flag (f)
        , before (f)
    {
        flag = true;
    }
    ~ExciterFlagScope() { flag = before; }
    bool& flag;
    const bool before;
};
} // namespace

InputSonvarExciterPanel::InputSonvarExciterPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<PanelID>& selector)
    : InputProcessingPanel (s, key, selector, juce::translate ("Exciter"), Compressor, HighPass, 63)
    , exciterToggle (makeToggleWithHold())
    , bassToggle (makeToggleWithHold())
{
    for (auto* t : {exciterToggle.get(), bassToggle.get()})
    {
        t->onColour = juce::Colour (0xffbdff00);
        t->addListener (this);
        addAndMakeVisible (*t);
    }
    styleActiveLabel (exciterLabel);
    styleActiveLabel (bassLabel);
    addAndMakeVisible (exciterLabel);
    addAndMakeVisible (bassLabel);

    addFrequencyRotary (juce::translate ("Tune"), 60.0f, 312.0f, "Hz");
    addFrequencyRotary (juce::translate ("Tune"), 600.0f, 5000.0f, "Hz");
    addRotary (juce::translate ("Drive"), 0.0f, 100.0f, "%");
    addRotary (juce::translate ("Harmonics"), 0.0f, 100.0f, "%");
}

InputSonvarExciterPanel::~InputSonvarExciterPanel()
{
    bindings.clear();
    exciterToggle->removeListener (this);
    bassToggle->removeListener (this);
}

void InputSonvarExciterPanel::commit()
{
    auto& processing = currentSlot().processing;
    const auto& rot = getRotaries();

    auto exciter = processing.exciter.get();
    if (exciter.harmonics != rot[3]->value.get() || exciter.tune != rot[1]->value.get())
    {
        exciter.harmonics = rot[3]->value.get();
        exciter.tune = rot[1]->value.get();
        processing.exciter.set (exciter);
    }

    auto bass = processing.bassEnhancer.get();
    if (bass.drive != rot[2]->value.get() || bass.tune != rot[0]->value.get())
    {
        bass.drive = rot[2]->value.get();
        bass.tune = rot[0]->value.get();
        processing.bassEnhancer.set (bass);
    }
}

void InputSonvarExciterPanel::setProcessorEnabled (bool on)
{
    if (toggling)
        return;
    ExciterFlagScope scope (settingEnabled);
    auto& processing = currentSlot().processing;
    setParamsEnabled (processing.exciter, on);
    setParamsEnabled (processing.bassEnhancer, on);
}

void InputSonvarExciterPanel::bindDevice (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    bindings.clear();
    if (key == emptySessionKey)
        return;
    auto& processing = session.getDeviceState (key).processing;
    bindings.connect (processing.exciter.changed, [this] (const ShimraExciterParams& b)
                      { showOnMessageThread (b, [] (InputProcessingPanel& p, const ShimraExciterParams& v)
                                             { static_cast<InputSonvarExciterPanel&> (p).showExciter (v); }); });
    bindings.connect (processing.bassEnhancer.changed, [this] (const GrundelParams& b)
                      { showOnMessageThread (b, [] (InputProcessingPanel& p, const GrundelParams& v)
                                             { static_cast<InputSonvarExciterPanel&> (p).showBass (v); }); });
    showExciter (processing.exciter.get());
    showBass (processing.bassEnhancer.get());
}

void InputSonvarExciterPanel::showExciter (const ShimraExciterParams& block)
{
    updatePowerSwitch();
    exciterToggle->setToggleState (block.enabled, juce::dontSendNotification);
    const auto& rot = getRotaries();
    showExciterRotary (*rot[1], block.tune, block.enabled);
    showExciterRotary (*rot[3], block.harmonics, block.enabled);
}

void InputSonvarExciterPanel::showBass (const GrundelParams& block)
{
    updatePowerSwitch();
    bassToggle->setToggleState (block.enabled, juce::dontSendNotification);
    const auto& rot = getRotaries();
    showExciterRotary (*rot[0], block.tune, block.enabled);
    showExciterRotary (*rot[2], block.drive, block.enabled);
}

void InputSonvarExciterPanel::updatePowerSwitch()
{
    if (settingEnabled)
        return;
    auto& processing = currentSlot().processing;
    const bool on = processing.exciter.get().enabled || processing.bassEnhancer.get().enabled;
    if (getPowerSwitch().on.get() != on)
        showPower (on);
}

void InputSonvarExciterPanel::buttonClicked (juce::Button* b)
{
    ExciterFlagScope scope (toggling);
    auto& processing = currentSlot().processing;
    if (b == exciterToggle.get())
        toggleParamsEnabled (processing.exciter);
    else if (b == bassToggle.get())
        toggleParamsEnabled (processing.bassEnhancer);
}

void InputSonvarExciterPanel::paint (juce::Graphics& g)
{
    InputProcessingPanel::paint (g);
    g.setColour (juce::Colour (0xff121212));
    g.setFont (AppFonts::getFontWithPointHeight (18.0f, 1));
    g.drawText ("GRUNDEL", juce::Rectangle<int> (362, 70, 163, 26), juce::Justification::centred, true);
    g.drawText ("SHIMRA EXCITER", juce::Rectangle<int> (539, 70, 163, 26), juce::Justification::centredLeft, true);
}

void InputSonvarExciterPanel::resized()
{
    InputProcessingPanel::resized();
    bassToggle->setBounds (398, 103, 36, 36);
    bassLabel.setBounds (449, 103, 90, 36);
    exciterToggle->setBounds (540, 103, 36, 36);
    exciterLabel.setBounds (591, 103, 90, 36);
}
