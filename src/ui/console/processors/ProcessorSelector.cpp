/*
 * Lets the user step through the channel's processors and switch the chosen one on or off. The
 * three components share the selected-processor property: the selector's arrows write it, and its
 * changed signal updates the name, the power lamp and the equaliser's four buttons. Clicks write
 * to properties, and what is shown is refreshed from their changed signals. ProcessorPower leaves
 * the equaliser alone, and EQPower acts on nothing else.
 */
#include "ui/console/processors/ProcessorSelector.h"

#include "sync/TdSyncChannel.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/console/processors/EffectArtwork.h"
#include "ui/console/processors/VoiceEffectEditor.h"

#include <algorithm>

namespace
{
constexpr int processorCount = 7;
const juce::Colour processorNameColour{0xffbdff00};

std::unique_ptr<juce::Drawable> makeWhiteIcon (const juce::String& body, int w, int h)
{
    // The body is drawn in a w x h view box and must bring its own fill, as no colour is set here.
    // The string is kept in a variable because toRawUTF8() points into it.
    const auto svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\" viewBox=\"0 0 " + juce::String (w) + " " + juce::String (h) + "\">" + body + "</svg>";
    return EffectArtwork::make (svg.toRawUTF8());
}
} // namespace

juce::String getChannelProcessorName (ChannelProcessorType type)
{
    switch (type)
    {
    case highPassProcessor:
        return juce::translate ("HIGH-PASS FILTER");
    case deesserProcessor:
        return juce::translate ("DE-ESSER");
    case noiseGateProcessor:
        return juce::translate ("NOISE GATE");
    case compressorProcessor:
        // The blanks at both ends belong to the lookup key, so a translation has to be listed
        // under the text with them.
        return juce::translate (" COMPRESSOR ");
    case equaliserProcessor:
        return juce::translate ("EQUALIZER");
    case exciterProcessor:
        return juce::translate ("EXCITER");
    case panningProcessor:
        return juce::translate ("PANNING");
    case noProcessor:
        break;
    }
    // An empty name makes displayProcessorName() keep the one it shows.
    return {};
}

ChannelProcessorType getPreviousProcessor (ChannelProcessorType type) noexcept
{
    const auto v = (int)type - 1;
    // Wraps below the first: 0 gives -1 and so 6, as does any negative value.
    return (ChannelProcessorType)(v < 0 ? processorCount - 1 : v);
}

// Wraps above the last: 6 gives 7 % 7 = 0, so this and getPreviousProcessor() undo each other
// within 0..6.
ChannelProcessorType getNextProcessor (ChannelProcessorType type) noexcept
{
    // The value may come from anywhere: anything outside 0..6 starts again at 0.
    const auto v = (int)type;
    return (ChannelProcessorType)(v < 0 ? 0 : (v + 1) % processorCount);
}

bool hostedTypeHidesProcessorArrows (int deviceType) noexcept
{
    return deviceTypeHas (deviceType, ModelFeature::hostedOnConsole);
}

// ---- ChanProcSelector ----------------------------------------------------------------------

ChanProcSelector::ChanProcSelector (Property_Base<ChannelProcessorType>& selectedProcessor, SyncTree& tree, Property_Base<int>& channelIndex)
    : syncTree (tree)
    , usbHostType (tree, -1, SyncNodePath{"SYSTEM"}, "usbHostOnUsb2", 0)
    , previousButton (std::make_unique<IncrementButton> (false))
    , nextButton (std::make_unique<IncrementButton> (true))
{
    setOpaque (false);
    previousButton->setDescription (juce::translate ("Previous processor"));
    nextButton->setDescription (juce::translate ("Next processor"));
    // The handlers hold a reference to the property, which therefore has to outlive the buttons.
    // They only write the new selection; the name follows through the signal connected below.
    previousButton->onClick = [&selectedProcessor]
    { selectedProcessor.set (getPreviousProcessor (selectedProcessor.get())); };
    nextButton->onClick = [&selectedProcessor]
    { selectedProcessor.set (getNextProcessor (selectedProcessor.get())); };
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);

    setUpEffectLabel (*this, nameLabel, {}, 16.0f, 0, processorNameColour, false);

    selectionConnection = selectedProcessor.changed.connect ([this] (ChannelProcessorType t)
                                                             { displayProcessorName (t); });
    displayProcessorName (selectedProcessor.get());

    usbHostType.addListener (this);
    // The first value is read here; later ones come through syncPropertyChanged().
    hostedTypeHidesArrows = hostedTypeHidesProcessorArrows (usbHostType.get());
    updateArrowVisibility();

    channelConnection = channelIndex.changed.connect ([this] (int c)
                                                      { onChannelIndexChanged (c); });
    onChannelIndexChanged (channelIndex.get());
}

