// The console's output, system, radio and status records: defaults with no console, index
// binding of the repeated nodes, and writes that touch only their own property.

#include "../sync/SyncTestSupport.h"
#include "devices/console/ConsoleDeviceRecords.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "devices/console/TdSyncOutput.h"
#include "emulators/ConsoleShapedState.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace sync_test;

namespace
{
struct ConsoleStatusRecords : ::testing::Test
{
    void flush()
    {
        testing_support::deliverPostedMessages();
        m.settle();
    }

    juce::ValueTree consoleNode (const SyncNodePath& path, int index = -1) { return m.console->findNode (path, index); }

    MirroredConsole m{std::make_unique<emulators::ConsoleEmulator> (emulators::consoleShapedState())};
};

/** One member of a record: the console node and property it views, the value it reads
    before the console says otherwise, a value the console then gives it, and its reading. */
struct MemberCase
{
    SyncNodePath path;
    const char* property;
    juce::var initial;
    juce::var fromConsole;
    std::function<juce::var()> read;
};

template <typename T>
std::function<juce::var()> readerOf (const SyncPropertyBase<T>& member)
{
    return [&member]
    { return juce::var (member.get()); };
}

/** Checks that each member reads its initial value, then the value set on the console's own node. */
void expectMembersFollowTheConsole (ConsoleStatusRecords& f, const std::vector<MemberCase>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (c.read(), c.initial) << c.property << " before the console changes it";

    for (const auto& c : cases)
    {
        auto node = f.consoleNode (c.path);
        ASSERT_TRUE (node.isValid()) << c.property;
        node.setProperty (c.property, c.fromConsole, nullptr);
    }
    f.m.settle();

    for (const auto& c : cases)
        EXPECT_EQ (c.read(), c.fromConsole) << c.property << " after the console changed it";
}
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

TEST_F (ConsoleStatusRecords, ShowPadRecorderDateAndUpdateReadTheirConsoleProperties)
{
    TdSyncTypes::CurrentShow show (m.client);
    TdSyncTypes::PadRecorder pad (m.client);
    TdSyncTypes::SystemDateTime dateTime (m.client);
    TdSyncTypes::SystemUpdate update (m.client);

    EXPECT_TRUE (show.currentShowName.get().isEmpty());
    EXPECT_EQ (pad.padRecordSeconds.get(), 0.0f);
    EXPECT_FALSE (dateTime.systemDateTime24h.get());
    EXPECT_TRUE (update.updateVersion.get().isEmpty());
    m.connectAndSync();

    const SyncNodePath system{"SYSTEM"};
    const auto flag = [&] (const char* property, const SyncPropertyBase<bool>& member)
    { return MemberCase{system, property, false, true, readerOf (member)}; };
    const auto number = [&] (const char* property, const SyncPropertyBase<int>& member, int value)
    { return MemberCase{system, property, 0, value, readerOf (member)}; };

    expectMembersFollowTheConsole (*this, {
                                              {{"CURRENTSHOW"}, "currentShowName", "", "Morning Show", readerOf (show.currentShowName)},
                                              {{"CURRENTSHOW"}, "currentShowIcon", 0, 7, readerOf (show.currentShowIcon)},
                                              {{"CURRENTSHOW"}, "currentShowUUID", "", "5f0c-11", readerOf (show.currentShowUUID)},
                                              {{"PADRECORDER"}, "padRecordState", 0, 2, readerOf (pad.padRecordState)},
                                              {{"PADRECORDER"}, "padRecordIdx", 0, 5, readerOf (pad.padRecordIdx)},
                                              {{"PADRECORDER"}, "padRecordSeconds", 0.0, 3.5, readerOf (pad.padRecordSeconds)},
                                              flag ("systemDateTime24h", dateTime.systemDateTime24h),
                                              number ("systemDateTimezone", dateTime.systemDateTimezone, -5),
                                              flag ("systemDateTimeOnHome", dateTime.systemDateTimeOnHome),
                                              flag ("systemDateTimeDaylightSavings", dateTime.systemDateTimeDaylightSavings),
                                          });

    expectMembersFollowTheConsole (*this, {
                                              flag ("appUpdateAvailable", update.appUpdateAvailable),
                                              flag ("osUpdateAvailable", update.osUpdateAvailable),
                                              flag ("updateDownloaded", update.updateDownloaded),
                                              number ("updateDownloadProgress", update.updateDownloadProgress, 40),
                                              number ("updateInstalledProgress", update.updateInstalledProgress, 65),
                                              flag ("downloadInitiateRequested", update.downloadInitiateRequested),
                                              flag ("downloadCancelRequested", update.downloadCancelRequested),
                                              flag ("updateCheckRequested", update.updateCheckRequested),
                                              flag ("updateChecking", update.updateChecking),
                                              flag ("updateNoInternet", update.updateNoInternet),
                                              flag ("updateInitiateRequested", update.updateInitiateRequested),
                                              flag ("updateComplete", update.updateComplete),
                                              flag ("updateRebootRequested", update.updateRebootRequested),
                                              flag ("updateResetDeviceRequested", update.updateResetDeviceRequested),
                                              flag ("updateResetAppRequested", update.updateResetAppRequested),
                                              flag ("updateResetAfterFWURequested", update.updateResetAfterFWURequested),
                                              {system, "updateVersion", "", "2.4.1", readerOf (update.updateVersion)},
                                              flag ("updateViaUSB", update.updateViaUSB),
                                              flag ("powerOffRequest", update.powerOffRequest),
                                              flag ("systemBetaMode", update.systemBetaMode),
                                              flag ("disableAllHeadphoneOutputs", update.disableAllHeadphoneOutputs),
                                              flag ("disableAllLineoutOutputs", update.disableAllLineoutOutputs),
                                              flag ("disableAllPhysicalButtons", update.disableAllPhysicalButtons),
                                          });
}

TEST_F (ConsoleStatusRecords, PageRequestsReachTheConsolesNodes)
{
    m.connectAndSync();
    TdSyncTypes::CurrentShow show (m.client);
    TdSyncTypes::PadRecorder pad (m.client);
    TdSyncTypes::SystemDateTime dateTime (m.client);
    TdSyncTypes::SystemUpdate update (m.client);

    show.currentShowUUID.setAsync ("9a-22");
    pad.padRecordIdx.setAsync (6);
    dateTime.systemDateTimezone.setAsync (3);
    dateTime.systemDateTime24h.setAsync (true);
    update.updateCheckRequested.setAsync (true);
    update.powerOffRequest.setAsync (true);
    flush();

    EXPECT_EQ (consoleNode ({"CURRENTSHOW"}).getProperty ("currentShowUUID"), juce::var ("9a-22"));
    EXPECT_EQ ((int)consoleNode ({"PADRECORDER"}).getProperty ("padRecordIdx"), 6);
    const auto system = consoleNode ({"SYSTEM"});
    EXPECT_EQ ((int)system.getProperty ("systemDateTimezone"), 3);
    EXPECT_TRUE ((bool)system.getProperty ("systemDateTime24h"));
    EXPECT_TRUE ((bool)system.getProperty ("updateCheckRequested"));
    EXPECT_TRUE ((bool)system.getProperty ("powerOffRequest"));
    EXPECT_FALSE ((bool)system.getProperty ("updateChecking")) << "a request leaves the console's own states alone";
    EXPECT_EQ ((int)system.getProperty ("systemChannelSelected"), 2);
}

TEST_F (ConsoleStatusRecords, PadRecorderEventsTravelEachTimeBothWays)
{
    m.connectAndSync();
    TdSyncTypes::PadRecorder pad (m.client);
    const auto consoleBytes = [this] (const char* property)
    {
        const auto* block = consoleNode ({"PADRECORDER"}).getProperty (property).getBinaryData();
        return block != nullptr ? *block : juce::MemoryBlock();
    };

    // The same request twice is two events: each reaches the console as a new value.
    pad.padRecordClear.setAsync (4);
    flush();
    const auto firstClear = consoleBytes ("padRecordClear");
    EXPECT_EQ ((int)SyncSignal<int>::decode (juce::var (firstClear)).value, 4);
    pad.padRecordClear.setAsync (4);
    flush();
    EXPECT_NE (consoleBytes ("padRecordClear"), firstClear);
    EXPECT_EQ ((int)SyncSignal<int>::decode (juce::var (consoleBytes ("padRecordClear"))).value, 4);

    pad.padRecordStateRequest.setAsync (1);
    flush();
    EXPECT_EQ ((int)SyncSignal<int>::decode (juce::var (consoleBytes ("padRecordStateRequest"))).value, 1);

    // The console's "memory full" event reaches the record's listeners each time it fires.
    struct Heard : SyncPropertyBase<bool>::Listener
    {
        void syncPropertyChanged (SyncPropertyBase<bool>& p) override { values.push_back (p.get()); }
        std::vector<bool> values;
    } heard;
    pad.padRecordMemoryFull.addListener (&heard);
    SyncSignal<bool> consoleSide (*m.console, {"PADRECORDER"}, "padRecordMemoryFull", false);
    consoleSide.setNow (true);
    consoleSide.setNow (true);
    m.settle();
    EXPECT_EQ (heard.values, (std::vector<bool>{true, true}));
    EXPECT_TRUE (pad.padRecordMemoryFull.get());
    pad.padRecordMemoryFull.removeListener (&heard);
}

TEST_F (ConsoleStatusRecords, ShowControlReadsItsInitialValuesThenTheConsolesNode)
{
    ShowControlProperties showControl (m.client);

    // A console whose state has no show control yet: the record reads (and hands it) the
    // initial values, so an import index of -1 means "no import" from the start.
    m.connectAndSync();
    flush();
    const SyncNodePath path{"SHOWCONTROL"};
    EXPECT_EQ ((int)consoleNode (path).getProperty ("showControlImport"), -1);
    const auto index = [&] (const char* property, const SyncPropertyBase<int>& member, int value)
    { return MemberCase{path, property, -1, value, readerOf (member)}; };
    const auto flag = [&] (const char* property, const SyncPropertyBase<bool>& member)
    { return MemberCase{path, property, false, true, readerOf (member)}; };

    expectMembersFollowTheConsole (*this, {
                                              index ("showControlImport", showControl.showControlImport, 0),
                                              index ("showControlDelete", showControl.showControlDelete, 4),
                                              index ("showControlExportImport", showControl.showControlExportImport, 2),
                                              flag ("showControlExport", showControl.showControlExport),
                                              flag ("showControlNewFromDefault", showControl.showControlNewFromDefault),
                                              flag ("showControlNewFromDefaultMuted", showControl.showControlNewFromDefaultMuted),
                                              flag ("showControlUpdating", showControl.showControlUpdating),
                                              flag ("showControlLockoutCorvane", showControl.showControlLockoutCorvane),
                                              {path, "showControlProgress", 0.0, 0.75, readerOf (showControl.showControlProgress)},
                                              {path, "showControlLastError", 0, 3, readerOf (showControl.showControlLastError)},
                                          });

    // The application's side of the hand-over reaches the console.
    showControl.showControlLockoutCorvane.setAsync (false);
    showControl.showControlImport.setAsync (-1);
    flush();
    EXPECT_FALSE ((bool)consoleNode (path).getProperty ("showControlLockoutCorvane"));
    EXPECT_EQ ((int)consoleNode (path).getProperty ("showControlImport"), -1);
    EXPECT_EQ ((int)consoleNode (path).getProperty ("showControlDelete"), 4) << "a write touches only its own property";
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
