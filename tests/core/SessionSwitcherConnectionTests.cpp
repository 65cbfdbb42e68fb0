/*
 * Takes one switcher through its whole life against local emulators: found by a discovery reply,
 * connected through its slot, used by pages, then lost. Requests start on the slot's model, pass
 * to the Zantor object in the slot and reach the OSC server, whose record of received addresses is
 * compared; answers come back the same way and show in the slot. The steps build on each other, so
 * their order counts. The SFTP part runs only if the file store could start.
 */
#include "SessionTestFixture.h"

#include "MessageLoop.h"
#include "core/DeviceClasses.h"
#include "emulators/switcher/SwitcherEmulator.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"

#include <gtest/gtest.h>

#include <mutex>

using UID = BaseSessionInfo::UID;
using emulators::SwitcherOscServer;

namespace
{
/** Collects the lines of a connection's traffic log. */
struct CollectingLog : juce::Logger
{
    explicit CollectingLog (juce::StringArray& into)
        : lines (into)
    {
    }
    void logMessage (const juce::String& line) override
    {
        // Adding to a juce::StringArray is not thread-safe, so callers on different threads have
        // to take turns.
        std::lock_guard<std::mutex> guard (lock);
        lines.add (line);
    }
    juce::StringArray& lines;
    std::mutex lock;
};

// The show carries a stream key on purpose: the text comes back as the answer to /show, and the
// test then searches the traffic log for that key.
const char* const showWithStreamKey = R"(<ZantorShow name="Default">
  <Streams><Stream name="Main" enabled="true" server="rtmp://127.0.0.1/live" stream_key="live_7f3a91c2" bit_rate="stream_high"/></Streams>
  <Scenes><Scene name="SCENE A" layout="-1"/></Scenes>
</ZantorShow>)";
} // namespace

