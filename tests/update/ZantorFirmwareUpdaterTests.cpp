#include "update/ZantorFirmwareUpdater.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/LocalPeer.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/ZantorDevices.h"
#include "update/FirmwareDataOTA.h"

#include <gtest/gtest.h>

#include <functional>

using State = FirmwareUpdater::State;
using HttpMode = emulators::LocalPeer::HttpMode;
using testing_support::runMessageLoopUntil;

namespace
{
constexpr const char* switcherAddress = "127.0.0.1";
constexpr const char* newVersion = "1.2.04.500";
constexpr int peerWaitMs = 30000;

juce::MemoryBlock updateImage (int size, int seed)
{
    juce::MemoryBlock block ((size_t)size);
    auto* bytes = static_cast<uint8_t*> (block.getData());
    for (int i = 0; i < size; ++i)
        bytes[i] = (uint8_t)((i * 31 + seed * 7) ^ (i >> 8));
    return block;
}

juce::String md5Of (const juce::MemoryBlock& block)
{
    return juce::MD5 (block).toHexString();
}

/** One manifest entry; a member given as "<none>" is left out. */
struct ManifestEntry
{
    juce::String mode{"master-version"};
    juce::String version{newVersion};
    juce::String url;
    juce::String md5;
};

juce::String manifestText (const std::vector<ManifestEntry>& entries)
{
    auto* root = new juce::DynamicObject();
    for (const auto& e : entries)
    {
        auto* entry = new juce::DynamicObject();
        auto put = [entry] (const char* key, const juce::String& value)
        {
            if (value != "<none>")
                entry->setProperty (key, value);
        };
        put ("full-version", e.version);
        put ("full-URL", e.url);
        put ("full-md5", e.md5);
        root->setProperty (juce::Identifier (e.mode), juce::var (entry));
    }
    return juce::JSON::toString (juce::var (root));
}

/** A local update service only: the manifest and the texts read from it. */
struct SwitcherManifestRig : ::testing::Test
{
    testing_support::TempDirectory served{"corvane-switcher-served"};
    testing_support::TempDirectory cache{"corvane-switcher-cache"};
    emulators::LocalPeer http;
    ManualClock clock;
    ZantorDevices discovery{clock};
    std::unique_ptr<ZantorFirmwareUpdater> updater;
    int versionReports = 0;
    std::vector<State> started, ended;
    /** What the window's bar is given: the whole update's fraction. */
    std::vector<double> wholeValues;
    juce::StringArray texts;
    std::vector<sigslot::scoped_connection> links;

    void SetUp() override
    {
        ASSERT_TRUE (http.startHttpServer (served.dir, HttpMode::serveFiles)) << http.getOutput();
    }

    void TearDown() override
    {
        links.clear();
        updater.reset();
    }

