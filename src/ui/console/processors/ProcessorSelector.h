#pragma once

// The channel processor chain's selector and power switches: the processor's name between
// wrapping arrows (hidden while the channel is fed from a hosted USB device that brings its
// own processing), the power column of the processor shown, and the equaliser's four
// switches. They act only on the property groups the chain view hands in; building them
// writes nothing. Message thread only.

#include "devices/MicProcessingParams.h"
#include "devices/console/ConsoleDeviceRecords.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/console/channel/ChannelViewTypes.h"
#include "ui/console/processors/RackParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

using HighPassProperties = HighPassRecord;
using DeEsserProperties = DeesserRecord;
using EqualiserProperties = EqualiserRecord;
using PanningProperties = PanRecord;

/** Returns the selector name of a processor (" COMPRESSOR " keeps its blanks), translated;
    empty for a value outside 0..6. */
juce::String getChannelProcessorName (ChannelProcessorType type);

/** Returns the processor before `type`, wrapping: 0 and -1 lead to 6. */
ChannelProcessorType getPreviousProcessor (ChannelProcessorType type) noexcept;

/** Returns the processor after `type`, wrapping: 6 and -1 lead to 0. */
ChannelProcessorType getNextProcessor (ChannelProcessorType type) noexcept;

/** Returns true for the hosted USB device types whose channel hides the processor arrows. */
bool hostedTypeHidesProcessorArrows (int deviceType) noexcept;

class ChanProcSelector : public juce::Component, public SyncPropertyBase<int>::Listener
{
public:
    using IncrementButton = TriangleArrowButton;

    /** Follows the selection (stepped by the arrows) and the configured channel; none is owned. */
    ChanProcSelector (Property_Base<ChannelProcessorType>& selectedProcessor, SyncTree& syncTree, Property_Base<int>& channelIndex);
    ~ChanProcSelector() override;

    /** Shows the processor's name; another value leaves it. */
    void displayProcessorName (ChannelProcessorType type);

    /** Reads whether the channel is fed from the console's USB 2 port; a negative index changes nothing. */
    void onChannelIndexChanged (int channel);

    void paint (juce::Graphics&) override;
    void resized() override;
    void syncPropertyChanged (SyncPropertyBase<int>&) override;

    SyncTree& syncTree;
    SyncProperty<int> usbHostType;
    bool hostedTypeHidesArrows = false;
    bool channelIsOnUsb2 = false;
    std::unique_ptr<IncrementButton> previousButton, nextButton;
    juce::Label nameLabel;

private:
    sigslot::scoped_connection selectionConnection, channelConnection;

    void updateArrowVisibility();
};

/** The power column of every processor but the equaliser. */
class ProcessorPower : public PowerColumn
{
public:
    using PowerButton = RackPowerButton;

    ProcessorPower (Property_Base<ChannelProcessorType>& selectedProcessor, MicProcessingParams& dynamics, DeEsserProperties& deEsser,
                    HighPassProperties& highPass, PanningProperties& panning);

    /** Lights the lamp when the selected processor is on. */
    void refresh();

    /** Switches the selected processor (the exciter and bass enhancer together). */
    void togglePower();

private:
    Property_Base<ChannelProcessorType>& selectedProcessor;
    MicProcessingParams& dynamics;
    DeEsserProperties& deEsser;
    HighPassProperties& highPass;
    PanningProperties& panning;
    std::array<sigslot::scoped_connection, 8> connections;
};

/** The equaliser's switches: the whole equaliser and its high, mid and low bands. */
class EQPower : public juce::Component, public juce::Button::Listener
{
public:
    EQPower (Property_Base<ChannelProcessorType>& selectedProcessor, EqualiserProperties& equaliser);
    ~EQPower() override;

    /** Shows the four switches while the equaliser is selected. */
    void refresh();

    void buttonClicked (juce::Button*) override;
    void resized() override;

    DeviceConfigButton allButton, highButton, midButton, lowButton;

private:
    Property_Base<ChannelProcessorType>& selectedProcessor;
    EqualiserProperties& equaliser;
    std::array<sigslot::scoped_connection, 5> connections;

    /** Returns the switch a button stands for, or null. */
    Property_Base<bool>* switchOf (juce::Button*) noexcept;
};
