#include "update/FirmwareDataOTA.h"

#include "FirmwareTestDevices.h"
#include "FirmwareTestRig.h"
#include "TempDirectory.h"
#include "emulators/LocalPeer.h"

#include <sys/stat.h>

using namespace firmware_test;
using HttpMode = emulators::LocalPeer::HttpMode;

namespace
{
using firmware_testing::deviceOfType;

juce::String md5Of (const juce::MemoryBlock& block)
{
    return juce::MD5 (block).toHexString();
}

/** A clock that moves only when told and counts how often it is read. The fetch worker
    reads it for its time limit at every step, so a read counted after the clock moved is
    a check made with the new time. */
class ReadCountingClock final : public Clock
{
public:
    double monotonicMs() const override
    {
        reads.fetch_add (1);
        return nowMs.load();
    }
    juce::Time wallTime() const override { return juce::Time (2026, 0, 1, 12, 0) + juce::RelativeTime::milliseconds ((juce::int64)nowMs.load()); }

    void advanceMs (double ms) { nowMs = nowMs.load() + ms; }

    /** Runs the message loop until the clock has been read `count` more times (bounded). */
    bool waitForReads (int count, int timeoutMs = 5000) const
    {
        const int from = reads.load();
        return testing_support::runMessageLoopUntil ([this, from, count]
                                                     { return reads.load() >= from + count; },
                                                     timeoutMs);
    }

private:
    std::atomic<double> nowMs{0.0};
    mutable std::atomic<int> reads{0};
};

/** A local update service with a devices manifest and the catalogue that reads it. */
struct DownloadRig : ::testing::Test
{
    testing_support::TempDirectory served{"corvane-firmware-served"};
    testing_support::TempDirectory cache{"corvane-firmware-cache"};
    emulators::LocalPeer server;
    ReadCountingClock clock;
    std::unique_ptr<FirmwareDataOTA> catalogue;
    std::vector<juce::String> signals;
    std::vector<sigslot::scoped_connection> connections;
    juce::MemoryBlock archive = syntheticImage (70000, {1, 3, 0}, 35);

    void start (HttpMode mode = HttpMode::serveFiles)
    {
        ASSERT_TRUE (server.startHttpServer (served.dir, mode)) << server.getOutput();
    }

    void serve (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (served.dir.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()));
    }

    void serveText (const juce::String& name, const juce::String& text)
    {
        ASSERT_TRUE (served.dir.getChildFile (name).replaceWithText (text, false, false, nullptr));
    }

    juce::String host() const { return "127.0.0.1:" + juce::String (server.getPort()); }

    /** The devices manifest: an entry per family with the given members. */
    juce::String manifest (const juce::String& entry, const juce::String& url, const juce::String& md5, const juce::String& version = "1.3.0")
    {
        auto* channel = new juce::DynamicObject();
        channel->setProperty ("update-version", version);
        if (url.isNotEmpty())
            channel->setProperty ("firmware-URL", url);
        if (md5.isNotEmpty())
            channel->setProperty ("firmware-md5", md5);
        auto* family = new juce::DynamicObject();
        family->setProperty ("main-version", juce::var (channel));
        auto* root = new juce::DynamicObject();
        root->setProperty (juce::Identifier (entry), juce::var (family));
        return juce::JSON::toString (juce::var (root));
    }

    void makeCatalogue (const juce::String& devicesManifest, juce::String serviceAddress = {})
    {
        connections.clear();
        catalogue.reset();
        FirmwareDataOTA::DownloadOptions options;
        options.service = {serviceAddress.isNotEmpty() ? serviceAddress : server.getHttpUrl()};
        options.cacheFolder = cache.dir.getChildFile ("firmware");
        options.clock = &clock;
        options.intervalScale = 0.02;
        catalogue = std::make_unique<FirmwareDataOTA> (true, devicesManifest, juce::String(), juce::String(), false, false, options);
        connections.emplace_back (catalogue->downloadStarted.connect ([this]
                                                                      { signals.push_back ("started"); }));
        connections.emplace_back (catalogue->downloadFinished.connect ([this]
                                                                       { signals.push_back ("finished"); }));
        connections.emplace_back (catalogue->noDownload.connect ([this]
                                                                 { signals.push_back ("none"); }));
    }

