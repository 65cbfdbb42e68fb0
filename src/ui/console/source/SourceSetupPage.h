#pragma once

// The upper half of the channel configuration pop-up: the input source that feeds the
// channel shown. For a microphone input the type, phantom power, phase and gain; for a
// wireless input the pairing with the console's transmitters and their Gainwise or pad
// state; for the USB, Bluetooth and virtual sources a source display and a way to the output
// routing; for the sound pads the pads and a way to the pad editor. One page class per
// console model; each reads the console through its own channel, input and radio records
// and the property engine's current-input properties. Only a user's gesture writes.
// Message thread only.

#include "core/CorvanePropertyEngine.h"
#include "core/HalvexUIMode.h"
#include "devices/WirelessDevice.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncEnums.h"
#include "sync/TdSyncInputSource.h"
#include "sync/TdSyncPads.h"
#include "ui/common/InputGainSetup.h"
#include "ui/common/MultilineLabel.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/source/ChanPadsDisplay.h"
#include "ui/console/source/ConfigToggles.h"
#include "ui/console/source/MicSelector.h"
#include "ui/console/source/QuelbySourceIconDisplay.h"
#include "ui/console/source/SourceDisplays.h"
#include "ui/console/source/SourceSetupButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

/** What every source setup page is given; all of it outlives the page. */
struct SourceSetupContext
{
    SyncTree& tree;
    TdSyncTypes::Radio& radio;
    /** The channel configuration page's signal on which it hides its colour selector. */
    sigslot::signal<>& closeColourSelector;
    /** The pop-up's channel shown, -1 none. */
    Property_Base<int>& selectedChannel;
    /** The channel configuration page's colour signal. */
    sigslot::signal<juce::Colour>& channelColourChanged;
    /** The current input's values, linked to the console by the engine. */
    CorvanePropertyEngine& engine;
};

/** What the four- and two-channel consoles' pages are given besides; all of it outlives the page. */
struct SourceSetupConsoleContext
{
    /** The hosted camera microphone's pad switch. */
    Property_Base<bool>& hostedPad;
    TdSyncTypes::SoundPads& pads;
    SyncPropertyBase<int>& selectedBank;
    TdSyncTypes::Network& network;
    /** The pop-up's show request. */
    sigslot::signal<bool>& showRequest;
    Property_Base<HalvexUIMode>& uiMode;
    /** The main component's device-configuration section, page and routing output. */
    Property_Base<int>& configTab;
    Property_Base<int>& configButton;
    Property_Base<int>& mixType;
};

