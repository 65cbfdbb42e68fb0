/*
 * Each page ties its controls to one slot property through the same cycle. bindDevice cuts the old
 * link, connects the new record's change signal and shows the current value; later changes of the
 * record arrive in show. The user's side flows back through commit, setProcessorEnabled or
 * buttonClicked, which look the slot up again with currentSlot. The compressor and the gate
 * address their rotaries by index, so creation, show and commit must agree on the order. The
 * high-pass page has no rotaries and writes at the click instead of at commit.
 */
#include "ui/processing/InputProcessorPages.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"

namespace
{
/** Sets a rotary's value and its usability. */
void showPageRotary (ParameterRotary& rotary, float v, bool usable)
{
    // The value is set even when the rotary is unusable, so a processor that is off still shows
    // its settings.
    rotary.value.set (v);
    rotary.setEnabled (usable);
}

/** Styles a cut-off switch's label. */
void styleCutOffLabel (juce::Label& label)
{
    label.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
}

/** The compressor kind whose values the page's rotaries edit. */
constexpr int32_t pageCompressorKind = 2;
} // namespace

//==============================================================================
InputCompressorPanel::InputCompressorPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<PanelID>& selector)
    : InputProcessingPanel (s, key, selector, juce::translate ("Compressor"), NoiseGate, Exciter, 0)
{
    // These positions are the indices used in show and commit: 0 threshold, 1 ratio, 2 attack, 3
    // release, 4 gain. A rotary inserted in the middle shifts the later ones, so all three places
    // change together.
    addRotary (juce::translate ("Threshold"), -60.0f, 0.0f, "dB");
    addRatioRotary (juce::translate ("Ratio"), 1.5f, 4.5f, ":1");
    addAttackRotary (juce::translate ("Attack"), 0.1f, 10.0f, "ms");
    addAttackRotary (juce::translate ("Release"), 5.0f, 200.0f, "ms");
    addRotary (juce::translate ("Gain"), 0.0f, 9.0f, "dB");
}

InputCompressorPanel::~InputCompressorPanel()
{
    bindings.clear();
}

void InputCompressorPanel::bindDevice (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    bindings.clear();
    if (key == emptySessionKey)
        return;
    auto& record = session.getDeviceState (key).processing.compressor;
    // The signal may fire on another thread, so the record is passed on as a copy and shown on the
    // message thread. The cast holds because the panel handed back is the page that made the
    // connection.
    bindings.connect (record.changed, [this] (const CompressorParams& r)
                      { showOnMessageThread (r, [] (InputProcessingPanel& p, const CompressorParams& v)
                                             { static_cast<InputCompressorPanel&> (p).show (v); }); });
    // Shown only after connecting: a change arriving between the two steps reaches the callback
    // instead of being missed.
    show (record.get());
}

void InputCompressorPanel::show (const CompressorParams& r)
{
    showPower (r.enabled);
    // Only the compressor kind's values are the ones these rotaries edit; in another kind a
    // turn could never reach the record, so the rotaries are not offered.
    const bool usable = r.enabled && r.kind == pageCompressorKind;
    const auto& rot = getRotaries();
    showPageRotary (*rot[0], r.threshold, usable);
    showPageRotary (*rot[1], r.ratio, usable);
    showPageRotary (*rot[2], r.attack, usable);
    showPageRotary (*rot[3], r.release, usable);
    showPageRotary (*rot[4], r.gain, usable);
}

void InputCompressorPanel::commit()
{
    auto& record = currentSlot().processing.compressor;
    // Starting from the record's own value keeps what has no rotary here, such as `enabled` and
    // `kind`.
    auto value = record.get();
    const auto& rot = getRotaries();
    value.threshold = rot[0]->value.get();
    value.ratio = rot[1]->value.get();
    value.attack = rot[2]->value.get();
    value.release = rot[3]->value.get();
    value.gain = rot[4]->value.get();
    record.set (value);
}

void InputCompressorPanel::setProcessorEnabled (bool on)
{
    setParamsEnabled (currentSlot().processing.compressor, on);
}

//==============================================================================
InputNoiseGatePanel::InputNoiseGatePanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<PanelID>& selector)
    : InputProcessingPanel (s, key, selector, juce::translate ("Noise Gate"), HighPass, Compressor, 0)
{
    addRotary (juce::translate ("Threshold"), -60.0f, 0.0f, "dB");
    addAttackRotary (juce::translate ("Attack"), 0.1f, 1000.0f, "ms");
    addAttackRotary (juce::translate ("Hold"), 0.05f, 2.0f, "s");
    addAttackRotary (juce::translate ("Release"), 0.05f, 2.0f, "s");
    addGateRangeRotary (juce::translate ("Range"), 0.0f, 100.0f, "dB");
    addHysteresisRotary (juce::translate ("Hysteresis"), 0.0f, 1.0f, "");
}

InputNoiseGatePanel::~InputNoiseGatePanel()
{
    bindings.clear();
}

void InputNoiseGatePanel::bindDevice (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    bindings.clear();
    if (key == emptySessionKey)
        return;
    auto& record = session.getDeviceState (key).processing.noiseGate;
    bindings.connect (record.changed, [this] (const NoiseGateParams& r)
                      { showOnMessageThread (r, [] (InputProcessingPanel& p, const NoiseGateParams& v)
                                             { static_cast<InputNoiseGatePanel&> (p).show (v); }); });
    show (record.get());
}

