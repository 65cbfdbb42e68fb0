#pragma once

#include "devices/console/ConsoleDeviceRecords.h"
#include "sync/SyncMultiClient.h"
#include "sync/SyncTreePropertyBridge.h"

#include <memory>

/** Ties an InputSourceRecord to INPUTSOURCE[index] of the console tree while `active` is
    true; every switch tears the links down and, when on, rebuilds them and pulls the
    tree's values. Message thread. */
class SourceSyncTreeBridgeBase
{
public:
    /** Builds the bridge inactive: no link exists until `active` becomes true. */
    SourceSyncTreeBridgeBase (SyncMultiClient& tree, InputSourceRecord& record, int index);

    /** Switches itself off first when active (subclasses do so in their own destructor). */
    virtual ~SourceSyncTreeBridgeBase();

    /** The links exist only while this is true. */
    Property_Base<bool> active{false};

protected:
    /** Rebuilds the digital-gain link (on) or drops it (off). */
    virtual void onActiveChanged (bool on);

    /** Switches the bridge off when it is on; subclass destructors call it first. */
    void deactivate();

    SyncMultiClient& tree;
    InputSourceRecord& record;
    const int index;
    std::unique_ptr<SyncTreePropertyBridge<int, int>> digitalGainLink;

private:
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE (SourceSyncTreeBridgeBase)
};

/** One input source: level in mix 0, power, phase, the three gains and the microphone type. */
class SourceSyncTreeBridge : public SourceSyncTreeBridgeBase
{
public:
    /** Builds the bridge inactive, with its view of the source's send to mix 0. */
    SourceSyncTreeBridge (SyncMultiClient& tree, InputSourceRecord& record, int index);
    ~SourceSyncTreeBridge() override;

    /** MIX[index * 10] mixLevelWithAnchor, kept for the bridge's life. */
    SyncProperty<TdSyncTypes::Mix::LevelWithAnchorT> levelProperty;

protected:
    void onActiveChanged (bool on) override;

private:
    std::unique_ptr<SyncTreePropertyBridge<float, TdSyncTypes::Mix::LevelWithAnchorT>> levelLink;
    std::unique_ptr<SyncTreePropertyBridge<bool, int>> powerLink;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> phaseFlipLink;
    std::unique_ptr<SyncTreePropertyBridge<int, int>> instrumentGainLink;
    std::unique_ptr<SyncTreePropertyBridge<int, int>> microphoneGainLink;
    std::unique_ptr<SyncTreePropertyBridge<int, InputComboType>> microphoneTypeLink;
};

/** The device hosted on the four-channel console's second USB port: its digital gain and
    SYSTEM usbHostOnUsb2. */
class Usb2HostedSyncTreeBridge : public SourceSyncTreeBridgeBase
{
public:
    /** Builds the bridge inactive. */
    Usb2HostedSyncTreeBridge (SyncMultiClient& tree, InputSourceRecord& record, int index);
    ~Usb2HostedSyncTreeBridge() override;

protected:
    void onActiveChanged (bool on) override;

private:
    std::unique_ptr<SyncTreePropertyBridge<int, int>> usbHostLink;
};