class SourceSetupBase : public juce::Component,
                        protected SyncPropertyBase<int>::Listener,
                        protected SyncPropertyBase<bool>::Listener,
                        protected SyncPropertyBase<InputSourceType>::Listener,
                        protected SyncPropertyBase<InputModeType>::Listener,
                        protected SyncPropertyBase<juce::String>::Listener,
                        protected SyncPropertyBase<WirelessMicrophoneType>::Listener,
                        protected SyncPropertyBase<WirelessDevice::GainwiseMode>::Listener
{
public:
    using PairDeviceButton = source_setup::PairDeviceButton;
    using GainwiseAndPadButton = source_setup::GainwiseAndPadButton;
    using OutputRoutButton = source_setup::OutputRoutButton;
    using ConfigurePadsButton = source_setup::ConfigurePadsButton;

    explicit SourceSetupBase (const SourceSetupContext& context);
    ~SourceSetupBase() override;

    /** Binds the page to a channel; a negative channel keeps the previous records. */
    virtual void setChannel (int channel);
    /** Copies the gain that fits the input mode into the gain row. */
    virtual void applyGainForMode() = 0;
    /** Re-reads the bound channel's source and recomputes the flags. */
    virtual void refreshSourceState() = 0;
    /** Shows and hides the rows. */
    virtual void updateRowVisibility() = 0;
    /** Steps the fitting gain by -1 or +1 within its range. */
    virtual void gainChanged (int delta) = 0;
    /** Takes the hosted device-type id. */
    virtual void setHostedDeviceType (int deviceTypeId) = 0;
    /** Reacts to a new microphone type. */
    virtual void microphoneTypeChanged (int type) = 0;

    /** Derives the pairing state from the console's values and shows it. */
    void updatePairingStatus();
    /** Listens to the radio and the transmitters while the input is wireless. */
    void attachWirelessListeners();
    /** Pairs a transmitter for the input, or unpairs the linked one. */
    void pairButtonClicked();
    /** Steps the linked transmitter's Gainwise mode or toggles its pad. */
    void gainwiseButtonClicked();

    /** Any press on the page hides the colour selector. */
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    InputGainSetup gainRow;
    PairDeviceButton pairButton;
    GainwiseAndPadButton gainwiseButton;
    MultilineLabel statusLabel;

    int getCurrentSource() const noexcept { return currentSource; }
    bool hasChannelRecord() const noexcept { return channelRecord != nullptr; }
    bool hasInputRecord() const noexcept { return inputRecord != nullptr; }
    /** The source the input record views (-1 without one). */
    int getInputRecordSource() const noexcept { return inputRecordSource; }
    juce::Rectangle<int> getDisplayArea() const noexcept { return displayArea; }
    juce::Rectangle<int> getStatusBand() const noexcept { return statusBand; }
    juce::Rectangle<int> getBottomStrip() const noexcept { return bottomStrip; }
    juce::Rectangle<int> getPadsArea() const noexcept { return padsArea; }

protected:
    /** Makes the page's connections and binds the current channel; the model's constructor
        calls it last, once every child exists. */
    void start();
    /** Rebuilds the input record for a source (none outside 0 to 15). */
    void rebuildInputRecord (int source);
    /** Steps `gain` by delta within [low, high]; writes only a changed value, and only while
        the channel has an input. */
    void stepGain (Property_Base<int>& gain, int delta, int low, int high);
    int microphoneType() const { return context.engine.sourceMicrophoneType.get(); }
    /** Registers the page as a mouse listener of a child and its children. */
    void listenForPresses (juce::Component& child);

    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessDevice::GainwiseMode>& property) override;
    void syncPropertyChanged (SyncPropertyBase<InputModeType>&) override {}

    const SourceSetupContext context;
    std::shared_ptr<TdSyncTypes::Channel> channelRecord;
    std::shared_ptr<TdSyncTypes::InputSource> inputRecord;
    int inputRecordSource = -1;
    int currentSource = -1;
    bool showStatusLabel = false;
    bool showWirelessGain = false;
    bool showGainwiseButton = false;
    juce::Rectangle<int> bottomStrip, padsArea, statusBand, displayArea;
    /** The bottom strip as the base layout leaves it for the model's rows. */
    juce::Rectangle<int> rowStrip;

    RecordBinding sourceListener;
    RecordBinding wirelessFlags;
    RecordBinding wirelessTexts;
    RecordBinding wirelessNumbers;
    RecordBinding wirelessModels;
    RecordBinding wirelessGainwise;
    sigslot::scoped_connection microphoneTypeConnection;
    RecordBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceSetupBase)
};

class SourceSetupHalvexBriskoShared : public SourceSetupBase, private juce::Button::Listener
{
public:
    SourceSetupHalvexBriskoShared (const SourceSetupContext& context, const SourceSetupConsoleContext& consoleContext);
    ~SourceSetupHalvexBriskoShared() override;

    void setChannel (int channel) override;
    void refreshSourceState() override;
    void updateRowVisibility() override;
    void setHostedDeviceType (int deviceTypeId) override;
    void microphoneTypeChanged (int type) override;
    void resized() override;

    /** Returns the display of a source 7 to 15 but 9 and 11 (null for others). */
    DigitalSourceDisplay* findDisplay (int source);

