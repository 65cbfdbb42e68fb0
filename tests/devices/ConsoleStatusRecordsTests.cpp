// The console's output, system, radio and status records: defaults with no console, index
// binding of the repeated nodes, and writes that touch only their own property.

#include "../sync/SyncTestSupport.h"
#include "devices/console/ConsoleDeviceRecords.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "devices/console/TdSyncOutput.h"
#include "emulators/ConsoleShapedState.h"

#include <gtest/gtest.h>

using namespace sync_test;

namespace
{
struct ConsoleStatusRecords : ::testing::Test
{
    void flush()
    {
        testing_support::pumpMessages (20);
        m.settle();
    }

    juce::ValueTree consoleNode (const SyncNodePath& path, int index = -1) { return m.console->findNode (path, index); }

    MirroredConsole m{std::make_unique<emulators::ConsoleEmulator> (emulators::consoleShapedState())};
};
} // namespace

TEST_F (ConsoleStatusRecords, WithNoConsoleEveryMemberReadsItsDefault)
{
    TdSyncTypes::Gui gui (m.client);
    TdSyncTypes::Network network (m.client);
    TdSyncTypes::Recorder recorder (m.client);
    TdSyncTypes::Radio radio (m.client);
    TdSyncTypes::Output output (m.client);

    EXPECT_EQ (gui.screenBrightness.get(), 0);
    EXPECT_TRUE (network.ipAddress.get().isEmpty());
    EXPECT_EQ (recorder.recordTimeMs.get(), 0);
    EXPECT_FALSE (radio.transmitters[0]->txConnected.get());
    EXPECT_EQ (output.outputMultiMode.get(), OutputMultiModeType (0));
    EXPECT_EQ (output.headphones[3].headphoneColour.get(), juce::Colour());
}

TEST_F (ConsoleStatusRecords, RecordsFollowTheConsoleOnceItsStateArrives)
{
    TdSyncTypes::Gui gui (m.client);
    TdSyncTypes::Network network (m.client);
    TdSyncTypes::MiscSystem system (m.client);

    m.connectAndSync();
    EXPECT_EQ (gui.screenBrightness.get(), 70);
    EXPECT_EQ (network.ipAddress.get(), "192.168.1.20");
    EXPECT_EQ (system.presenterSoftware.get(), TdSyncTypes::MiscSystem::PresenterSoftwareType (1));

    consoleNode ({"GUI"}).setProperty ("screenBrightness", 30, nullptr);
    m.settle();
    EXPECT_EQ (gui.screenBrightness.get(), 30);
}

TEST_F (ConsoleStatusRecords, TransmitterRecordsReadTheirOwnRadioTransmitterNode)
{
    m.connectAndSync();
    TdSyncTypes::Radio radio (m.client);
    TdSyncTypes::RadioTransmitter second (m.client, 1);

    EXPECT_EQ (radio.transmitters[0]->txDeviceSN.get(), "TX-1");
    EXPECT_EQ (radio.transmitters[1]->txDeviceSN.get(), "TX-2");
    EXPECT_EQ (second.txDeviceType.get(), WirelessMicrophoneType (4));
    EXPECT_FALSE (second.txConnected.get());

    second.txRemoteMute.setAsync (true);
    flush();
    EXPECT_TRUE ((bool)consoleNode ({"RADIO", "RADIOTX"}, 1).getProperty ("txRemoteMute"));
    EXPECT_FALSE ((bool)consoleNode ({"RADIO", "RADIOTX"}, 0).getProperty ("txRemoteMute"));
}

TEST_F (ConsoleStatusRecords, HeadphonesAndMixMinusesBindByIndex)
{
    m.connectAndSync();
    TdSyncTypes::Output output (m.client);

    output.headphones[2].headphoneType.setAsync (HeadphonesType (3));
    output.mixMinuses[7].setAsync (MixMinusType (5));
    flush();

    for (int h = 0; h < TdSyncTypes::Output::numHeadphones; ++h)
        EXPECT_EQ ((int)consoleNode ({"HEADPHONE"}, h).getProperty ("headphoneType"), h == 2 ? 3 : 0) << "headphone " << h;

    for (int i = 0; i < TdSyncTypes::Output::numMixMinuses; ++i)
        EXPECT_EQ ((int)consoleNode ({"MIXMINUSES"}, i).getProperty ("outputMixMinus"), i == 7 ? 5 : 0) << "mix-minus " << i;
}

TEST_F (ConsoleStatusRecords, ARecordRequestChangesOnlyTheRequestProperty)
{
    m.connectAndSync();
    TdSyncTypes::Recorder recorder (m.client);
    consoleNode ({"RECORDER"}).setProperty ("recordState", 1, nullptr);
    m.settle();

    recorder.requestRecordState.setAsync (2);
    flush();

    EXPECT_EQ ((int)consoleNode ({"RECORDER"}).getProperty ("requestRecordState"), 2);
    EXPECT_EQ ((int)consoleNode ({"RECORDER"}).getProperty ("recordState"), 1);
    EXPECT_EQ (recorder.recordState.get(), 1) << "the state changes only when the console says so";
}

TEST (ConsoleDeviceRecords, FreshRecordsHoldTheirInitialValues)
{
    InputSourceRecord source;
    EXPECT_EQ (source.usbHost.get(), 65535);
    EXPECT_EQ (source.microphoneType.get(), 0);

    ChannelProcessingRecord channel;
    EXPECT_EQ (channel.tone.version, 1);
    EXPECT_EQ (channel.highPass.frequency.get(), 70.0f);
    EXPECT_EQ (channel.equaliser.highFrequency.get(), 10000.0f);
    EXPECT_EQ (channel.equaliser.lowQ.get(), 0.3f);
    EXPECT_EQ (channel.deesser.attack.get(), 0.7f);
    EXPECT_EQ (channel.pan.right.get(), 100.0f);
}