ChanProcSelector::~ChanProcSelector()
{
    usbHostType.removeListener (this);
}

void ChanProcSelector::displayProcessorName (ChannelProcessorType type)
{
    if (const auto name = getChannelProcessorName (type); name.isNotEmpty())
        nameLabel.setText (name, juce::dontSendNotification);
    // Taken from the label, not from `name`, so after an empty name the description still matches
    // the text on show.
    setDescription (nameLabel.getText());
    repaint();
}

void ChanProcSelector::onChannelIndexChanged (int channel)
{
    // Without a channel the last one's answer stands and the arrows stay as they are.
    if (channel < 0)
        return;
    TdSyncTypes::Channel record (syncTree, channel);
    channelIsOnUsb2 = record.channelInputSource.get() == USB2Main;
    updateArrowVisibility();
}

void ChanProcSelector::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (&property != &usbHostType)
        return;
    hostedTypeHidesArrows = hostedTypeHidesProcessorArrows (usbHostType.get());
    updateArrowVisibility();
}

void ChanProcSelector::updateArrowVisibility()
{
    // The arrows go only when both hold: the channel's source is USB2Main and the hosted type
    // hides them. The hosted type alone does not affect a channel on another source.
    const auto visible = !(channelIsOnUsb2 && hostedTypeHidesArrows);
    previousButton->setVisible (visible);
    nextButton->setVisible (visible);
}

void ChanProcSelector::paint (juce::Graphics& g)
{
    paintArrowSelector (g, getLocalBounds());
}

void ChanProcSelector::resized()
{
    layOutArrowSelector (getLocalBounds(), *previousButton, *nextButton, nameLabel);
}

// ---- ProcessorPower ------------------------------------------------------------------------

ProcessorPower::ProcessorPower (Property_Base<ChannelProcessorType>& selected, MicProcessingParams& dyn, DeEsserProperties& de,
                                HighPassProperties& hp, PanningProperties& pan)
    : selectedProcessor (selected)
    , dynamics (dyn)
    , deEsser (de)
    , highPass (hp)
    , panning (pan)
{
    button->onClick = [this]
    { togglePower(); };
    // One generic lambda fits signals of different value types because it ignores the value;
    // refresh() reads the state again. Changes to processors that are not selected arrive too and
    // just set the same lamp state once more.
    const auto follow = [this] (auto&)
    { refresh(); };
    connections[0] = selectedProcessor.changed.connect (follow);
    connections[1] = highPass.on.changed.connect (follow);
    connections[2] = deEsser.on.changed.connect (follow);
    connections[3] = dynamics.noiseGate.changed.connect (follow);
    connections[4] = dynamics.compressor.changed.connect (follow);
    connections[5] = dynamics.exciter.changed.connect (follow);
    connections[6] = dynamics.bassEnhancer.changed.connect (follow);
    connections[7] = panning.on.changed.connect (follow);
    setLamp (false);
    refresh();
}

void ProcessorPower::refresh()
{
    bool on = false;
    switch (selectedProcessor.get())
    {
    case highPassProcessor:
        on = highPass.on.get();
        break;
    case deesserProcessor:
        on = deEsser.on.get();
        break;
    case noiseGateProcessor:
        on = dynamics.noiseGate.get().enabled;
        break;
    case compressorProcessor:
        on = dynamics.compressor.get().enabled;
        break;
    case exciterProcessor:
        // The exciter's page covers two blocks, and the lamp is lit if either is enabled.
        on = dynamics.exciter.get().enabled || dynamics.bassEnhancer.get().enabled;
        break;
    case panningProcessor:
        on = panning.on.get();
        break;
    // The lamp stays dark for these; the equaliser's switches are shown by EQPower.
    case equaliserProcessor:
    case noProcessor:
        break;
    }
    setLamp (on);
    button->setDescription (EffectPowerSwitch::describe (on));
}

void ProcessorPower::togglePower()
{
    // Only properties are written here; the lamp changes when their signals run refresh().
    switch (selectedProcessor.get())
    {
    case highPassProcessor:
        highPass.on.set (!highPass.on.get());
        break;
    case deesserProcessor:
        deEsser.on.set (!deEsser.on.get());
        break;
    case panningProcessor:
        panning.on.set (!panning.on.get());
        break;
    case noiseGateProcessor:
        setParamsEnabled (dynamics.noiseGate, !dynamics.noiseGate.get().enabled);
        break;
    case compressorProcessor:
        setParamsEnabled (dynamics.compressor, !dynamics.compressor.get().enabled);
        break;
    case exciterProcessor:
    {
        // Both blocks follow the exciter's own state, so they switch together.
        const auto on = !dynamics.exciter.get().enabled;
        // `on` is fixed before the first write, which changes the state it was read from. With the
        // exciter on and the enhancer off, one press switches both off.
        setParamsEnabled (dynamics.exciter, on);
        setParamsEnabled (dynamics.bassEnhancer, on);
        break;
    }
    case equaliserProcessor:
    case noProcessor:
        break;
    }
}

