#pragma once

#include "core/BaseSessionInfo.h"
#include "devices/DepthSparklePunchInfo.h"
#include "devices/MicProcessingParams.h"
#include "devices/console/ConsoleDeviceRecords.h"
#include "sync/ConsoleValueTypes.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncEnums.h"
#include "sync/TdSyncInputSource.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>
#include <vector>

class Session;
struct ConsoleChannelState;
struct ConsoleInputState;

/** One stable set of observable properties that always describes the selected channel of
    the selected console: its number, its input source with that source's gains and
    settings, and the channel's voice processing. Pages bind to these once; the engine
    relinks them to the session's console records whenever another console is selected,
    the console selects another channel, or the channel or the hosted USB device changes.

    The four source mirrors (gains and colour) are written into the console tree; every
    other member reaches the console through its link with the session's records.
    Message thread only: building, deleting and the tree listeners assert it, and its
    properties assert it on every set. */
class CorvanePropertyEngine : private SyncPropertyBase<int>::Listener,
                              private SyncPropertyBase<InputModeType>::Listener,
                              private SyncPropertyBase<juce::Colour>::Listener,
                              private SyncPropertyBase<InputSourceType>::Listener
{
public:
    using UID = BaseSessionInfo::UID;
    using EQParamMode = TdSyncTypes::EqParam::EQParamMode;

    /** Follows the console tree, the session's console records and the shell's selected device. */
    CorvanePropertyEngine (SyncTree& consoleTree, Session& session, Property_Base<UID>& selectedDevice);
    /** Stops listening, undoes every link, then drops the source and channel views. */
    ~CorvanePropertyEngine() override;

    Property_Base<int> selectedChannel{-1};
    /** Emitted when the selected channel has no source or no channel is selected. */
    sigslot::signal<> noSource;
    Property_Base<float> sourceLevel{0.0f};
    Property_Base<bool> sourcePower{false};
    Property_Base<bool> sourcePhaseFlip{false};
    Property_Base<int> sourceDigitalGain{0};
    Property_Base<int> sourceInstrumentGain{0};
    Property_Base<int> sourceMicrophoneGain{0};
    Property_Base<int> sourceMicrophoneType{0};
    /** USB product id of the device on the console's second USB port; 65535 for none. */
    Property_Base<int> hostedDeviceType{65535};
    Property_Base<bool> sourceIsUsb2Main{false};
    Property_Base<bool> sourceBeyondCombo4{false};
    /** True while the selected channel's source is a linked pair of combo inputs (COMBO5 to COMBO7). */
    Property_Base<bool> stereoSource{false};
    Property_Base<juce::Colour> sourceColour{juce::Colour()};
    DepthSparklePunchInfo tone;
    MicProcessingParams processing;
    HighPassRecord hpf;
    EqualiserRecord eq;
    DeesserRecord deesser;
    PanRecord pan;
    /** The console's equaliser band modes: high, mid, low. */
    std::array<Property_Base<EQParamMode>, 3> eqModes{EQParamMode (0), EQParamMode (0), EQParamMode (0)};
    Property_Base<InputSourceType> selectedSource{noInputSource};
    /** The selected source's input type; 4 while there is no source record. */
    Property_Base<InputModeType> inputMode{InputModeType (4)};

    /** The settings of the camera microphone hosted on the console's USB port. No console
        value is linked to them yet, so the pages' switches reach nothing beyond these. */
    struct HostedMicSettings
    {
        Property_Base<bool> padOn{false};
        Property_Base<bool> hfBoostOn{false};
        Property_Base<bool> directMonitorOn{false};
        Property_Base<float> inputLevel{0.0f};
        Property_Base<float> directMonitorLevel{0.0f};
    };
    HostedMicSettings hostedMic;

    /** Returns true when the hosted USB device brings processing of its own. */
    bool getHostedDeviceHasProcessing() const noexcept { return hostedDeviceHasProcessing; }

    /** Returns the key of the console whose records are linked; the invalid key when none. */
    UID getLinkedDevice() const noexcept { return linkedDevice; }

    /** Returns true while any link to a console record is held. */
    bool isLinked() const noexcept { return !links.empty(); }

    /** Returns true when a product id names a USB device with processing of its own. */
    static bool hasOwnProcessing (int productId) noexcept;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<InputModeType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<juce::Colour>& property) override;
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>& property) override;

    void deselect (UID newKey);
    void select (UID newKey);
    void channelSelected();
    void replaceSource (InputSourceType source);
    void detachSource();
    void hostedDeviceChanged (int productId);
    void link();
    /** Links the members to the records of this console's slot. */
    void link (UID recordsOf);
    void linkConsoleForm (UID recordsOf);
    void linkStreamingForm (UID recordsOf);
    void linkSource (ConsoleInputState& record);
    void linkChannel (ConsoleChannelState& record);
    void linkProcessingGroups (ConsoleChannelState& record);
    void linkEqModes (std::array<Property_Base<EQParamMode>, 3>& record);

    SyncTree& tree;
    Session& session;
    std::unique_ptr<TdSyncTypes::CurrentChannel> currentChannel;
    std::unique_ptr<TdSyncTypes::InputSource> currentSource;
    /** The source `currentSource` was built for. */
    int currentSourceIndex = -1;
    UID linkedDevice;
    /** The slot whose records the last link step used; it outlives `linkedDevice` while a
        device that is not a console is selected and the console's links stay. */
    UID linkedRecords;
    bool hostedDeviceHasProcessing = false;
    /** The two-way links to the console records (the record's property is the source, the
        engine's the mirror); clearing it undoes them all. */
    std::vector<sigslot::scoped_connection> links;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE (CorvanePropertyEngine)
};
