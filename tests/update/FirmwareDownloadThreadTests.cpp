// The catalogue's worker checks a cached archive's MD5 without its lock: a new request
// made meanwhile does not wait for the pass, and the pass's result, stale by then, is
// dropped. Against the local HTTP server.
#include "update/FirmwareDataOTA.h"

#include "FirmwareTestDevices.h"
#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/LocalPeer.h"
#include "transport/hid/SupportedModels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using firmware_testing::deviceOfType;

juce::var channelEntry (const juce::String& url, const juce::String& md5)
{
    auto* channel = new juce::DynamicObject();
    channel->setProperty ("update-version", "1.3.0");
    channel->setProperty ("firmware-URL", url);
    channel->setProperty ("firmware-md5", md5);
    auto* family = new juce::DynamicObject();
    family->setProperty ("main-version", juce::var (channel));
    return juce::var (family);
}
} // namespace

TEST (FirmwareDownloadThreads, ARequestWhileACachedArchiveIsCheckedGetsItsOwnImageAndTheCheckIsDropped)
{
    testing_support::TempDirectory served{"corvane-firmware-served"};
    testing_support::TempDirectory cache{"corvane-firmware-cache"};
    const auto folder = cache.dir.getChildFile ("firmware");
    ASSERT_TRUE (folder.createDirectory());

    // A 64 MiB archive for one model is in the cache, its digest on the service: its check
    // takes a while. The other model's small image is only on the service.
    const auto cached = folder.getChildFile ("archive.tar.gz");
    {
        juce::FileOutputStream out (cached);
        juce::MemoryBlock chunk (1 << 20, true);
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (out.write (chunk.getData(), chunk.getSize()));
    }
    juce::FileInputStream cachedIn (cached);
    ASSERT_TRUE (served.dir.getChildFile ("rimbel.md5").replaceWithText (md5HexOf (cachedIn)));
    juce::MemoryBlock image (40000);
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char)(i * 13 + 7);
    ASSERT_TRUE (served.dir.getChildFile ("belvix.bin").replaceWithData (image.getData(), image.getSize()));
    ASSERT_TRUE (served.dir.getChildFile ("belvix.md5").replaceWithText (juce::MD5 (image).toHexString()));

    emulators::LocalPeer server;
    ASSERT_TRUE (server.startHttpServer (served.dir, emulators::LocalPeer::HttpMode::serveFiles)) << server.getOutput();
    const auto host = "127.0.0.1:" + juce::String (server.getPort());
    auto* root = new juce::DynamicObject();
    root->setProperty ("rimbel-manifest", channelEntry (host + "/rimbel.bin", host + "/rimbel.md5"));
    root->setProperty ("belvix-usb-manifest", channelEntry (host + "/belvix.bin", host + "/belvix.md5"));

    FirmwareDataOTA::DownloadOptions options;
    options.service = {server.getHttpUrl()};
    options.cacheFolder = folder;
    options.intervalScale = 0.02;
    FirmwareDataOTA catalogue (true, juce::JSON::toString (juce::var (root)), {}, {}, false, false, options);
    int finished = 0;
    sigslot::scoped_connection c = catalogue.downloadFinished.connect ([&finished]
                                                                       { ++finished; });

    catalogue.requestDownload (deviceOfType (35), false);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return catalogue.getDownloadState() == FirmwareDataOTA::DownloadState::FetchArchive; },
                                                       10000));
    catalogue.requestDownload (deviceOfType (74), false);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return finished >= 1 && catalogue.getDownloadState() == FirmwareDataOTA::DownloadState::Idle; },
                                                       30000));

    EXPECT_EQ (catalogue.takeImageStream (deviceOfType (35)), nullptr) << "the first request's check was dropped";
    auto taken = catalogue.takeImageStream (deviceOfType (74));
    ASSERT_NE (taken, nullptr);
    juce::MemoryBlock bytes;
    taken->readIntoMemoryBlock (bytes);
    EXPECT_EQ (bytes, image);
    const auto paths = server.getRequestedPaths();
    EXPECT_TRUE (paths.contains ("/belvix.bin")) << paths.joinIntoString (",");
}

// The updater's thread takes its image while the firmware window asks the versions of other
// models: both read and record which image each model uses.
TEST (FirmwareDownloadThreads, TheUpdatersImageIsTakenWhileTheWindowAsksVersions)
{
    auto* root = new juce::DynamicObject();
    root->setProperty ("rimbel-manifest", channelEntry ("127.0.0.1:9/rimbel.bin", "127.0.0.1:9/rimbel.md5"));
    root->setProperty ("belvix-usb-manifest", channelEntry ("127.0.0.1:9/belvix.bin", "127.0.0.1:9/belvix.md5"));
    const auto manifest = juce::JSON::toString (juce::var (root));
    FirmwareDataOTA catalogue (true, manifest, {}, {}, false, false);
    const auto available = catalogue.getAvailableVersion (35);

    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
    std::thread updater ([&]
                         {
                             while (!stop.load())
                             {
                                 // No download was made: nothing is handed over.
                                 if (catalogue.takeImageStream (deviceOfType (74)) != nullptr)
                                     taken.fetch_add (1);
                             } });
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ (catalogue.getAvailableVersion (35), available);
    stop.store (true);
    updater.join();

    EXPECT_EQ (taken.load(), 0);
    EXPECT_FALSE (catalogue.usesStoredImage (74));
}