TEST_F (SessionFixture, ASwitcherFoundByDiscoveryConnectsThroughItsSlotAndListsItsShowFolder)
{
    emulators::SwitcherFileStore store;
    SwitcherOscServer server;
    ASSERT_TRUE (server.isReady());
    // Has to be in place before the connection is asked for, since /show is the third of the four
    // requests sent while connecting.
    server.setReplyText ("/show", showWithStreamKey);
    emulators::SwitcherEmulator::Options options;
    options.name = "Stage";
    emulators::SwitcherEmulator emulator (options);

    ZantorConnectionSettings settings;
    // Remote control and meters both point at the one OSC server, whose port is known only once it
    // is running.
    settings.remoteControl.port = server.getPort();
    settings.meters.port = server.getPort();
    // Without a running store the SFTP settings keep their defaults, and the listing step further
    // down is skipped on the same condition.
    if (store.isRunning())
    {
        settings.sftp.port = store.getPort();
        settings.sftp.privateKeyFile = store.getPrivateKeyFile();
        settings.sftp.knownHostsFile = juce::File::createTempFile ("known");
        settings.loginAccount = store.getAccount();
    }
    session->setZantorSettings (settings);
    // Fills the slot and builds its object before returning: the lines below read both without a
    // turn of the message loop.
    session->getZantorDevices().applyReplies ({{"127.0.0.1", emulator.replyText(), ZantorDevices::wired}});

    // A switcher's key is made from its IPv4 address as a number, cast to the signed id, together
    // with the switcher class.
    const UID key{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.1"), DeviceClass::zantor};
    auto& slot = session->getDeviceState (key);
    auto* zantor = dynamic_cast<Zantor*> (slot.device.get());
    ASSERT_NE (zantor, nullptr);
    EXPECT_EQ (slot.name.get(), "Stage");
    juce::StringArray log;
    // The qualified name picks the remote control's connection on an object that is a meters
    // client too. The sink goes in before connecting so that the answer to /show is logged.
    zantor->ZantorOscRemoteControl::connection.setLogSink (std::make_unique<CollectingLog> (log));

    int ready = 0;
    std::vector<juce::String> failures;
    sigslot::scoped_connection a = slot.zantor->connectionReady.connect ([&]
                                                                        { ++ready; });
    sigslot::scoped_connection b = slot.zantor->connectionFailed.connect ([&] (const juce::String& t)
                                                                         { failures.push_back (t); });

    // The slot's request: four requests in order, then the answer makes it ready.
    slot.zantor->connectRequested();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return ready == 1; }));
    // The joined text fixes the order as well as the set: a request that is missing, doubled or
    // swapped fails here.
    EXPECT_EQ (server.getReceivedAddresses().joinIntoString (","), "/device/refresh,/device/timeGet,/show,/pipLayouts");
    EXPECT_TRUE (failures.empty());
    EXPECT_TRUE (slot.zantor->connected.get());
    EXPECT_TRUE (session->findZantorSFTPClient (key).enabled.get());
    // The meters client handed out for this key is the slot's own object seen through its base,
    // not a separate one.
    EXPECT_EQ (&session->findZantorMetersClient (key), static_cast<ZantorMetersClient*> (zantor));
    EXPECT_EQ (session->findZantorLayouts (key).layoutGroups.size(), 2u);
    EXPECT_EQ (zantor->pipInset.x, 96);

    // A page's change on the slot's model reaches the switcher; a page cannot set the flag.
    const auto mark = server.getReceived().size();
    // The number of messages taken just above is the baseline. The wait ends with the first
    // message beyond it, which has to be the button's.
    session->getZantorInfo (key).buttons[5].pressed.set (true);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return server.getReceived().size() > mark; }));
    EXPECT_EQ (server.getReceived().back().getAddressPattern().toString(), "/device/button");
    slot.zantor->connected.set (false);
    EXPECT_TRUE (zantor->connected.get());
    // Brings the slot's copy back in step with the object, whose own flag did not follow the write
    // of false.
    slot.zantor->connected.set (true);

    // The pages ask to join a network: the key never reaches the log, nor the stream key
    // inside the show text.
    session->getZantorInfo (key).wifiConnect ({"HomeNet", "hunter2-secret"});
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return server.getReceivedAddresses().contains ("/wifiAPs/connect"); }));
    const auto logged = log.joinIntoString ("\n");
    // Shows that the log really took the show text in. With an empty log the two searches below
    // would pass and prove nothing.
    EXPECT_TRUE (logged.contains ("[Receive] /show <ZantorShow")) << logged;
    // The show was taken: its profile is in use, its key only in the model.
    EXPECT_EQ (session->getZantorInfo (key).streams[0].name.get(), "Main");
    EXPECT_FALSE (logged.contains ("live_7f3a91c2")) << logged;
    EXPECT_FALSE (logged.contains ("hunter2-secret")) << logged;

    // With the SFTP server present, the client lists the default show folder.
    if (store.isRunning())
    {
        const auto folder = store.defaultShowFolder();
        // The file clip.mp4 has to turn up as an item named "clip", without its extension.
        store.local (folder + "/clip.mp4").replaceWithText ("not really a clip");
        auto& sftp = session->findZantorSFTPClient (key);
        EXPECT_EQ (sftp.showFolder.get(), "/home/" + store.getAccount() + "/Documents/Velk/ZANTOR/ZantorShows/Default/");
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           {
                                                               for (const auto& item : sftp.items)
                                                                   if (item.name == "clip")
                                                                       return true;
                                                               return false; },
                                                           15000));
    }

    // Gone from the network, its link too: unlinked before the object goes; the slot keeps
    // its values.
    session->getZantorDevices().applyLiveAddresses ({});
    EXPECT_NE (slot.device, nullptr) << "its link still works";
    // Losing the address was the first condition, losing the link is the second. With both met the
    // object goes, on a later turn of the loop, hence the wait.
    server.dropClients();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return slot.device == nullptr; }));
    auto& pages = slot.zantor->info;
    // The pages' block outlives the object. A link left between them would make these two calls
    // reach a deleted Zantor.
    pages.frameRate.set (50);
    pages.loadShow ("Morning");
    EXPECT_EQ (&session->findZantorSFTPClient (key), &session->findZantorSFTPClient (UID{}));
    settings.sftp.knownHostsFile.deleteFile();
}