    void serve (const juce::String& path, const juce::MemoryBlock& bytes)
    {
        const auto file = served.dir.getChildFile (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    void serveManifest (const std::vector<ManifestEntry>& entries)
    {
        const auto text = manifestText (entries);
        serve ("zantor/zantor-update-manifest.json", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    juce::String fileUrl (const juce::String& name) const { return http.getHttpUrl() + "/files/" + name; }

    virtual ZantorUpdaterOptions makeOptions()
    {
        ZantorUpdaterOptions o;
        o.service.address = http.getHttpUrl();
        o.cacheFolder = cache.dir.getChildFile ("firmware");
        o.clock = &clock;
        return o;
    }

    /** Builds the updater and waits until it has read the manifest. */
    void makeUpdater()
    {
        updater = std::make_unique<ZantorFirmwareUpdater> (discovery, makeOptions());
        links.emplace_back (updater->versionsChanged.connect ([this]
                                                              { ++versionReports; }));
        links.emplace_back (updater->stateChanged.connect ([this] (State s)
                                                           { started.push_back (s); }));
        links.emplace_back (updater->finished.connect ([this] (State s)
                                                       {
                                                           // What the window sees when the end is reported.
                                                           EXPECT_EQ (updater->deviceId.get(), -1);
                                                           EXPECT_EQ (updater->progress.get(), 1.0f);
                                                           EXPECT_EQ (updater->wholeProgress.get() >= 1.0, s == State::Succeeded)
                                                               << "the bar is full only for a success";
                                                           EXPECT_TRUE (updater->statusText.get().isNotEmpty());
                                                           ended.push_back (s); }));
        links.emplace_back (updater->statusText.changed.connect ([this] (const juce::String& t)
                                                                 { texts.add (t); }));
        links.emplace_back (updater->wholeProgress.changed.connect ([this] (double p)
                                                                    { wholeValues.push_back (p); }));
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return versionReports > 0; },
                                          peerWaitMs));
    }

    uint32_t discover (const juce::String& version, const juce::String& mode = "master-version")
    {
        discovery.applyReplies ({{switcherAddress, "<zantor name=\"Stage\" serial_no=\"ZT-1\" sw_version=\"" + version + "\" updateMode=\"" + mode + "\"/>", ZantorDevices::wired}});
        return ZantorDevices::parseIpv4Address (switcherAddress);
    }

    bool fetched (const juce::String& path) const { return http.getRequestedPaths().contains (path); }
};

TEST_F (SwitcherManifestRig, TheManifestGivesEachModeItsVersionWhateverTheCaseOfTheModeName)
{
    serveManifest ({{"master-version", "1.2.04.500", "https://example.invalid/a", "<none>"},
                    {"beta-version", "1.3.00.100", "https://example.invalid/b", "<none>"}});
    makeUpdater();
    EXPECT_EQ (http.getRequestedPaths(), juce::StringArray ("/zantor/zantor-update-manifest.json"));

    EXPECT_EQ (updater->getAvailableVersionText ("master-version"), "1.2.04.500");
    EXPECT_EQ (updater->getAvailableVersionText ("BETA-Version"), "1.3.00.100");
    EXPECT_EQ (updater->getAvailableVersionText ("testing-version"), "") << "a mode without an entry";
    EXPECT_EQ (updater->getAvailableVersionText ("nightly"), "") << "an unknown name";

    EXPECT_TRUE (updater->isUpdateAvailable ("1.2.03.400", "master-version"));
    EXPECT_FALSE (updater->isUpdateAvailable ("1.2.04.500", "master-version"));
    EXPECT_TRUE (updater->isUpdateAvailable ("1.2.04.500", "beta-version"));
    EXPECT_FALSE (updater->isUpdateAvailable ("1.0.00.100", "testing-version")) << "no version offered";
}

TEST_F (SwitcherManifestRig, WithoutAManifestNothingIsOfferedAndAnUpdateFailsBeforeAnyDownload)
{
    makeUpdater(); // nothing served: 404
    EXPECT_EQ (updater->getAvailableVersionText ("master-version"), "");
    EXPECT_FALSE (updater->isUpdateAvailable ("1.0.00.1", "master-version"));

    const auto key = discover ("1.2.03.400");
    updater->deviceId.set (key);
    updater->startUpdate ("master-version");
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !ended.empty(); },
                                      peerWaitMs));
    EXPECT_EQ (ended, std::vector<State> ({State::Failed}));
    EXPECT_TRUE (updater->statusText.get().contains ("no checksum")) << updater->statusText.get();
    EXPECT_EQ (http.getRequestedPaths().size(), 1) << "only the manifest was asked for";
}

TEST_F (SwitcherManifestRig, AnUnknownSwitcherFailsAtOnce)
{
    makeUpdater();
    updater->deviceId.set (ZantorDevices::parseIpv4Address ("127.0.0.9"));
    updater->startUpdate ("master-version");
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return !ended.empty(); },
                                      peerWaitMs));
    EXPECT_EQ (started, std::vector<State> ({State::Failed}));
    EXPECT_EQ (ended, std::vector<State> ({State::Failed}));
    EXPECT_TRUE (updater->statusText.get().contains ("no longer on the network")) << updater->statusText.get();
}

