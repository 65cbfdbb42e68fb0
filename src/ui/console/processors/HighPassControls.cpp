/*
 * Shows either the frequency and slope rotaries or a microphone's corner switches, and keeps them
 * in step with the channel's high-pass record. The binding ties the controls to the record's
 * properties, while four connections watch the channel index, the hosted device type, the USB 2
 * state and the filter's on state. The first three lead to updateVisibility, which picks the
 * controls to show, and the last leads to applyEnabled. Signals report changes only, so the
 * constructor also does each handler's work once for the present values.
 */
#include "ui/console/processors/HighPassControls.h"

#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/processors/ProcessorPanelLook.h"

using namespace ProcessorPanels;

HighPassControls::HighPassControls (Property_Base<int>& channelIndex, HighPassProperties& hp, Property_Base<int>& hostedDeviceType,
                                    Property_Base<bool>& onUsb2)
    : frequencyRotary (std::make_unique<FrequencyRotary> (rotaryName ("FREQUENCY"), 20.0f, 200.0f, "Hz"))
    , slopeRotary (makeSlopeRotary (rotaryName ("SLOPE"), 6.0f, 24.0f, "dB/Oct"))
    , corner60Button (std::make_unique<DeviceConfigPropertyButton>())
    , corner75Button (std::make_unique<DeviceConfigPropertyButton>())
    , corner150Button (std::make_unique<DeviceConfigPropertyButton>())
    , corner60Label (std::make_unique<juce::Label>())
    , corner75Label (std::make_unique<juce::Label>())
    , corner150Label (std::make_unique<juce::Label>())
    , highPass (hp)
    , channelOnUsb2 (onUsb2)
{
    setOpaque (false);
    for (ParameterRotary* r : {(ParameterRotary*)frequencyRotary.get(), (ParameterRotary*)slopeRotary.get()})
    {
        styleProcessorRotary (*r);
        // Added hidden, like the switches below; updateVisibility decides which set appears.
        addChildComponent (*r);
    }
    // Four knob positions: 6, 12, 18 and 24 dB per octave.
    slopeRotary->setRange (0.0, 1.0, 1.0 / 3.0);

    binding.link (highPass.frequency, frequencyRotary->value);
    binding.link (highPass.slope, slopeRotary->value);
    // This switch shares the filter's own on property, whereas the other two corners have
    // properties of their own.
    binding.link (highPass.on, corner60Button->selection);
    binding.link (highPass.lowerOn, corner75Button->selection);
    binding.link (highPass.higherOn, corner150Button->selection);

    const std::pair<DeviceConfigPropertyButton*, juce::Label*> corners[] = {
        {corner60Button.get(), corner60Label.get()}, {corner75Button.get(), corner75Label.get()}, {corner150Button.get(), corner150Label.get()}};
    const char* texts[] = {"60Hz", "75Hz", "150Hz"};
    for (size_t i = 0; i < 3; ++i)
    {
        auto& [button, label] = corners[i];
        button->setOnColour (AppColours::get (250));
        button->repaint();
        addChildComponent (*button);

        label->setOpaque (false);
        label->setEditable (false);
        label->setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
        label->setText (texts[i], juce::dontSendNotification);
        label->setColour (juce::Label::textColourId, AppColours::get (65));
        label->setJustificationType (juce::Justification::centredLeft);
        // The button carries the same text as its description, so a screen reader would otherwise
        // meet it twice.
        label->setAccessible (false);
        addChildComponent (*label);

        button->setDescription (texts[i]);
    }

    connections[0] = channelIndex.changed.connect ([this] (int index)
                                                   {
                                                       // A negative index means no channel is configured,
                                                       // and the controls then stay as they were.
                                                       if (index >= 0)
                                                           updateVisibility(); });
    if (channelIndex.get() >= 0)
        updateVisibility();

    connections[1] = hostedDeviceType.changed.connect ([this] (int type)
                                                       {
                                                           hostedType = (int16_t)type;
                                                           updateVisibility(); });
    // Until here hostedType is still -1, so the choice made above is provisional and is repeated
    // with the real type.
    hostedType = (int16_t)hostedDeviceType.get();
    updateVisibility();

    connections[2] = channelOnUsb2.changed.connect ([this] (bool)
                                                    { updateVisibility(); });
    updateVisibility();

    connections[3] = highPass.on.changed.connect ([this] (bool on)
                                                  { applyEnabled (on); });
    applyEnabled (highPass.on.get());
}

HighPassControls::~HighPassControls()
{
    // The properties outlive the panel and the handlers capture this, so both kinds of link are
    // cut before the controls go.
    for (auto& c : connections)
        c.disconnect();
    binding.clear();
}

void HighPassControls::updateVisibility()
{
    // The cast back to unsigned restores the low 16 bits: a type of 0x8001 is stored as a negative
    // number and looked up as 0x8001 again.
    const auto corners = hostedHighPassCorners ((uint16_t)hostedType);
    // Set from the microphone alone, so it can be true while the channel is not on USB 2 and the
    // rotaries are showing.
    singleCorner = corners == 1;
    const auto shown = channelOnUsb2.get() && corners != 0;

    corner60Button->setVisible (shown && singleCorner);
    corner60Label->setVisible (shown && singleCorner);
    for (juce::Component* c : std::initializer_list<juce::Component*>{corner75Button.get(), corner150Button.get(), corner75Label.get(), corner150Label.get()})
        c->setVisible (shown && corners == 2);
    frequencyRotary->setVisible (!shown);
    slopeRotary->setVisible (!shown);
}

void HighPassControls::applyEnabled (bool on)
{
    // The 60 Hz switch is the filter's own on switch: it is never dimmed.
    applySwitchedOff (on, {corner75Button.get(), corner150Button.get(), frequencyRotary.get(), slopeRotary.get()},
                      {corner75Button.get(), corner150Button.get(), corner75Label.get(), corner150Label.get(), frequencyRotary.get(), slopeRotary.get()});
}

void HighPassControls::resized()
{
    const int W = getWidth(), H = getHeight();
    // Both limits keep sizes from going negative: a height of 10 gives t = 10 and h = 0.
    const int t = juce::jmin (H, 18);
    const int h = juce::jmin (H - t, 58);
    const int L = juce::jmin (W, (int)(W * 0.5));
    const int R = W - L;
    frequencyRotary->setBounds (0, t, L, h);
    slopeRotary->setBounds (L, t, R, h);

    // For a 400 x 200 panel, t is 18 and h is 58, so y = 20 + 218 / 3 - 29 = 63 in whole numbers.
    const int y = 20 + (2 * (t + (H - t) / 2)) / 3 - h / 2;
    const int leftSpan = L - juce::jmin (L, 15);
    const int b = juce::jmin (leftSpan, (int)(leftSpan * 0.4));
    // The 60 Hz and 75 Hz switches can share one place because they are never visible together:
    // one needs a single corner, the other needs two.
    corner60Button->setBounds (20, y, b, h);
    corner75Button->setBounds (20, y, b, h);
    corner60Label->setBounds (20 + b, y, leftSpan - b, h);
    corner75Label->setBounds (20 + b, y, leftSpan - b, h);

    const int rightSpan = R - juce::jmin (R, 15);
    const int b2 = juce::jmin (rightSpan, (int)(rightSpan * 0.4));
    corner150Button->setBounds (L, y, b2, h);
    corner150Label->setBounds (L + b2, y, rightSpan - b2, h);
}