// ---- EQPower -------------------------------------------------------------------------------

EQPower::EQPower (Property_Base<ChannelProcessorType>& selected, EqualiserProperties& eq)
    : selectedProcessor (selected)
    , equaliser (eq)
{
    setOpaque (false);
    const auto letter = [] (const juce::String& d, int w)
    { return makeWhiteIcon ("<path fill=\"#FFFFFF\" d=\"" + d + "\"/>", w, 21); };
    // Holds a reference to a button and an owned icon. The entries cannot be copied, so the loop
    // below takes them by reference and moves each icon out.
    struct Setup
    {
        DeviceConfigButton& button;
        const char* description;
        std::unique_ptr<juce::Drawable> icon;
        float w, h;
    };
    // The letters are drawn in a box 21 high; the last two numbers of an entry are the separate
    // size handed to setIcon().
    Setup setups[] = {
        {allButton, "Equalizer Power", makePowerSymbol (juce::Colours::white), 26.6f, 29.9f},
        {highButton, "Equalizer High Power", letter ("M0 0h3v9h11V0h3v21h-3V12H3v9H0z", 17), 21.0f, 38.0f},
        {midButton, "Equalizer Mid Power", letter ("M0 21V0h3l8 12l8-12h3v21h-3V5l-8 12L3 5v16z", 22), 26.0f, 38.0f},
        {lowButton, "Equalizer Low Power", letter ("M0 0h3v18h10v3H0z", 13), 15.0f, 38.0f},
    };
    for (auto& s : setups)
    {
        s.button.setDescription (juce::translate (s.description));
        s.button.setOnColour (AppColours::get (250));
        s.button.setOffColour (AppColours::get (0));
        s.button.setIcon (std::move (s.icon), s.w, s.h);
        s.button.addListener (this);
        addAndMakeVisible (s.button);
    }

    const auto follow = [this] (auto&)
    { refresh(); };
    connections[0] = selectedProcessor.changed.connect (follow);
    connections[1] = equaliser.on.changed.connect (follow);
    connections[2] = equaliser.lowOn.changed.connect (follow);
    connections[3] = equaliser.midOn.changed.connect (follow);
    connections[4] = equaliser.highOn.changed.connect (follow);
    refresh();
}

EQPower::~EQPower()
{
    for (auto* b : {&allButton, &highButton, &midButton, &lowButton})
        b->removeListener (this);
}

void EQPower::refresh()
{
    // With another processor selected the buttons keep their last state; selecting the equaliser
    // fires the first connection and brings them up to date.
    if (selectedProcessor.get() != equaliserProcessor)
        return;
    allButton.setSelected (equaliser.on.get());
    highButton.setSelected (equaliser.highOn.get());
    midButton.setSelected (equaliser.midOn.get());
    lowButton.setSelected (equaliser.lowOn.get());
    repaint();
}

// Maps a button to the property it switches, which stays owned by the equaliser's record; null for
// a button that is not one of the four.
Property_Base<bool>* EQPower::switchOf (juce::Button* button) noexcept
{
    if (button == &allButton)
        return &equaliser.on;
    if (button == &highButton)
        return &equaliser.highOn;
    if (button == &midButton)
        return &equaliser.midOn;
    if (button == &lowButton)
        return &equaliser.lowOn;
    return nullptr;
}

void EQPower::buttonClicked (juce::Button* button)
{
    if (selectedProcessor.get() != equaliserProcessor)
        return;
    // A click flips one property alone: switching the whole equaliser off leaves the three band
    // switches as they were.
    if (auto* on = switchOf (button))
        on->set (!on->get());
}

void EQPower::resized()
{
    const auto w = getWidth();
    const auto margin = juce::jmin (w, 7);
    const auto inner = juce::jmax (0, getHeight() - 20);
    // At 80 x 220, inner is 200 and row 50; x is 7 + 33 / 2 = 23 and the buttons' tops are 15, 65,
    // 115 and 165.
    const auto row = inner / 4;
    const auto x = margin + (w - margin - 40) / 2;
    // The last row takes the remainder, but every button sits where a full row centres it.
    int top = 10;
    for (auto* b : {&allButton, &highButton, &midButton, &lowButton})
    {
        b->setBounds (x, top + (row - 40) / 2, 40, 40);
        top += row;
    }
}