TEST (ZantorVersions, UpdateModeNamesAndTheMinimumFirmware)
{
    EXPECT_EQ (ZantorFirmwareUpdater::updateModeFromName ("BETA-VERSION"), 1);
    EXPECT_EQ (ZantorFirmwareUpdater::updateModeFromName ("developmentTesting-version"), 4);
    EXPECT_EQ (ZantorFirmwareUpdater::updateModeFromName ("nightly"), 0);

    struct Case
    {
        const char* version;
        bool outdated;
    };
    // Against the minimum "1.0.03.650".
    for (const auto& c : {Case{"1.0.3.600", true}, Case{"1.0.3", false}, Case{"1.0.2.900", true}, Case{"1.0.03.650", false},
                          Case{"1.1.0.1", false}, Case{"garbage", false}})
        EXPECT_EQ (isZantorFirmwareOutdated (c.version), c.outdated) << c.version;

    for (const auto& [text, legacy] : {std::pair{"1.0.0", true}, std::pair{"0.9.9.999", true}, std::pair{"1.0.1", false}, std::pair{"x", false}})
        EXPECT_EQ (isLegacyZantorVersion (text), legacy) << text;
}

//==============================================================================
/** The whole path: the update service, the switcher's file store (sshd) and its OSC
    server. The updater's limits and the legacy simulation run on the manual clock. */
struct SwitcherUpdateRig : SwitcherManifestRig
{
    testing_support::TempDirectory work{"corvane-switcher-work"};
    std::unique_ptr<emulators::SwitcherFileStore> store;
    std::unique_ptr<emulators::SwitcherOscServer> osc;
    juce::MemoryBlock image = updateImage (300000, 1);

    void SetUp() override
    {
        SwitcherManifestRig::SetUp();
        store = std::make_unique<emulators::SwitcherFileStore>();
        if (!store->isRunning())
            GTEST_SKIP() << "no local sshd: " << store->getProblem();
        osc = std::make_unique<emulators::SwitcherOscServer> (switcherAddress);
        ASSERT_TRUE (osc->isReady());
        serve ("files/zantor-1.2.4.fwupd", image);
    }

    void TearDown() override
    {
        SwitcherManifestRig::TearDown();
        osc.reset();
        store.reset();
    }

    ZantorUpdaterOptions makeOptions() override
    {
        auto o = SwitcherManifestRig::makeOptions();
        o.connection.remoteControl.port = osc->getPort();
        o.connection.sftp.port = store->getPort();
        o.connection.sftp.privateKeyFile = store->getPrivateKeyFile();
        o.connection.sftp.knownHostsFile = work.dir.getChildFile ("ZantorKnownHosts");
        o.connection.loginAccount = store->getAccount();
        return o;
    }

    /** The usual manifest: the served file and its digest. */
    void serveGoodManifest (const juce::String& md5)
    {
        serveManifest ({{"master-version", newVersion, fileUrl ("zantor-1.2.4.fwupd"), md5}});
    }

    juce::String remoteFolder() const { return "/home/" + store->getAccount() + "/Documents/Velk/ZANTOR/tmp/"; }
    juce::File uploaded() const { return store->local (remoteFolder() + "zantor.fwupd"); }

    /** Lets discovery lose the switcher, as when it restarts. */
    void loseSwitcher() { discovery.applyLiveAddresses ({}); }

    void start (uint32_t key, const juce::String& mode = "master-version")
    {
        readyBefore = readyMessages().size();
        updater->deviceId.set ((int64_t)key);
        updater->startUpdate (mode);
    }

    std::vector<juce::OSCMessage> readyMessages() const
    {
        std::vector<juce::OSCMessage> found;
        for (const auto& m : osc->getReceived())
            if (m.getAddressPattern().toString() == "/device/fwUpdateReady")
                found.push_back (m);
        return found;
    }

    /** Waits for the ready message of the update started last. */
    bool waitForReady()
    {
        return runMessageLoopUntil ([this]
                                    { return readyMessages().size() > readyBefore || !ended.empty(); },
                                    peerWaitMs) &&
               readyMessages().size() > readyBefore;
    }

    size_t readyBefore = 0;

    bool waitForEnd()
    {
        return runMessageLoopUntil ([this]
                                    { return !ended.empty(); },
                                    peerWaitMs);
    }

    /** Runs the loop a while with nothing awaited, letting the worker take a few more
        steps: the check that nothing more happens (no second end, no end before its time).
        A fixed wait still: the worker is the updater's own and shows no step from outside. */
    void settle() { testing_support::pumpMessages (400); }

