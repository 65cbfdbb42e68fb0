/*
 * Builds one bridge per source, channel and hosted device, plus one for the display modes, and
 * switches them together as the console gains or loses sync. The bridges refer to the record
 * members, so they are deleted first.
 */
#include "devices/console/Halvex.h"

Halvex::Halvex (SyncMultiClient& syncClient, HidDevices& devices, HidSyncMultiClientConnection::Timing timing)
    : SyncTreeDevice (syncClient, devices, timing)
{
    hostedSourceBridge = std::make_unique<Usb2HostedSyncTreeBridge> (syncClient, hostedSource, hostedIndex);
    // The regular channels use indexes 0 to 8, which leaves 9 free for the hosted one.
    hostedChannelBridge = std::make_unique<ChannelSyncTreeBridge> (syncClient, hostedChannel, hostedIndex);
    guiBridge = std::make_unique<GuiSyncTreeBridge> (syncClient, eqModes);

    for (int i = 0; i < numSources; ++i)
        sourceBridges[(size_t)i] = std::make_unique<SourceSyncTreeBridge> (syncClient, sources[(size_t)i], i);

    for (int i = 0; i < numChannels; ++i)
        channelBridges[(size_t)i] = std::make_unique<ChannelSyncTreeBridge> (syncClient, channels[(size_t)i], i);

    syncedConnection = synced.changed.connect ([this] (bool isSynced)
                                               { onSyncedChanged (isSynced); });
}

Halvex::~Halvex()
{
    // Comes first, as a later change of synced would reach null bridge pointers.
    syncedConnection.disconnect();

    for (auto& bridge : sourceBridges)
        bridge.reset();

    for (auto& bridge : channelBridges)
        bridge.reset();

    hostedSourceBridge.reset();
    hostedChannelBridge.reset();
    guiBridge.reset();
}

void Halvex::onSyncedChanged (bool isSynced)
{
    const auto switchAll = [this] (bool on)
    {
        for (auto& bridge : sourceBridges)
            bridge->active = on;

        for (auto& bridge : channelBridges)
            bridge->active = on;

        hostedSourceBridge->active = on;
        hostedChannelBridge->active = on;
        guiBridge->active = on;
    };

    // Going off first makes every bridge drop its links and pull afresh.
    switchAll (false);

    if (isSynced)
        switchAll (true);
}
