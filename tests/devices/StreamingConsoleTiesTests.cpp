// The streaming console's six model properties tied to its tree without bridges, and a
// bridge owner driven by the console's readiness. The console object here is a small
// stand-in holding exactly what the ties need; the streaming console's device object
// takes its place when it is built.

#include "../sync/SyncTestSupport.h"
#include "devices/WirelessDevice.h"
#include "sync/ProcessingParameters.h"
#include "sync/SyncTreeBridgeConverters.h"
#include "sync/TdSyncEnums.h"

#include <gtest/gtest.h>

using namespace sync_test;
using emulators::ConsoleEmulator;
using PresenterSoftware = TdSyncTypes::MiscSystem::PresenterSoftwareType;
using Gainwise = WirelessDevice::GainwiseMode;

namespace
{
/** A channel's bridges, made while its switch is true and dropped when it turns false. */
struct TestChannelBridgeOwner
{
    TestChannelBridgeOwner (SyncTree& t, int channelIndex)
        : tree (t)
        , index (channelIndex)
        , parameters (t, channelIndex)
    {
        switchConnection = active.changed.connect ([this] (bool on)
                                                   { activeChanged (on); });
    }

    void activeChanged (bool on)
    {
        depthBridge.reset();
        bypassBridge.reset();
        thresholdBridge.reset();

        if (!on)
            return;

        depthBridge = makeChannelFloatBridge (depth, tree, index, "channelDepth");
        SyncTreeBridgeConverters::usePercentScaling (*depthBridge);
        depthBridge->setFromOther (depthBridge->syncProperty.get());

        bypassBridge = makeChannelBoolBridge (processing, tree, index, "channelBypassProcessing");
        SyncTreeBridgeConverters::useInvertedBool (*bypassBridge);
        bypassBridge->setFromOther (bypassBridge->syncProperty.get());

        thresholdBridge = std::make_unique<SyncTreePropertyBridge<float, float>> (threshold, parameters.compressor.compressorThreshold);
        SyncTreeBridgeConverters::useParameterCurve (*thresholdBridge, parameters.compressor.compressorThreshold);
        thresholdBridge->setFromOther (thresholdBridge->syncProperty.get());
    }

    bool hasBridges() const { return depthBridge != nullptr; }