    void pushProgress (int percent, const juce::String& status)
    {
        juce::OSCMessage m{juce::OSCAddressPattern ("/device/upgradeProgress")};
        m.addInt32 (0);
        m.addInt32 (percent);
        m.addString (status);
        osc->push (m);
    }

    static juce::String md5OfFile (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        return file.loadFileAsData (bytes) ? md5Of (bytes) : juce::String();
    }
};

TEST_F (SwitcherUpdateRig, AnUpdateDownloadsChecksUploadsAnnouncesAndFollowsTheSwitcherToItsEnd)
{
    // The digest is written in capitals: any case is a digest.
    const auto md5 = md5Of (image).toUpperCase();
    serveGoodManifest (md5);
    makeUpdater();
    const auto key = discover ("1.2.03.400");
    // A file of an earlier update is still there: the new one must not be confused with it.
    const auto earlier = updateImage (500, 4);
    ASSERT_TRUE (uploaded().replaceWithData (earlier.getData(), earlier.getSize()));

    start (key);
    ASSERT_TRUE (waitForReady()) << updater->statusText.get();

    EXPECT_EQ (http.getRequestedPaths(), juce::StringArray ("/zantor/zantor-update-manifest.json", "/files/zantor-1.2.4.fwupd"));
    const auto ready = readyMessages();
    ASSERT_EQ (ready.size(), 1u);
    ASSERT_EQ (ready[0].size(), 2);
    const auto announced = ready[0][0].getString();
    EXPECT_TRUE (announced.startsWith (remoteFolder())) << announced;
    EXPECT_EQ (md5OfFile (store->local (announced)), md5.toLowerCase()) << "the announced file is the one the manifest names";
    EXPECT_EQ (ready[0][1].getString(), md5);
    EXPECT_TRUE (osc->getUnframedReceived().empty()) << "framed for a switcher above 1.0.0";
    EXPECT_EQ (updater->getStep(), ZantorFirmwareUpdater::Installing);

    pushProgress (40, "installing");
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return updater->progress.get() == 0.4f; }));
    EXPECT_TRUE (ended.empty()) << "a known status in any case goes on";

    pushProgress (100, "Install OK");
    ASSERT_TRUE (waitForEnd());
    settle();
    EXPECT_EQ (ended, std::vector<State> ({State::Succeeded}));
    EXPECT_EQ (started, std::vector<State> ({State::Downloading, State::Updating}));

    // What the window showed, step by step.
    const juce::StringArray steps{"Preparing", "Downloading", "Uploading", "installs", "updated to version 1.2.04.500"};
    int at = 0;
    for (const auto& text : texts)
        if (at < steps.size() && text.contains (steps[at]))
            ++at;
    EXPECT_EQ (at, steps.size()) << texts.joinIntoString (" | ");
    EXPECT_EQ (updater->getStep(), ZantorFirmwareUpdater::Idle);
}

TEST_F (SwitcherUpdateRig, ACachedFileIsUploadedWithoutADownloadOnlyWhenItsDigestMatches)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock cached;
        bool fetched;
    };
    const std::vector<Case> cases{{"matching", image, false}, {"stale", updateImage (1000, 9), true}};
    serveGoodManifest (md5Of (image));
    makeUpdater();
    const auto key = discover ("1.2.03.400");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ended.clear();
        uploaded().deleteFile();
        ASSERT_TRUE (updater->getLocalFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (updater->getLocalFile().replaceWithData (c.cached.getData(), c.cached.getSize()));
        const auto before = http.getRequestedPaths().size();

        start (key);
        ASSERT_TRUE (waitForReady()) << updater->statusText.get();
        EXPECT_EQ (http.getRequestedPaths().size() - before, c.fetched ? 1 : 0);
        EXPECT_EQ (md5OfFile (uploaded()), md5Of (image));
        EXPECT_EQ (md5OfFile (updater->getLocalFile()), md5Of (image));

        pushProgress (100, "Install OK");
        ASSERT_TRUE (waitForEnd());
        EXPECT_EQ (ended, std::vector<State> ({State::Succeeded}));
    }
}