    std::unique_ptr<MicConfigToggle> phantomToggle, phaseToggle, padToggle;
    MicSelector micSelector;
    std::vector<std::unique_ptr<DigitalSourceDisplay>> sourceDisplays;
    USB2SourceDisplay usb2Display;
    std::unique_ptr<ChanPadsDisplay> padsDisplay;
    ConfigurePadsButton configurePadsButton;
    OutputRoutButton outputRoutButton;

    bool isComboSource = false;
    bool isMicrophoneType = false;
    bool isWirelessType = false;
    bool isSoundsSource = false;
    bool isBluetoothSource = false;
    bool isDigitalSource = false;
    bool isKnownHostedMic = false;
    bool hostedHasPad = false;
    bool isUsb2Source = false;

protected:
    /** Takes the model's pads display and adds it. */
    void setPadsDisplay (std::unique_ptr<ChanPadsDisplay> display);
    /** Emits the channel colour with the input colour. */
    void announceInputColour();
    /** Finishes building: connects, binds, announces the colour and shows the rows. */
    void finishBuilding();
    /** Steps the gain of the selected source: a combo input's by its mode, the two-channel
        console's headset input (source 2, when it has one) from -12 to 12, a known hosted
        microphone's from 0 to `hostedHigh`, any other source's digital gain from -24 to 0. */
    void stepConsoleGain (int delta, bool hasHeadsetInput, int hostedHigh);

    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>& property) override;
    using SourceSetupBase::syncPropertyChanged;

    const SourceSetupConsoleContext consoleContext;

private:
    void buttonClicked (juce::Button*) override;
    void updateGainOffset();

    RecordBinding toggleBinding;
};

class SourceSetupHalvex final : public SourceSetupHalvexBriskoShared
{
public:
    SourceSetupHalvex (const SourceSetupContext& context, const SourceSetupConsoleContext& consoleContext);

    void applyGainForMode() override;
    void gainChanged (int delta) override;
    void updateRowVisibility() override;
};

class SourceSetupBrisko final : public SourceSetupHalvexBriskoShared
{
public:
    SourceSetupBrisko (const SourceSetupContext& context, const SourceSetupConsoleContext& consoleContext);
    ~SourceSetupBrisko() override;

    void applyGainForMode() override;
    void gainChanged (int delta) override;
    void updateRowVisibility() override;
    void resized() override;

    /** The headset input's display (source 2). */
    std::unique_ptr<DigitalSourceDisplay> headsetDisplay;
};

class SourceSetupQuelby final : public SourceSetupBase
{
public:
    using SourceIconDisplay = QuelbySourceIconDisplay;

    SourceSetupQuelby (const SourceSetupContext& context);
    ~SourceSetupQuelby() override;

    void setChannel (int channel) override;
    void applyGainForMode() override;
    void refreshSourceState() override;
    void updateRowVisibility() override;
    void gainChanged (int delta) override;
    void setHostedDeviceType (int deviceTypeId) override;
    void microphoneTypeChanged (int type) override;
    void resized() override;

    SourceIconDisplay sourceIconDisplay;
    std::unique_ptr<MicConfigToggle> phantomToggle;
    InstToggle instToggle;

private:
    /** Keeps the radio's pairing values heard whatever the input's type. */
    struct RadioWatch : SyncPropertyBase<int>::Listener
    {
        explicit RadioWatch (SourceSetupQuelby& p)
            : page (p)
        {
        }
        void syncPropertyChanged (SyncPropertyBase<int>& property) override { page.syncPropertyChanged (property); }
        SourceSetupQuelby& page;
    };

    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>& property) override;
    using SourceSetupBase::syncPropertyChanged;
    void showStoredInstrumentMode();

    RadioWatch radioWatch{*this};
    RecordBinding radioWatchListener;
    bool showingStoredType = false;
    RecordBinding toggleBinding;
};

/** Returns the source setup page of a console class (1, 2 or 3); null for any other class. */
std::unique_ptr<SourceSetupBase> makeSourceSetupPage (uint32_t deviceClass, const SourceSetupContext& context,
                                                      const SourceSetupConsoleContext& consoleContext);