    SyncTree& tree;
    const int index;
    TdSyncEffects::ProcessingParameters parameters;
    Property_Base<std::uint8_t> depth;
    Property_Base<bool> processing;
    Property_Base<float> threshold;
    Property_Base<bool> active;
    std::unique_ptr<SyncTreePropertyBridge<std::uint8_t, float>> depthBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> bypassBridge;
    std::unique_ptr<SyncTreePropertyBridge<float, float>> thresholdBridge;
    sigslot::scoped_connection switchConnection;
};

/** The ties of the streaming console's device object, on a given tree. */
class TestStreamingConsole : private juce::ChangeListener,
                             private SyncPropertyBase<bool>::Listener,
                             private SyncPropertyBase<PresenterSoftware>::Listener,
                             private SyncPropertyBase<WirelessMicrophoneType>::Listener,
                             private SyncPropertyBase<Gainwise>::Listener
{
public:
    explicit TestStreamingConsole (SyncTreeClient& t)
        : tree (t)
        , channel (t, 0)
    {
        syncedConnection = synced.changed.connect ([this] (bool c)
                                                   { syncedChanged (c); });
        tree.addChangeListener (this);
    }

    ~TestStreamingConsole() override
    {
        tree.removeChangeListener (this);
        syncedConnection.disconnect();
        removeFromViews();
    }

    /** Stops the link: the console is no longer ready. */
    void stopLink() { synced = false; }

    // The model properties, in the order the session links them.
    Property_Base<bool> presenterMode{false};
    Property_Base<PresenterSoftware> presenterSoftware{PresenterSoftware (0)};
    Property_Base<bool> emergencyMuteActive{false};
    Property_Base<WirelessMicrophoneType> wirelessMicrophone{noWirelessMicrophone};
    Property_Base<Gainwise> gainwiseMode{Gainwise (2)};
    Property_Base<bool> txPadActive{false};

    /** True from the console's full state until the link stops. */
    Property_Base<bool> synced{false};

    SyncTreeClient& tree;
    SyncProperty<bool> presenterModeView{tree, {"SYSTEM"}, "presenterMode"};
    SyncProperty<PresenterSoftware> presenterSoftwareView{tree, {"SYSTEM"}, "presenterSoftware"};
    SyncProperty<bool> emergencyMuteView{tree, {"EMERGENCYMUTE"}, "emergencyMuteActive"};
    SyncProperty<bool> txConnected{tree, 0, {"RADIO", "RADIOTX"}, "txConnected", false};
    SyncProperty<WirelessMicrophoneType> txDeviceType{tree, 0, {"RADIO", "RADIOTX"}, "txDeviceType", WirelessMicrophoneType (0)};
    SyncProperty<Gainwise> txGainwise{tree, 0, {"RADIO", "RADIOTX"}, "txGainwise", Gainwise (0)};
    SyncProperty<bool> txPad{tree, 0, {"RADIO", "RADIOTX"}, "txPad", false};

    TestChannelBridgeOwner channel;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { synced = true; }

    WirelessMicrophoneType radioMicrophone() const { return txConnected.get() ? txDeviceType.get() : noWirelessMicrophone; }

    void removeFromViews()
    {
        presenterModeView.removeListener (this);
        presenterSoftwareView.removeListener (this);
        emergencyMuteView.removeListener (this);
        txConnected.removeListener (this);
        txDeviceType.removeListener (this);
        txGainwise.removeListener (this);
        txPad.removeListener (this);
    }

    template <typename T>
    sigslot::scoped_connection forwarder (Property_Base<T>& property, SyncProperty<T>& view)
    {
        return property.changed.connect ([this, &view] (const T& v)
                                         {
                                             if (synced.get())
                                                 view.setAsync (v); });
    }

    void syncedChanged (bool c)
    {
        removeFromViews();
        channel.active = false;

        if (!c)
            return;

        presenterMode = presenterModeView.get();
        presenterSoftware = presenterSoftwareView.get();
        emergencyMuteActive = emergencyMuteView.get();
        wirelessMicrophone = radioMicrophone();
        gainwiseMode = txGainwise.get();
        txPadActive = txPad.get();

        forwarders[0] = forwarder (presenterMode, presenterModeView);
        forwarders[1] = forwarder (presenterSoftware, presenterSoftwareView);
        forwarders[2] = forwarder (emergencyMuteActive, emergencyMuteView);
        forwarders[3] = forwarder (gainwiseMode, txGainwise);
        forwarders[4] = forwarder (txPadActive, txPad);

        presenterModeView.addListener (this);
        presenterSoftwareView.addListener (this);
        emergencyMuteView.addListener (this);
        txConnected.addListener (this);
        txDeviceType.addListener (this);
        txGainwise.addListener (this);
        txPad.addListener (this);

        channel.active = true;
    }

    void syncPropertyChanged (SyncPropertyBase<bool>& view) override
    {
        if (!synced.get())
            return;

        if (&view == &presenterModeView)
            presenterMode = presenterModeView.get();
        else if (&view == &emergencyMuteView)
            emergencyMuteActive = emergencyMuteView.get();
        else if (&view == &txPad)
            txPadActive = txPad.get();
        else if (&view == &txConnected)
            wirelessMicrophone = radioMicrophone();
    }

    void syncPropertyChanged (SyncPropertyBase<PresenterSoftware>&) override
    {
        if (synced.get())
            presenterSoftware = presenterSoftwareView.get();
    }

    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>&) override
    {
        if (synced.get())
            wirelessMicrophone = radioMicrophone();
    }

    void syncPropertyChanged (SyncPropertyBase<Gainwise>&) override
    {
        if (synced.get())
            gainwiseMode = txGainwise.get();
    }

    sigslot::scoped_connection syncedConnection;
    std::array<sigslot::scoped_connection, 5> forwarders;
};

/** The console, its mirror and the device object; the link starts down. */
struct StreamingConsoleTies : ::testing::Test
{
    void connect()
    {
        m.connectAndSync();
        m.settle();
    }

    void flush()
    {
        testing_support::pumpMessages (20);
        m.settle();
    }

    juce::ValueTree consoleNode (const SyncNodePath& path, int index = -1) { return m.console->findNode (path, index); }

    MirroredConsole m{ConsoleEmulator::fromFixture ("console-effects-state.xml")};
    TestStreamingConsole device{m.client};
};
} // namespace

TEST_F (StreamingConsoleTies, NothingPassesUntilTheConsoleIsReady)
{
    device.presenterMode = true;
    flush();
    EXPECT_FALSE (device.presenterModeView.get());
    EXPECT_FALSE (device.channel.hasBridges());

    connect();
    ASSERT_TRUE (device.synced.get());
    EXPECT_FALSE (device.presenterMode.get()) << "the console's value replaces the one set while not ready";
    EXPECT_FALSE ((bool)consoleNode ({"SYSTEM"}).getProperty ("presenterMode"));
    EXPECT_EQ (device.gainwiseMode.get(), Gainwise (1));
    EXPECT_EQ (device.wirelessMicrophone.get(), WirelessMicrophoneType (2));
    EXPECT_TRUE (device.channel.hasBridges());
    EXPECT_EQ (device.channel.depth.get(), 50);
    EXPECT_FALSE (device.channel.processing.get());

    device.stopLink();
    EXPECT_FALSE (device.channel.hasBridges());
    consoleNode ({"SYSTEM"}).setProperty ("presenterMode", true, nullptr);
    m.settle();
    EXPECT_FALSE (device.presenterMode.get()) << "a tree change does not reach the model while not ready";
    EXPECT_EQ (device.channel.depth.get(), 50) << "the model keeps its last value";

    device.emergencyMuteActive = true;
    flush();
    EXPECT_FALSE ((bool)consoleNode ({"EMERGENCYMUTE"}).getProperty ("emergencyMuteActive"));
}