TEST_F (SwitcherUpdateRig, ALegacySwitcherGetsABarePacketAndCountsAsUpdatedOnlyWhenDiscoveryShowsTheNewVersion)
{
    serveGoodManifest (md5Of (image));
    makeUpdater();

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "first update" : "second update in the same run");
        ended.clear();
        wholeValues.clear();
        loseSwitcher();
        const auto key = discover ("1.0.0");
        const auto barePackets = osc->getUnframedReceived().size();
        start (key);
        ASSERT_TRUE (waitForReady()) << updater->statusText.get();
        ASSERT_EQ (osc->getUnframedReceived().size(), barePackets + 1) << "no length in front at 1.0.0";
        const auto bare = osc->getUnframedReceived().back();
        ASSERT_EQ (bare.size(), 2);
        EXPECT_EQ (bare[0].getString(), remoteFolder() + bare[0].getString().fromLastOccurrenceOf ("/", false, false));
        EXPECT_EQ (bare[1].getString(), md5Of (image));

        // 100 steps of 1.5 s: still installing just before the end of the simulation.
        clock.advanceMs (ZantorFirmwareUpdater::legacyPercentMs * 60);
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return updater->progress.get() == 0.6f; }));
        clock.advanceMs (ZantorFirmwareUpdater::legacyPercentMs * 40 - 1);
        settle();
        EXPECT_TRUE (ended.empty());
        EXPECT_LT (updater->progress.get(), 1.0f);
        EXPECT_GT (updater->wholeProgress.get(), phaseStart (UpdatePhase::restart)) << "the installation moves the bar";

        // The simulation is over, but discovery still shows the old version.
        clock.advanceMs (1);
        ASSERT_TRUE (runMessageLoopUntil ([this]
                                          { return updater->progress.get() == 1.0f; }));
        settle();
        EXPECT_TRUE (ended.empty()) << "not updated before discovery shows it";
        EXPECT_LT (updater->wholeProgress.get(), 1.0) << "nor shown as done";

        // It restarts: gone from discovery, then back at the new version.
        loseSwitcher();
        settle();
        EXPECT_TRUE (ended.empty());
        discover (newVersion);
        ASSERT_TRUE (waitForEnd());
        EXPECT_EQ (ended, std::vector<State> ({State::Succeeded}));
        EXPECT_TRUE (std::is_sorted (wholeValues.begin(), wholeValues.end())) << "the bar never falls back";
        ASSERT_FALSE (wholeValues.empty());
        EXPECT_EQ (wholeValues.back(), 1.0);
    }
    EXPECT_EQ (http.getRequestedPaths().size(), 2) << "the manifest and one download: the second update used the cache";
}

//==============================================================================
/** One way an update fails: what the rig does before the start and after it. */
struct FailureCase
{
    const char* name;
    std::function<void (SwitcherUpdateRig&)> arrange;
    std::function<void (SwitcherUpdateRig&)> act;
    const char* statusPart;
    bool fileRequested;
    bool readySent;
};

std::ostream& operator<< (std::ostream& out, const FailureCase& c)
{
    return out << c.name;
}

struct SwitcherUpdateFailure : SwitcherUpdateRig, ::testing::WithParamInterface<FailureCase>
{
};

// The usual manifest unless a case serves another; the switcher at 1.2.3.400.
void servedGood (SwitcherUpdateRig& r)
{
    r.serveGoodManifest (md5Of (r.image));
}

