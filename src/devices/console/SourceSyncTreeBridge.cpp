#include "devices/console/SourceSyncTreeBridge.h"

#include "sync/SyncTreeBridgeConverters.h"

namespace
{
const SyncNodePath inputSourcePath{"INPUTSOURCE"};

template <typename T, typename U>
std::unique_ptr<SyncTreePropertyBridge<T, U>> makeInputLink (Property_Base<T>& property, SyncTree& tree, int index,
                                                             const juce::Identifier& id, U defaultValue)
{
    return std::make_unique<SyncTreePropertyBridge<T, U>> (property, tree, index, inputSourcePath, id, defaultValue);
}
} // namespace

//==============================================================================
SourceSyncTreeBridgeBase::SourceSyncTreeBridgeBase (SyncMultiClient& t, InputSourceRecord& r, int i)
    : tree (t)
    , record (r)
    , index (i)
{
    // Through the virtual, so that a subclass's override runs.
    activeConnection = active.changed.connect ([this] (bool on)
                                               { onActiveChanged (on); });
}

SourceSyncTreeBridgeBase::~SourceSyncTreeBridgeBase()
{
    activeConnection.disconnect();
    digitalGainLink.reset();
}

void SourceSyncTreeBridgeBase::deactivate()
{
    if (active.get())
        active = false;

    activeConnection.disconnect();
}

void SourceSyncTreeBridgeBase::onActiveChanged (bool on)
{
    digitalGainLink.reset();

    if (!on)
        return;

    digitalGainLink = makeInputLink (record.digitalGain, tree, index, "inputDigitalGain", 0);
    pullFromTree (*digitalGainLink);
}

//==============================================================================
SourceSyncTreeBridge::SourceSyncTreeBridge (SyncMultiClient& t, InputSourceRecord& r, int i)
    : SourceSyncTreeBridgeBase (t, r, i)
    , levelProperty (t, i * 10, {"MIX"}, "mixLevelWithAnchor", TdSyncTypes::Mix::LevelWithAnchorT{})
{
}

SourceSyncTreeBridge::~SourceSyncTreeBridge()
{
    deactivate();
}

void SourceSyncTreeBridge::onActiveChanged (bool on)
{
    SourceSyncTreeBridgeBase::onActiveChanged (on);

    levelLink.reset();
    powerLink.reset();
    phaseFlipLink.reset();
    instrumentGainLink.reset();
    microphoneGainLink.reset();
    microphoneTypeLink.reset();

    if (!on)
        return;

    levelLink = std::make_unique<SyncTreePropertyBridge<float, TdSyncTypes::Mix::LevelWithAnchorT>> (record.level, levelProperty);
    SyncTreeBridgeConverters::useLevelKeepingAnchor (*levelLink, levelProperty);
    pullFromTree (*levelLink);

    powerLink = makeInputLink (record.power, tree, index, "inputPower", 0);
    pullFromTree (*powerLink);

    phaseFlipLink = makeInputLink (record.phaseFlip, tree, index, "inputPhaseFlip", false);
    pullFromTree (*phaseFlipLink);

    instrumentGainLink = makeInputLink (record.instrumentGain, tree, index, "inputInstrumentGain", 0);
    pullFromTree (*instrumentGainLink);

    microphoneGainLink = makeInputLink (record.microphoneGain, tree, index, "inputMicrophoneGain", 0);
    pullFromTree (*microphoneGainLink);

    microphoneTypeLink = makeInputLink (record.microphoneType, tree, index, "inputMicrophoneType", InputComboType (0));
    SyncTreeBridgeConverters::useMicrophoneTypeClamp (*microphoneTypeLink);
    pullFromTree (*microphoneTypeLink);
}

//==============================================================================
Usb2HostedSyncTreeBridge::Usb2HostedSyncTreeBridge (SyncMultiClient& t, InputSourceRecord& r, int i)
    : SourceSyncTreeBridgeBase (t, r, i)
{
}

Usb2HostedSyncTreeBridge::~Usb2HostedSyncTreeBridge()
{
    deactivate();
}

void Usb2HostedSyncTreeBridge::onActiveChanged (bool on)
{
    SourceSyncTreeBridgeBase::onActiveChanged (on);

    usbHostLink.reset();

    if (!on)
        return;

    usbHostLink = std::make_unique<SyncTreePropertyBridge<int, int>> (record.usbHost, tree, -1, SyncNodePath{"SYSTEM"}, "usbHostOnUsb2", 0);
    pullFromTree (*usbHostLink);
}