TEST_F (StreamingConsoleTies, AConsoleChangeSetsTheModelOnceAndIsNotSentBack)
{
    connect();
    std::vector<bool> values;
    sigslot::scoped_connection watch = device.presenterMode.changed.connect ([&] (bool v)
                                                                             { values.push_back (v); });
    const auto sent = m.changesSent();

    consoleNode ({"SYSTEM"}).setProperty ("presenterMode", true, nullptr);
    m.settle();
    flush();
    EXPECT_EQ (values, std::vector<bool>{true});
    EXPECT_EQ (m.changesSent(), sent);
}

TEST_F (StreamingConsoleTies, AModelChangeIsWrittenOnceOnTheMessageThread)
{
    connect();
    const auto sent = m.changesSent();

    device.presenterMode = true;
    EXPECT_FALSE ((bool)m.client.getRoot().getChildWithName ("SYSTEM").getProperty ("presenterMode"));
    flush();
    EXPECT_TRUE ((bool)consoleNode ({"SYSTEM"}).getProperty ("presenterMode"));
    EXPECT_EQ (m.changesSent(), sent + 1);

    device.gainwiseMode = Gainwise (0);
    device.txPadActive = true;
    device.presenterSoftware = PresenterSoftware (3);
    flush();
    EXPECT_EQ ((int)consoleNode ({"RADIO", "RADIOTX"}, 0).getProperty ("txGainwise"), 0);
    EXPECT_TRUE ((bool)consoleNode ({"RADIO", "RADIOTX"}, 0).getProperty ("txPad"));
    EXPECT_EQ ((int)consoleNode ({"SYSTEM"}).getProperty ("presenterSoftware"), 3);
}

TEST_F (StreamingConsoleTies, TheRadioMicrophoneIsOnlyKnownWhileTheTransmitterIsConnected)
{
    connect();
    auto tx = consoleNode ({"RADIO", "RADIOTX"}, 0);

    tx.setProperty ("txConnected", false, nullptr);
    m.settle();
    EXPECT_EQ (device.wirelessMicrophone.get(), noWirelessMicrophone);

    tx.setProperty ("txDeviceType", 5, nullptr);
    m.settle();
    EXPECT_EQ (device.wirelessMicrophone.get(), noWirelessMicrophone);

    tx.setProperty ("txConnected", true, nullptr);
    m.settle();
    EXPECT_EQ (device.wirelessMicrophone.get(), WirelessMicrophoneType (5));

    device.wirelessMicrophone = WirelessMicrophoneType (9);
    flush();
    EXPECT_EQ ((int)tx.getProperty ("txDeviceType"), 5) << "never written to the tree";

    tx.setProperty ("txDeviceType", 6, nullptr);
    m.settle();
    EXPECT_EQ (device.wirelessMicrophone.get(), WirelessMicrophoneType (6)) << "the next change replaces the local value";
}

TEST_F (StreamingConsoleTies, ReadinessCyclesKeepOneForwarderAndRemakeTheBridges)
{
    connect();
    device.stopLink();
    device.synced = true;
    device.stopLink();
    device.synced = true;

    EXPECT_EQ (device.presenterMode.changed.num_slots(), 1u) << "a property never has more than one forwarder";

    const auto sent = m.changesSent();
    device.channel.depth = 30;
    device.channel.threshold = -45.0f;
    flush();
    const auto node = consoleNode ({"CHANNEL"}, 0);
    EXPECT_FLOAT_EQ ((float)(double)node.getProperty ("channelDepth"), 0.3f);
    EXPECT_NEAR ((double)node.getProperty ("compressorThreshold"), 0.25, 1.0e-6);
    EXPECT_EQ (m.changesSent(), sent + 2);
}

TEST_F (StreamingConsoleTies, ANewStateFromTheConsoleIsTakenWhole)
{
    connect();
    device.presenterMode = true;
    flush();

    // The console changes, then sends its whole state, which replaces the mirror's root.
    consoleNode ({"SYSTEM"}).setProperty ("presenterSoftware", 4, nullptr);
    consoleNode ({"CHANNEL"}, 0).setProperty ("channelDepth", 0.75, nullptr);
    m.console->receive (fullStateRequestMessage());
    m.settle();
    flush();

    EXPECT_TRUE (device.synced.get());
    EXPECT_TRUE (device.presenterMode.get());
    EXPECT_EQ (device.presenterSoftware.get(), PresenterSoftware (4));
    EXPECT_EQ (device.channel.depth.get(), 75);
}