const std::vector<FailureCase> failureCases{
    {"missing file (404)", [] (SwitcherUpdateRig& r)
     { r.serveManifest ({{"master-version", newVersion, r.fileUrl ("missing.fwupd"), md5Of (r.image)}}); },
     {},
     "404",
     true,
     false},
    {"wrong digest", [] (SwitcherUpdateRig& r)
     { r.serveGoodManifest (md5Of (updateImage (10, 3))); },
     {},
     "does not match its checksum",
     true,
     false},
    {"no digest", [] (SwitcherUpdateRig& r)
     { r.serveGoodManifest ("<none>"); },
     {},
     "no checksum",
     false,
     false},
    {"malformed digest", [] (SwitcherUpdateRig& r)
     { r.serveGoodManifest ("md5:" + md5Of (r.image).substring (4)); },
     {},
     "not an MD5 digest",
     false,
     false},
    {"upload refused", [] (SwitcherUpdateRig& r)
     {
         servedGood (r);
         r.store->local (r.remoteFolder()).deleteRecursively(); },
     {},
     "did not take the upload",
     true,
     false},
    {"silence after the ready message", servedGood, [] (SwitcherUpdateRig& r)
     {
         ASSERT_TRUE (r.waitForReady());
         r.pushProgress (10, "Downloading");
         ASSERT_TRUE (runMessageLoopUntil ([&r]
                                           { return r.updater->progress.get() == 0.1f; }));
         // Each report restarts the limit.
         r.clock.advanceMs (5 * 60 * 1000.0 - 1000);
         r.settle();
         ASSERT_TRUE (r.ended.empty()) << "within the limit";
         r.clock.advanceMs (1000); },
     "no progress for 5 min", true, true},
    {"unknown status", servedGood, [] (SwitcherUpdateRig& r)
     {
         ASSERT_TRUE (r.waitForReady());
         r.pushProgress (40, "Halted\x01"); },
     "reported \"Halted?\"", true, true},
    {"dropped connection", [] (SwitcherUpdateRig& r)
     {
         servedGood (r);
         r.osc->setFault (emulators::SwitcherOscServer::Fault::closeOnMessage); },
     {},
     "closed the connection",
     true,
     true},
    {"legacy switcher that never returns", servedGood, [] (SwitcherUpdateRig& r)
     {
         ASSERT_TRUE (r.waitForReady());
         r.clock.advanceMs (ZantorFirmwareUpdater::legacyPercentMs * 100);
         ASSERT_TRUE (runMessageLoopUntil ([&r]
                                           { return r.updater->progress.get() == 1.0f; }));
         r.loseSwitcher();
         // The loss is posted: let it arrive before the clock moves, so the wait counts from it.
         r.settle();
         r.clock.advanceMs (5 * 60 * 1000.0 - 1000);
         r.settle();
         ASSERT_TRUE (r.ended.empty()) << "waiting for discovery";
         r.clock.advanceMs (1000); },
     "did not come back at version 1.2.04.500", true, true},
};

TEST_P (SwitcherUpdateFailure, EndsFailedOnceWithItsReasonProgressOneAndTheSelectionCleared)
{
    const auto& c = GetParam();
    c.arrange (*this);
    makeUpdater();
    const bool legacy = juce::String (c.name).startsWith ("legacy");
    start (discover (legacy ? "1.0.0" : "1.2.03.400"));
    if (c.act)
        c.act (*this);
    if (HasFatalFailure())
        return;

    ASSERT_TRUE (waitForEnd()) << updater->statusText.get();
    settle();
    EXPECT_EQ (ended, std::vector<State> ({State::Failed}));
    EXPECT_TRUE (updater->statusText.get().contains (c.statusPart)) << updater->statusText.get();
    EXPECT_EQ (updater->progress.get(), 1.0f);
    EXPECT_EQ (updater->deviceId.get(), -1);
    EXPECT_EQ (updater->getStep(), ZantorFirmwareUpdater::Idle);

    EXPECT_EQ (fetched ("/files/zantor-1.2.4.fwupd") || fetched ("/files/missing.fwupd"), c.fileRequested);
    EXPECT_EQ (!readyMessages().empty(), c.readySent);
    if (!c.readySent)
    {
        EXPECT_FALSE (uploaded().existsAsFile()) << "nothing reached the switcher";
    }
    if (juce::String (c.name) == "wrong digest")
    {
        EXPECT_FALSE (updater->getLocalFile().existsAsFile()) << "a file that fails its check is not kept";
    }
}

INSTANTIATE_TEST_SUITE_P (Failures, SwitcherUpdateFailure, ::testing::ValuesIn (failureCases),
                          [] (const ::testing::TestParamInfo<FailureCase>& info)
                          {
                              auto name = juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
                              return name.replaceCharacter (' ', '_').toStdString();
                          });
} // namespace