    /** A Rimbel entry served as rimbel.bin with its checksum file. */
    void serveRimbel (const juce::String& checksumText)
    {
        serve ("rimbel.bin", archive);
        serveText ("rimbel.md5", checksumText);
        makeCatalogue (manifest ("rimbel-manifest", host() + "/rimbel.bin", host() + "/rimbel.md5"));
    }

    bool download (uint16_t type = 35, int timeoutMs = 10000)
    {
        signals.clear();
        catalogue->requestDownload (deviceOfType (type), false);
        return testing_support::runMessageLoopUntil ([this]
                                                     { return std::find (signals.begin(), signals.end(), "finished") != signals.end(); },
                                                     timeoutMs);
    }

    static std::vector<uint8_t> bytesOf (juce::InputStream& in)
    {
        juce::MemoryBlock block;
        in.readIntoMemoryBlock (block);
        const auto* p = static_cast<const uint8_t*> (block.getData());
        return {p, p + block.getSize()};
    }

    int requestsFor (const juce::String& path) const
    {
        const auto paths = server.getRequestedPaths();
        return (int)std::count (paths.begin(), paths.end(), path);
    }

    void TearDown() override
    {
        connections.clear();
        catalogue.reset();
    }
};
} // namespace

TEST_F (DownloadRig, AVerifiedDownloadIsHandedOnceToItsModel)
{
    start();
    serveRimbel (md5Of (archive));
    EXPECT_EQ (catalogue->getAvailableVersion (35), (FirmwareVersion{1, 3, 0}));

    ASSERT_TRUE (download());
    EXPECT_EQ (signals, (std::vector<juce::String>{"started", "finished"}));
    EXPECT_EQ (server.getRequestedPaths(), (juce::StringArray{"/rimbel.md5", "/rimbel.bin"})) << "the checksum file first";
    EXPECT_EQ (catalogue->getDownloadState(), FirmwareDataOTA::DownloadState::Idle);

    EXPECT_EQ (catalogue->takeImageStream (deviceOfType (74)), nullptr) << "only the model it was made for gets it";
    auto stream = catalogue->takeImageStream (deviceOfType (35));
    ASSERT_NE (stream, nullptr);
    const auto* bytes = static_cast<const uint8_t*> (archive.getData());
    EXPECT_EQ (bytesOf (*stream), std::vector<uint8_t> (bytes, bytes + archive.getSize()));
    EXPECT_EQ (catalogue->takeImageStream (deviceOfType (35)), nullptr) << "taken once";

    // The cache folder is the user's own.
    struct stat info
    {
    };
    ASSERT_EQ (::stat (catalogue->getTempArchiveFile().getParentDirectory().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST_F (DownloadRig, AMatchingCachedArchiveIsNotFetchedAgain)
{
    start();
    serveRimbel (md5Of (archive));
    ASSERT_TRUE (download());
    ASSERT_TRUE (download());
    EXPECT_EQ (requestsFor ("/rimbel.md5"), 2) << "the checksum file is always fetched anew";
    EXPECT_EQ (requestsFor ("/rimbel.bin"), 1);
    EXPECT_NE (catalogue->takeImageStream (deviceOfType (35)), nullptr);
}

TEST_F (DownloadRig, ChecksumFilesMatchWhateverTheirCaseAndLineEnd)
{
    for (const auto& text : {md5Of (archive).toUpperCase(), md5Of (archive) + "\n", "  " + md5Of (archive) + "\r\n"})
    {
        SCOPED_TRACE (text);
        start();
        serveRimbel (text);
        catalogue->getTempArchiveFile().deleteFile();
        ASSERT_TRUE (download());
        EXPECT_NE (catalogue->takeImageStream (deviceOfType (35)), nullptr);
        server.stop();
    }
}

TEST_F (DownloadRig, AChunkedReplyCompletes)
{
    start (HttpMode::chunkedBody);
    serveRimbel (md5Of (archive));
    ASSERT_TRUE (download());
    // What this server was asked tells a failed transfer from a request that never reached it.
    EXPECT_NE (catalogue->takeImageStream (deviceOfType (35)), nullptr) << "requests: " << server.getRequestedPaths().joinIntoString (" ")
                                                                        << "; cache: " << catalogue->getTempArchiveFile().getSize() << " bytes";
}

TEST_F (DownloadRig, FailedDownloadsEndWithoutAStream)
{
    struct Case
    {
        const char* name;
        HttpMode mode;
        std::function<void (DownloadRig&)> arrange;
    };
    const Case cases[] = {
        {"404 with an HTML page", HttpMode::serveFiles, [] (DownloadRig& r)
         {
             r.serveText ("rimbel.md5", md5Of (r.archive));
             r.makeCatalogue (r.manifest ("rimbel-manifest", r.host() + "/missing.bin", r.host() + "/rimbel.md5"));
         }},
        {"404 for the checksum", HttpMode::serveFiles, [] (DownloadRig& r)
         { r.serve ("rimbel.bin", r.archive); r.makeCatalogue (r.manifest ("rimbel-manifest", r.host() + "/rimbel.bin", r.host() + "/missing.md5")); }},
        {"a truncated body", HttpMode::truncatedBody, [] (DownloadRig& r)
         { r.serveRimbel (md5Of (r.archive)); }},
        {"a wrong digest", HttpMode::serveFiles, [] (DownloadRig& r)
         { r.serveRimbel (juce::String::repeatedString ("0", 32)); }},
        {"a checksum file with a file name", HttpMode::serveFiles, [] (DownloadRig& r)
         { r.serveRimbel (md5Of (r.archive) + "  rimbel.bin"); }},
        {"a missing member", HttpMode::serveFiles, [] (DownloadRig& r)
         { r.serve ("rimbel.bin", r.archive); r.makeCatalogue (r.manifest ("rimbel-manifest", r.host() + "/rimbel.bin", {})); }},
        {"a redirect loop", HttpMode::serveFiles, [] (DownloadRig& r)
         {
             r.serveRimbel (md5Of (r.archive));
             r.serveText ("rimbel.bin.redirect", r.server.getHttpUrl() + "/rimbel.bin");
         }},
        {"a location elsewhere than this computer over plain http", HttpMode::serveFiles, [] (DownloadRig& r)
         {
             r.serveText ("rimbel.md5", md5Of (r.archive));
             r.makeCatalogue (r.manifest ("rimbel-manifest", "192.0.2.1/rimbel.bin", r.host() + "/rimbel.md5"));
         }},
        {"no update service", HttpMode::serveFiles, [] (DownloadRig& r)
         {
             r.serveRimbel (md5Of (r.archive));
             r.makeCatalogue (r.manifest ("rimbel-manifest", r.host() + "/rimbel.bin", r.host() + "/rimbel.md5"), " ");
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        start (c.mode);
        c.arrange (*this);
        catalogue->getTempArchiveFile().deleteFile();
        ASSERT_TRUE (download());
        EXPECT_EQ (signals, (std::vector<juce::String>{"started", "finished"}));
        EXPECT_EQ (catalogue->takeImageStream (deviceOfType (35)), nullptr);
        EXPECT_FALSE (server.getRequestedPaths().contains ("/rimbel.bin") && juce::String (c.name) == "a missing member");
        server.stop();
        served.dir.deleteRecursively();
        served.dir.createDirectory();
    }
}

TEST_F (DownloadRig, AStalledServerFailsAfter180SecondsOfTheClock)
{
    start (HttpMode::neverAnswer);
    serveRimbel (md5Of (archive));
    signals.clear();
    catalogue->requestDownload (deviceOfType (35), false);
    ASSERT_TRUE (server.waitForOutput ("GET /rimbel.md5"));
    clock.advanceMs (179000);
    // Two more reads by the worker: the first checked its limit on the moved clock, the
    // second came a step later, after the first had posted what it found.
    ASSERT_TRUE (clock.waitForReads (2));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (signals, std::vector<juce::String>{"started"});
    clock.advanceMs (1000);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return signals.size() == 2; }));
    EXPECT_EQ (catalogue->takeImageStream (deviceOfType (35)), nullptr);
}

TEST_F (DownloadRig, AnUntakenImageIsNotHandedToAnotherModelsFailedDownload)
{
    start();
    serve ("rimbel.bin", archive);
    serveText ("rimbel.md5", md5Of (archive));
    serveText ("belvix.md5", md5Of (syntheticImage (100, {}, 9)));
    auto both = juce::JSON::parse (manifest ("rimbel-manifest", host() + "/rimbel.bin", host() + "/rimbel.md5"));
    both.getDynamicObject()->setProperty ("belvix-usb-manifest", juce::JSON::parse (manifest ("x", host() + "/belvix-missing.bin", host() + "/belvix.md5")).getProperty ("x", {}));
    makeCatalogue (juce::JSON::toString (both));

    ASSERT_TRUE (download (35));
    ASSERT_TRUE (download (74));
    EXPECT_EQ (catalogue->takeImageStream (deviceOfType (74)), nullptr);
    EXPECT_EQ (catalogue->takeImageStream (deviceOfType (35)), nullptr) << "a new request drops what was not taken";
}

TEST_F (DownloadRig, DeclinedRequestsSayNoDownloadAtOnce)
{
    start();
    serveRimbel (md5Of (archive));
    signals.clear();
    catalogue->requestDownload (deviceOfType (35), true);
    EXPECT_EQ (signals, std::vector<juce::String>{"none"}) << "stored only";
    catalogue->requestDownload (deviceOfType (76), false);
    EXPECT_EQ (signals, (std::vector<juce::String>{"none", "none"})) << "no online firmware for it";
    // A download asked for afterwards is all the service hears of.
    ASSERT_TRUE (download());
    EXPECT_EQ (server.getRequestedPaths(), (juce::StringArray{"/rimbel.md5", "/rimbel.bin"}));
}

//==============================================================================
TEST_F (DownloadRig, EndToEndTheDownloadedImageIsFlashedAndAWrongDigestTouchesNothing)
{
    for (const bool rightDigest : {true, false})
    {
        SCOPED_TRACE (rightDigest);
        start();
        const auto image = syntheticImage (43008, {1, 2, 0}, 74);
        serve ("belvix.bin", image);
        serveText ("belvix.md5", rightDigest ? md5Of (image) : juce::String::repeatedString ("a", 32));
        makeCatalogue (manifest ("belvix-usb-manifest", host() + "/belvix.bin", host() + "/belvix.md5", "1.2.0"));
        catalogue->getTempArchiveFile().deleteFile();

        emulators::VirtualHidBackend backend;
        setKnownFirmwareList ({});
        SupportedModels::reset();
        HidDevices hid (backend);
        GenericFirmwareUpdater updater (hid, *catalogue, {&clock, 0.02});
        std::vector<State> finals, stages;
        auto f = updater.finished.connect ([&] (State s)
                                           { finals.push_back (s); });
        auto st = updater.stageChanged.connect ([&] (State s)
                                                { stages.push_back (s); });

        emulators::BootloaderEmulator::Options options;
        options.productId = 74;
        options.bootloaderProductId = 75;
        options.pageSize = 256;
        options.serial = rightDigest ? "E2E-1" : "E2E-2";
        emulators::BootloaderEmulator unit (backend, options);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return hid.getDeviceInfo (unit.applicationId()).has_value(); }));
        updater.deviceId.set (unit.applicationId());
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !finals.empty(); },
                                                           15000));
        testing_support::deliverPostedMessages();
        EXPECT_EQ (stages, std::vector<State>{State::Downloading});
        if (rightDigest)
        {
            EXPECT_EQ (finals, std::vector<State>{State::Succeeded});
            EXPECT_EQ (unit.flash(), FirmwareRig::padded (image, 256));
        }
        else
        {
            EXPECT_EQ (finals, std::vector<State>{State::Failed});
            EXPECT_TRUE (unit.commands().empty()) << "the device is never touched";
            EXPECT_TRUE (unit.flash().empty());
        }
        server.stop();
    }
}