void InputNoiseGatePanel::show (const NoiseGateParams& r)
{
    showPower (r.enabled);
    const auto& rot = getRotaries();
    // Listed in the order the rotaries were added. The range changes sign on the way, so -40 in
    // the record reads 40 on the rotary, and commit turns it back. The loop below runs to the
    // number of rotaries, so this list needs an entry for each of them.
    const float values[] = {r.threshold, r.attack, r.hold, r.release, -r.range, r.hysteresis};
    for (size_t i = 0; i < rot.size(); ++i)
        showPageRotary (*rot[i], values[i], r.enabled);
}

void InputNoiseGatePanel::commit()
{
    auto& record = currentSlot().processing.noiseGate;
    const auto& rot = getRotaries();
    NoiseGateParams value;
    value.enabled = record.get().enabled;
    value.threshold = rot[0]->value.get();
    value.attack = rot[1]->value.get();
    value.hold = rot[2]->value.get();
    value.release = rot[3]->value.get();
    value.range = -rot[4]->value.get();
    value.hysteresis = rot[5]->value.get();
    // Without a difference nothing is set, so a commit with no rotary turned leaves the record
    // alone.
    if (!(value == record.get()))
        record.set (value);
}

void InputNoiseGatePanel::setProcessorEnabled (bool on)
{
    setParamsEnabled (currentSlot().processing.noiseGate, on);
}

//==============================================================================
InputHighPassPanel::InputHighPassPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<PanelID>& selector)
    : InputProcessingPanel (s, key, selector, juce::translate ("High-Pass Filter"), Exciter, NoiseGate, 70)
    , lowToggle (makeToggleWithHold())
    , highToggle (makeToggleWithHold())
{
    for (auto* t : {lowToggle.get(), highToggle.get()})
    {
        t->onColour = juce::Colour (0xffbdff00);
        t->addListener (this);
    }
    styleCutOffLabel (lowLabel);
    styleCutOffLabel (highLabel);
    highLabel.setText ("150 Hz", juce::dontSendNotification);
    addAndMakeVisible (*lowToggle);
    addAndMakeVisible (lowLabel);
    addChildComponent (*highToggle);
    addChildComponent (highLabel);
}

InputHighPassPanel::~InputHighPassPanel()
{
    bindings.clear();
    lowToggle->removeListener (this);
    highToggle->removeListener (this);
}

void InputHighPassPanel::bindDevice (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    bindings.clear();
    if (key == emptySessionKey)
        return;
    // highPass1 stands for 60 Hz on one device class, which has no second cut-off here, and for 75
    // Hz on the others, where highPass2 is 150 Hz.
    const bool belvix = key.deviceClass == DeviceClass::belvixUsb;
    lowLabel.setText (belvix ? "60 Hz" : "75 Hz", juce::dontSendNotification);
    highToggle->setVisible (!belvix);
    highLabel.setVisible (!belvix);

    auto& hpf = session.getDeviceState (key).highPass;
    bindings.connect (hpf.changed, [this] (HighPassFiltrable v)
                      { showOnMessageThread (v, [] (InputProcessingPanel& p, HighPassFiltrable value)
                                             { static_cast<InputHighPassPanel&> (p).show (value); }); });
    show (hpf.get());
}

void InputHighPassPanel::show (HighPassFiltrable v)
{
    // The guard makes setProcessorEnabled ignore a power change that comes from showing: with
    // highPass2 set, an echoed "on" would otherwise replace it with highPass1. The earlier value
    // is put back at the end, so a nested call does not lift the outer guard.
    const bool wasUpdating = updating;
    updating = true;
    showPower (v != highPassOff);
    lowToggle->setToggleState (v == highPass1, juce::dontSendNotification);
    highToggle->setToggleState (v == highPass2, juce::dontSendNotification);
    updating = wasUpdating;
}

void InputHighPassPanel::setProcessorEnabled (bool on)
{
    if (updating)
        return;
    auto& hpf = currentSlot().highPass;
    // The power switch carries no cut-off, so switching on picks highPass1, whichever one was set
    // before.
    const auto v = on ? highPass1 : highPassOff;
    if (v != hpf.get())
        hpf.set (v);
}

void InputHighPassPanel::buttonClicked (juce::Button* b)
{
    auto& hpf = currentSlot().highPass;
    const auto current = hpf.get();
    // The choice is made from the record, not from the lit state of the switches. With highPass2
    // set, the high switch gives highPassOff and the low one gives highPass1, so the two cut-offs
    // are never on together.
    HighPassFiltrable next = current;
    if (b == lowToggle.get())
        next = current == highPass1 ? highPassOff : highPass1;
    else if (b == highToggle.get())
        next = current == highPass2 ? highPassOff : highPass2;
    if (next != current)
        hpf.set (next);
}

void InputHighPassPanel::resized()
{
    InputProcessingPanel::resized();
    lowToggle->setBounds (463, 122, 36, 36);
    lowLabel.setBounds (514, 122, 90, 36);
    highToggle->setBounds (463, 175, 36, 36);
    highLabel.setBounds (514, 175, 90, 36);
}
