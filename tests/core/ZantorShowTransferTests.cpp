#include "SessionTestFixture.h"

#include "AudioPeers.h"
#include "HeldCheck.h"
#include "MessageLoop.h"
#include "SftpCycles.h"
#include "TempDirectory.h"
#include "core/DeviceClasses.h"
#include "core/ZantorShowExporter.h"
#include "core/ZantorShowImporter.h"
#include "emulators/audio/HostileWavFiles.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using UID = BaseSessionInfo::UID;
using Task = ZantorSFTPClient::Task;
using emulators::SwitcherFileStore;
using emulators::SwitcherOscServer;

namespace
{
/** Writes a file of zeros of the size, in MiB. */
void writeZeros (const juce::File& file, int mebibytes)
{
    juce::FileOutputStream out (file);
    juce::HeapBlock<char> block (1 << 20, true);
    for (int i = 0; i < mebibytes; ++i)
        out.write (block, 1 << 20);
}

bool writePicture (const juce::File& file)
{
    juce::Image image (juce::Image::RGB, 64, 36, true);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

bool writeWav (const juce::File& file)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 1, 16, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    juce::AudioBuffer<float> silence (1, 4800);
    silence.clear();
    return writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
}

/** A few frames of the switcher's video format; false without ffmpeg and libx264. */
bool writeVideo (const juce::File& file)
{
    return testing_support::runPeer ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1920x1080:rate=25", "-frames:v", "2",
                                      "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", file.getFullPathName()},
                                     60000)
        .ok();
}

/** Returns the names of the files below a folder, relative to it, sorted. */
juce::String filesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        names.add (file.getRelativePathFrom (folder));
    names.sort (false);
    return names.joinIntoString (",");
}

juce::String discoveryReply (const juce::String& serial)
{
    return "<zantor name=\"Stage\" serial_no=\"" + serial + "\" sw_version=\"1.2.03.400\"/>";
}

/** A session whose switcher on 127.0.0.1 is the emulated one with its sshd file store,
    connected through its slot, and a window's device key pointing at it. The SFTP cycle
    and the importer's wait run on one manual clock. */
class ShowTransfer : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        store = std::make_unique<SwitcherFileStore>();
        if (!store->isRunning())
            GTEST_SKIP() << "no local sshd: " << store->getProblem();
        ASSERT_TRUE (server.isReady());
        session->setClock (clock);

        ZantorConnectionSettings settings;
        settings.remoteControl.port = server.getPort();
        settings.meters.port = server.getPort();
        settings.sftp.port = store->getPort();
        settings.sftp.privateKeyFile = store->getPrivateKeyFile();
        settings.sftp.knownHostsFile = work.dir.getChildFile ("known_hosts");
        settings.loginAccount = store->getAccount();
        session->setZantorSettings (settings);

        session->getZantorDevices().applyReplies ({{"127.0.0.1", discoveryReply ("A"), ZantorDevices::wired}});
        key = {(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.1"), DeviceClass::zantor};
        auto& slot = session->getDeviceState (key);
        int ready = 0;
        sigslot::scoped_connection readyWatch = slot.zantor->connectionReady.connect ([&]
                                                                                     { ++ready; });
        slot.zantor->connectRequested();
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return ready == 1; }));

        client = &session->findZantorSFTPClient (key);
        watches.emplace_back (client->taskFailed.connect ([this] (Task t)
                                                          { failed.push_back (t); }));
        watches.emplace_back (client->validationFailed.connect ([this] (juce::String t)
                                                                { validation.add (t); }));
        ASSERT_TRUE (cycleUntil ([&]
                                 { return !client->loading.get(); }));
        windowKey.set (key);

        importer = std::make_unique<ZantorShowImporter> (*session, windowKey, clock);
        exporter = std::make_unique<ZantorShowExporter> (*session, windowKey);
        watches.emplace_back (importer->finished.connect ([this] (juce::String t)
                                                          { results.push_back (t); }));
        watches.emplace_back (exporter->finished.connect ([this] (juce::String t)
                                                          { results.push_back (t); }));
    }

    void TearDown() override
    {
        importer.reset();
        exporter.reset();
        SessionFixture::TearDown();
        if (store != nullptr)
            store->thaw();
        store.reset();
    }

    /** Ticks an import stepped by hand through its folder check, which answers from the
        client's check thread: true once it has moved on to its uploads. */
    bool checkedByHand()
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     {
                                                         importer->timerCallback();
                                                         return importer->getStep() == 2; });
    }

    bool cycleUntil (const std::function<bool()>& condition, int cycles = 60)
    {
        return testing_support::cycleUntil (*client, clock, condition, cycles);
    }

    /** Waits for the next listing of the show folder to arrive. */
    void relist()
    {
        int changes = 0;
        sigslot::scoped_connection watch = client->itemsChanged.connect ([&]
                                                                         { ++changes; });
        clock.advanceMs (1000);
        client->wake();
        testing_support::runMessageLoopUntil ([&]
                                              { return changes > 0; },
                                              2000);
    }

    /** Lets posted calls run, then sends a marker over the remote control's connection and
        waits (bounded) until the emulator counted it: the connection keeps order, so all
        that was sent to the switcher before it has arrived. */
    bool waitUntilDelivered()
    {
        if (!testing_support::deliverPostedMessages())
            return false;
        auto* zantor = dynamic_cast<Zantor*> (session->getDeviceState (key).device.get());
        const auto before = server.getDeliveryMarkers();
        if (zantor == nullptr)
            return false;
        ZantorOscRemoteControl& remote = *zantor;
        if (!remote.sendAddress (SwitcherOscServer::deliveryMarkerAddress))
            return false;
        return testing_support::runMessageLoopUntil ([&]
                                                     { return server.getDeliveryMarkers() > before; });
    }

    /** The show names of the "/show/load" messages the emulator received, in order. */
    juce::StringArray showLoads() const
    {
        juce::StringArray loads;
        for (const auto& m : server.getReceived())
            if (m.getAddressPattern().toString() == "/show/load" && m.size() == 2 && m[1].isString())
                loads.add (m[1].getString());
        return loads;
    }

    /** The switcher's own files below the shows folder, the import's staging left out. */
    juce::String ownFiles() const
    {
        juce::StringArray own;
        for (const auto& name : juce::StringArray::fromTokens (filesBelow (inShowsFolder ({})), ",", {}))
            if (!name.contains (ZantorShowImporter::stagingFolderName()))
                own.add (name);
        return own.joinIntoString (",");
    }

    juce::File inShowFolder (const juce::String& name) const { return store->local (store->defaultShowFolder() + "/" + name); }
    /** Returns where a replace set the show's "logos" folder aside (".logos.<token>.replaced");
        a file that does not exist when there is none. */
    juce::File setAsideLogos() const
    {
        const auto found = inShowFolder ({}).findChildFiles (juce::File::findDirectories, false, ".logos.*.replaced");
        return found.isEmpty() ? inShowFolder (".logos.none.replaced") : found[0];
    }
    juce::File inShowsFolder (const juce::String& name) const { return store->local (client->getShowsFolder() + name); }
    ZantorInfo& pages() { return session->getZantorInfo (key); }

    /** The switcher's current show: two media files, a note, a logo and two show files. */
    void fillSwitcher()
    {
        for (const auto* name : {"old.mp4", "old.png", "notes.txt"})
            inShowFolder (name).replaceWithText (name);
        inShowFolder ("logos").createDirectory();
        inShowFolder ("logos/oldlogo.png").replaceWithText ("logo");
        inShowsFolder ("old.zantorx").replaceWithText ("<ZantorShow/>");
        inShowsFolder ("old.bak").replaceWithText ("<ZantorShow/>");
        pages().logoFile.set ("oldlogo.png");
        relist();
    }

    testing_support::TempDirectory work{"corvane-showio"};
    ManualClock clock{5000};
    SwitcherOscServer server;
    std::unique_ptr<SwitcherFileStore> store;
    UID key;
    Property_Base<UID> windowKey{emptySessionKey};
    ZantorSFTPClient* client = nullptr;
    std::unique_ptr<ZantorShowImporter> importer;
    std::unique_ptr<ZantorShowExporter> exporter;
    std::vector<Task> failed;
    juce::StringArray validation;
    std::vector<juce::String> results;
};
} // namespace

//==============================================================================
// Import

TEST_F (ShowTransfer, AnImportUploadsEverythingFirstThenReplacesOnlyTheImportedShowsFiles)
{
    fillSwitcher();
    inShowFolder ("intro.mp4").replaceWithText ("the old intro");
    inShowsFolder ("Evening.zantorx").replaceWithText ("<ZantorShow name=\"Old evening\"/>");
    relist();
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.getChildFile ("logos").createDirectory());
    if (!writeVideo (folder.getChildFile ("intro.mp4")) || !writeVideo (folder.getChildFile ("outro.mp4")))
        GTEST_SKIP() << "ffmpeg with libx264 is needed";
    ASSERT_TRUE (writePicture (folder.getChildFile ("logos/brand.png")));
    ASSERT_TRUE (writeWav (folder.getChildFile ("song.wav")));
    ASSERT_TRUE (folder.getChildFile ("Evening.zantorx").replaceWithText ("<ZantorShow name=\"Evening\"/>"));
    folder.getChildFile ("song.mp3").replaceWithText ("only WAV audio goes to the switcher");
    folder.getChildFile ("broken.png").replaceWithText ("not a picture");
    folder.getChildFile ("readme.txt").replaceWithText ("not media");

    // While the new files travel, the switcher keeps every file of its own and its show.
    const auto before = ownFiles();
    int checkedUploads = 0;
    juce::StringArray changedDuringUpload;
    sigslot::scoped_connection duringUpload = client->taskSucceeded.connect ([&] (Task)
                                                                             {
        if (importer->getStep() != 2)
            return;
        ++checkedUploads;
        if (ownFiles() != before || inShowFolder ("intro.mp4").loadFileAsString() != "the old intro"
            || !inShowsFolder ("Evening.zantorx").loadFileAsString().contains ("Old evening"))
            changedDuringUpload.add (ownFiles()); });

    // Ticked by hand; the 1000 ms wait after the release runs on the manual clock.
    importer->start (folder.getFullPathName());
    importer->stopTimer();
    EXPECT_EQ (importer->getStep(), 1);
    ASSERT_TRUE (checkedByHand());
    importer->timerCallback();
    const auto queued = client->hasPendingTasks();
    EXPECT_GT (queued, 0);
    importer->timerCallback();
    EXPECT_EQ (client->hasPendingTasks(), queued) << "queued twice";

    client->wake();
    ASSERT_TRUE (cycleUntil ([&]
                             { return importer->getStep() == 3; }));
    EXPECT_GE (checkedUploads, 5);
    EXPECT_TRUE (changedDuringUpload.isEmpty()) << changedDuringUpload.joinIntoString ("\n");
    EXPECT_TRUE (showLoads().isEmpty()) << "the show is left only once everything new has arrived";

    importer->timerCallback();
    EXPECT_EQ (importer->getStep(), 4);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return showLoads().size() == 1; }));
    EXPECT_EQ (showLoads()[0], "__DefaultShow__");
    clock.advanceMs (1000);
    importer->timerCallback();
    EXPECT_EQ (client->hasPendingTasks(), 0) << "replaced before more than 1000 ms had passed";
    clock.advanceMs (1);
    importer->timerCallback();
    EXPECT_GT (client->hasPendingTasks(), 0);

    client->wake();
    ASSERT_TRUE (cycleUntil ([&]
                             { return importer->getStep() == 5; }));
    EXPECT_EQ (showLoads().size(), 1);
    importer->timerCallback();
    EXPECT_EQ (importer->getStep(), 6);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return showLoads().size() == 2; }));
    EXPECT_EQ (showLoads()[1], "Evening.zantorx");
    EXPECT_TRUE (results.empty());
    importer->timerCallback();
    EXPECT_EQ (importer->getStep(), 0);
    EXPECT_EQ (results, (std::vector<juce::String>{ZantorShowImporter::skippedFilesText ({"broken.png: Invalid image"})}));
    EXPECT_TRUE (failed.empty());

    // The old show's media and logo went, the note stayed, the other shows stayed.
    EXPECT_EQ (filesBelow (inShowFolder ({})), "intro.mp4,logos/brand.png,notes.txt,outro.mp4,song.wav");
    EXPECT_EQ (inShowFolder ("intro.mp4").getSize(), folder.getChildFile ("intro.mp4").getSize());
    EXPECT_FALSE (inShowFolder (ZantorShowImporter::stagingFolderName()).exists());
    EXPECT_EQ (inShowsFolder ("Evening.zantorx").loadFileAsString(), "<ZantorShow name=\"Evening\"/>");
    EXPECT_EQ (inShowsFolder ("old.zantorx").loadFileAsString(), "<ZantorShow/>");
    EXPECT_TRUE (inShowsFolder ("old.bak").existsAsFile());
}

namespace
{
/** Every file below a folder with its bytes, by relative path. */
std::map<juce::String, juce::MemoryBlock> contentsBelow (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        file.loadFileAsData (files[file.getRelativePathFrom (folder)]);
    return files;
}
} // namespace

// A switcher keeps a media folder per show and reports the running show's as "mediaPath":
// leaving the show for the default one turns the client to the default show's folder. The
// import still replaces the folder of the show it started on, and no other.
TEST_F (ShowTransfer, AnImportWhenEachShowHasItsOwnFolderTouchesNoOtherShowsFiles)
{
    const auto showsFolder = client->getShowsFolder();
    const auto eveningFolder = showsFolder + "Evening";
    const auto defaultFolder = store->defaultShowFolder();
    server.setShowMediaPath ("__DefaultShow__", defaultFolder);
    server.setShowMediaPath ("Evening.zantorx", eveningFolder);

    // Three shows with their media: the default, "Other", and the running "Evening".
    const auto local = [this] (const juce::String& remotePath)
    { return store->local (remotePath); };
    for (const auto& [folder, names] : std::vector<std::pair<juce::String, juce::StringArray>>{
             {defaultFolder, {"d.mp4", "d.png", "intro.mp4"}},
             {showsFolder + "Other", {"o.mp4", "logos/olo.png"}},
             {eveningFolder, {"intro.mp4", "e.png", "notes.txt", "logos/elogo.png"}}})
        for (const auto& name : names)
        {
            ASSERT_TRUE (local (folder).getChildFile (name).getParentDirectory().createDirectory());
            ASSERT_TRUE (local (folder).getChildFile (name).replaceWithText (folder + " " + name));
        }
    local (showsFolder + "Evening.zantorx").replaceWithText ("<ZantorShow name=\"Old evening\"/>");
    local (showsFolder + "Other.zantorx").replaceWithText ("<ZantorShow name=\"Other\"/>");
    pages().logoFile.set ("elogo.png");

    // The switcher runs "Evening" from its folder.
    server.push (juce::OSCMessage (juce::OSCAddressPattern ("/show/mediaPath"), eveningFolder, 1));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return client->showFolder.get() == eveningFolder; }));
    relist();
    ASSERT_TRUE (std::any_of (client->items.begin(), client->items.end(), [] (const ZantorSFTPClient::Item& item)
                              { return item.name + item.extension == "e.png"; }))
        << "the running show's media are listed";
    const auto defaultBefore = contentsBelow (local (defaultFolder));
    const auto otherBefore = contentsBelow (local (showsFolder + "Other"));
    const auto otherShow = local (showsFolder + "Other.zantorx").loadFileAsString();

    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.getChildFile ("logos").createDirectory());
    ASSERT_TRUE (writePicture (folder.getChildFile ("intro.png")));
    ASSERT_TRUE (writePicture (folder.getChildFile ("logos/brand.png")));
    ASSERT_TRUE (writeWav (folder.getChildFile ("song.wav")));
    ASSERT_TRUE (folder.getChildFile ("Evening.zantorx").replaceWithText ("<ZantorShow name=\"Evening\"/>"));

    // Stepped by hand, so that the switcher's new folder has arrived before each next step.
    importer->start (folder.getFullPathName());
    importer->stopTimer();
    ASSERT_TRUE (checkedByHand());
    importer->timerCallback();
    client->wake();
    ASSERT_TRUE (cycleUntil ([&]
                             { return importer->getStep() == 3; }));
    importer->timerCallback();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return client->showFolder.get() == defaultFolder; }))
        << "the switcher reported the default show's folder";
    relist();
    clock.advanceMs (1001);
    importer->timerCallback();
    client->wake();
    ASSERT_TRUE (cycleUntil ([&]
                             { return importer->getStep() == 5; }));
    importer->timerCallback();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return client->showFolder.get() == eveningFolder; }));
    importer->timerCallback();
    EXPECT_EQ (results, (std::vector<juce::String>{""}));
    EXPECT_TRUE (failed.empty());
    EXPECT_EQ (showLoads(), juce::StringArray ({"__DefaultShow__", "Evening.zantorx"}));
    EXPECT_EQ (server.getRunningShow(), "Evening.zantorx");

    // Every other show as it was, byte for byte; the imported one whole in its folder.
    EXPECT_TRUE (contentsBelow (local (defaultFolder)) == defaultBefore) << filesBelow (local (defaultFolder));
    EXPECT_TRUE (contentsBelow (local (showsFolder + "Other")) == otherBefore);
    EXPECT_EQ (local (showsFolder + "Other.zantorx").loadFileAsString(), otherShow);
    EXPECT_EQ (filesBelow (local (eveningFolder)), "intro.png,logos/brand.png,notes.txt,song.wav");
    for (const auto* name : {"intro.png", "logos/brand.png", "song.wav"})
    {
        juce::MemoryBlock sent, arrived;
        ASSERT_TRUE (folder.getChildFile (name).loadFileAsData (sent));
        ASSERT_TRUE (local (eveningFolder).getChildFile (name).loadFileAsData (arrived));
        EXPECT_TRUE (sent == arrived) << name;
    }
    EXPECT_EQ (local (showsFolder + "Evening.zantorx").loadFileAsString(), "<ZantorShow name=\"Evening\"/>");
}

TEST_F (ShowTransfer, AnImportWhoseSecondUploadFailsLeavesTheSwitchersShowsAndMediaAsTheyWere)
{
    fillSwitcher();
    inShowsFolder ("Evening.zantorx").replaceWithText ("<ZantorShow name=\"Old evening\"/>");
    relist();
    const auto shows = ownFiles();
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (writePicture (folder.getChildFile ("a.png")));
    ASSERT_TRUE (writePicture (folder.getChildFile ("b.png")));
    ASSERT_TRUE (folder.getChildFile ("Evening.zantorx").replaceWithText ("<ZantorShow name=\"Evening\"/>"));

    // sshd stops the moment the first upload has arrived, before the next task starts (the
    // client's hook runs on its thread, which starts again to take it).
    std::atomic<int> arrived{0};
    client->afterTask = [&] (const Task& t)
    {
        if (t.type == ZantorSFTPClient::upload && ++arrived == 1)
            store->kill();
    };
    client->enabled.set (false);
    client->enabled.set (true);
    ASSERT_TRUE (cycleUntil ([&]
                             { return client->isThreadRunning() && !client->loading.get(); }));
    int uploads = 0;
    sigslot::scoped_connection countUploads = client->taskSucceeded.connect ([&] (Task t)
                                                                             {
        if (t.type == ZantorSFTPClient::upload)
            ++uploads; });

    importer->start (folder.getFullPathName());
    ASSERT_TRUE (cycleUntil ([&]
                             { return !results.empty(); }));
    EXPECT_EQ (uploads, 1);
    ASSERT_EQ (results.size(), 1u);
    EXPECT_TRUE (results[0].startsWith ("Error  uploading media:\n ")) << results[0];
    EXPECT_TRUE (results[0].endsWith ("\n" + ZantorShowImporter::keptAsItWasText())) << results[0];
    EXPECT_EQ (importer->getStep(), 0);

    testing_support::deliverPostedMessages();
    EXPECT_TRUE (showLoads().isEmpty()) << "the switcher never left its show";
    // With sshd gone the staged upload cannot be cleared now; the next import clears it first.
    EXPECT_EQ (ownFiles(), shows);
    EXPECT_EQ (inShowsFolder ("Evening.zantorx").loadFileAsString(), "<ZantorShow name=\"Old evening\"/>");
    EXPECT_EQ (inShowsFolder ("old.zantorx").loadFileAsString(), "<ZantorShow/>");
    EXPECT_EQ (inShowFolder ("old.mp4").loadFileAsString(), "old.mp4");
    EXPECT_EQ (inShowFolder ("old.png").loadFileAsString(), "old.png");
    EXPECT_EQ (inShowFolder ("logos/oldlogo.png").loadFileAsString(), "logo");
}

// The import cut off (sshd gone) after each one of the steps that put the staged files in
// place of the old ones: the show is never left without a logo. The old logo folder waits
// aside until the new one is in, and once the switcher is back its next connection leaves
// one whole logo folder under the name, the old one or the new one.
TEST_F (ShowTransfer, AnImportCutBetweenItsReplacingStepsNeverLeavesTheShowWithoutALogo)
{
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.getChildFile ("logos").createDirectory());
    ASSERT_TRUE (writePicture (folder.getChildFile ("a.png")));
    ASSERT_TRUE (writePicture (folder.getChildFile ("logos/brand.png")));
    ASSERT_TRUE (folder.getChildFile ("Evening.zantorx").replaceWithText ("<ZantorShow name=\"Evening\"/>"));
    juce::MemoryBlock newLogo;
    ASSERT_TRUE (folder.getChildFile ("logos/brand.png").loadFileAsData (newLogo));

    for (int cutAfter = 1;; ++cutAfter)
    {
        SCOPED_TRACE ("cut after replacing step " + juce::String (cutAfter));
        ASSERT_LT (cutAfter, 20) << "the import never ran to its end";
        ASSERT_TRUE (inShowFolder ("logos").deleteRecursively());
        fillSwitcher();
        int replacingSteps = 0;
        bool cut = false;
        sigslot::scoped_connection cutter = client->taskSucceeded.connect ([&] (Task)
                                                                           {
            if (importer->getStep() == 4 && ++replacingSteps == cutAfter)
            {
                store->kill();
                cut = true;
            } });
        results.clear();
        importer->start (folder.getFullPathName());
        ASSERT_TRUE (cycleUntil ([&]
                                 { return !results.empty(); },
                                 120));
        cutter.disconnect();
        if (!cut)
        {
            EXPECT_EQ (results[0], juce::String());
            EXPECT_EQ (filesBelow (inShowFolder ("logos")), "brand.png");
            break;
        }

        // Under its name, or waiting aside under its hidden one until the switcher is back.
        EXPECT_TRUE (inShowFolder ("logos").getNumberOfChildFiles (juce::File::findFiles) == 1 || setAsideLogos().getChildFile ("oldlogo.png").existsAsFile())
            << filesBelow (inShowFolder ({}));
        // Back, and the client's task connection working again before the next round.
        ASSERT_TRUE (store->restart());
        // (A task that finds the old connection dead fails and makes the next cycle connect
        // anew: the marker is asked for again until it arrives.)
        const auto marker = "after cut " + juce::String (cutAfter);
        for (int attempt = 0; attempt < 5 && !inShowFolder (marker).isDirectory(); ++attempt)
        {
            const auto failures = failed.size();
            client->addTask ({{}, client->getCurrentShowFolder() + marker, ZantorSFTPClient::createFolder});
            cycleUntil ([&]
                        { return inShowFolder (marker).isDirectory() || failed.size() > failures; });
        }
        ASSERT_TRUE (cycleUntil ([&]
                                 { return inShowFolder (marker).isDirectory() && !setAsideLogos().exists() && inShowFolder ("logos").isDirectory(); }))
            << filesBelow (inShowFolder ({}));
        const auto logos = filesBelow (inShowFolder ("logos"));
        juce::MemoryBlock held;
        if (logos == "oldlogo.png")
            EXPECT_EQ (inShowFolder ("logos/oldlogo.png").loadFileAsString(), "logo");
        else if (logos == "brand.png")
            EXPECT_TRUE (inShowFolder ("logos/brand.png").loadFileAsData (held) && held == newLogo);
        else
            ADD_FAILURE() << "the show's logo folder holds: " << logos;
    }
}

TEST_F (ShowTransfer, AFolderWithoutExactlyOneShowFileIsRefusedAndTheSwitcherKeepsItsShow)
{
    fillSwitcher();
    struct Case
    {
        const char* label;
        juce::StringArray files;
    };
    const Case cases[] = {
        {"two show files", {"a.zantorx", "b.ZANTORX"}},
        {"no show file", {"clip.png"}},
        {"the show file only in a subfolder", {"logos/a.zantorx"}},
        {"an empty folder", {}},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        const testing_support::TempDirectory folder{"corvane-showio-bad"};
        for (const auto& name : k.files)
            ASSERT_TRUE (folder.dir.getChildFile (name).create());
        results.clear();
        importer->start (folder.dir.getFullPathName());
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !results.empty(); }));
        EXPECT_EQ (results, (std::vector<juce::String>{"Invalid show folder"}));
        EXPECT_EQ (importer->getStep(), 0);
    }
    ASSERT_TRUE (waitUntilDelivered());
    EXPECT_TRUE (showLoads().isEmpty());
    EXPECT_EQ (client->hasPendingTasks(), 0);
    EXPECT_TRUE (inShowFolder ("old.mp4").exists());
    EXPECT_TRUE (inShowsFolder ("old.zantorx").exists());
}

// A named pipe by the show file's name would hold the switcher's file worker in its open for
// good, or be sent as an empty show and reported done: it is refused as no show file, and
// the switcher keeps its show.
TEST_F (ShowTransfer, AShowFileThatIsANamedPipeIsRefusedAndTheSwitcherKeepsItsShow)
{
    fillSwitcher();
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (writePicture (folder.getChildFile ("a.png")));
    ASSERT_TRUE (emulators::hostile::makePipe (folder.getChildFile ("Evening.zantorx")));

    importer->start (folder.getFullPathName());
    ASSERT_TRUE (cycleUntil ([&]
                             { return !results.empty(); }));
    EXPECT_EQ (results, (std::vector<juce::String>{ZantorShowImporter::invalidFolderText()}));
    ASSERT_TRUE (waitUntilDelivered());
    EXPECT_TRUE (showLoads().isEmpty());
    EXPECT_FALSE (inShowsFolder ("Evening.zantorx").exists());
    EXPECT_EQ (inShowFolder ("old.mp4").loadFileAsString(), "old.mp4");
}

// The folder's listing and its files' checks read the user's drive: one that does not
// answer (a stalled network folder) holds the check, never the window.
TEST_F (ShowTransfer, AFolderWhoseCheckIsHeldLeavesTheWindowAnsweringAndImportsOnceItAnswers)
{
    fillSwitcher();
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (writePicture (folder.getChildFile ("intro.png")));
    ASSERT_TRUE (folder.getChildFile ("Evening.zantorx").replaceWithText ("<ZantorShow name=\"Evening\"/>"));
    testing_support::HeldCheck held;
    client->beforeFileCheck = held.hold();
    int checkedSignals = 0;
    sigslot::scoped_connection watch = importer->checked.connect ([&]
                                                                  { ++checkedSignals; });

    importer->start (folder.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return held.gate->entered.wait (0); }));
    EXPECT_FALSE (held.heldOnMessageThread());
    // The import's ticks come and go while the check is held.
    ASSERT_TRUE (testing_support::runTimersDueWithin (300));
    EXPECT_TRUE (testing_support::windowAnswers());
    EXPECT_EQ (importer->getStep(), 1);
    EXPECT_EQ (checkedSignals, 0);
    EXPECT_EQ (client->hasPendingTasks(), 0) << "nothing goes before the folder is checked";
    EXPECT_TRUE (results.empty());

    held.release();
    ASSERT_TRUE (cycleUntil ([&]
                             { return !results.empty(); },
                             300));
    EXPECT_EQ (results, (std::vector<juce::String>{""}));
    EXPECT_EQ (checkedSignals, 1);
    EXPECT_TRUE (inShowFolder ("intro.png").existsAsFile());
    EXPECT_TRUE (inShowsFolder ("Evening.zantorx").existsAsFile());
    EXPECT_FALSE (inShowFolder ("old.mp4").exists());
    client->beforeFileCheck = nullptr;
}

TEST_F (ShowTransfer, AKillMidUploadReportsTheFailedTaskAndLoadsNoShow)
{
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.createDirectory());
    const auto showFile = folder.getChildFile ("Huge.zantorx");
    writeZeros (showFile, 256);

    importer->start (folder.getFullPathName());
    ASSERT_TRUE (cycleUntil ([&]
                             { return importer->getStep() == 2 && client->progress.get() > 0.0f; }));
    if (!results.empty() || importer->getStep() != 2)
        GTEST_SKIP() << "the upload ended before it could be cut off";
    store->kill();
    ASSERT_TRUE (cycleUntil ([&]
                             { return !results.empty(); }));
    // The killed sshd leaves nobody to reconnect to: the task says so.
    Task expected{showFile.getFullPathName(), {}, ZantorSFTPClient::upload};
    expected.reason = ZantorSFTPClient::unreachableText();
    EXPECT_EQ (results, (std::vector<juce::String>{ZantorSFTPClient::describeTaskError (expected, {}) + "\n" + ZantorShowImporter::keptAsItWasText()}));
    EXPECT_TRUE (results[0].startsWith ("Error  uploading media:\n " + showFile.getFullPathName()));
    EXPECT_EQ (importer->getStep(), 0);
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (showLoads().isEmpty());
}

TEST_F (ShowTransfer, HostileNamesStayInTheirFolders)
{
    // Local names with backslashes, and a logo name from the switcher that climbs out.
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (writePicture (folder.getChildFile ("..\\..\\escape.png")));
    ASSERT_TRUE (folder.getChildFile ("..\\sneaky.zantorx").replaceWithText ("<ZantorShow/>"));
    inShowFolder ("logos").createDirectory();
    inShowFolder ("logos/kept.png").replaceWithText ("logo");
    const auto above = store->local (client->getApplicationFolder());
    above.getChildFile ("x.png").replaceWithText ("outside the show");
    pages().logoFile.set ("../../../x.png");
    relist();

    importer->start (folder.getFullPathName());
    ASSERT_TRUE (cycleUntil ([&]
                             { return !results.empty(); }));
    EXPECT_EQ (results, (std::vector<juce::String>{""}));
    EXPECT_EQ (showLoads(), juce::StringArray ({"__DefaultShow__", "sneaky.zantorx"}));
    EXPECT_EQ (filesBelow (inShowFolder ({})), "escape.png");
    EXPECT_TRUE (inShowsFolder ("sneaky.zantorx").existsAsFile());
    EXPECT_TRUE (above.getChildFile ("x.png").existsAsFile());
    EXPECT_EQ (filesBelow (above), "ZantorShows/Default/escape.png,ZantorShows/sneaky.zantorx,x.png");
}

TEST_F (ShowTransfer, AnImportEndsOnItsOwnSwitcherWhenTheWindowChangesSwitcher)
{
    // A second switcher arrives; the window turns to it while the import runs.
    session->getZantorDevices().applyReplies ({{"127.0.0.2", discoveryReply ("B"), ZantorDevices::wired}});
    const UID other{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.2"), DeviceClass::zantor};
    ASSERT_GE (slotIndexOf (other), 0);
    auto& otherClient = session->findZantorSFTPClient (other);
    juce::StringArray otherLoads;
    sigslot::scoped_connection watch = session->getZantorInfo (other).loadShow.connect ([&] (const juce::String& name)
                                                                                        { otherLoads.add (name); });

    fillSwitcher();
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (writePicture (folder.getChildFile ("still.png")));
    ASSERT_TRUE (folder.getChildFile ("Next.zantorx").replaceWithText ("<ZantorShow/>"));

    importer->start (folder.getFullPathName());
    ASSERT_TRUE (cycleUntil ([&]
                             { return importer->getStep() == 2; }));
    windowKey.set (other);
    ASSERT_TRUE (cycleUntil ([&]
                             { return !results.empty(); }));
    EXPECT_EQ (results, (std::vector<juce::String>{""}));
    EXPECT_EQ (showLoads(), juce::StringArray ({"__DefaultShow__", "Next.zantorx"}));
    EXPECT_EQ (filesBelow (inShowFolder ({})), "notes.txt,still.png");
    EXPECT_TRUE (otherLoads.isEmpty());
    EXPECT_EQ (otherClient.hasPendingTasks(), 0);

    // The next import goes to the window's switcher (not connected here, so its uploads
    // wait in its queue).
    importer->start (folder.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return otherClient.hasPendingTasks() > 0; }));
    EXPECT_EQ (client->hasPendingTasks(), 0);
    EXPECT_TRUE (otherLoads.isEmpty()) << "nothing is released before the new files arrived";
    EXPECT_EQ (showLoads().size(), 2);
}

TEST_F (ShowTransfer, AnImportWhoseSwitcherLeavesEndsAndQueuesNothingMore)
{
    const auto folder = work.dir.getChildFile ("import");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Next.zantorx").replaceWithText ("<ZantorShow/>"));
    // The switcher's file server holds still, so the upload is under way when it leaves
    // (tasks start at once and would be done before).
    store->freeze (false);
    importer->start (folder.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return importer->getStep() == 2 && client->hasPendingTasks() > 0; }));

    session->getZantorDevices().applyLiveAddresses ({});
    server.dropClients(); // its link goes with it
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return slotIndexOf (key) < 0; }));
    EXPECT_EQ (results, (std::vector<juce::String>{ZantorShowImporter::switcherGoneText()}));
    EXPECT_EQ (importer->getStep(), 0);
    clock.advanceMs (5000);
    // Past the cleanup's wait on the clock, the import's ticks, were it still running, have come.
    ASSERT_TRUE (testing_support::runTimersDueWithin (300));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (results.size(), 1u);
    EXPECT_EQ (session->findZantorSFTPClient (key).hasPendingTasks(), 0);

    // With no switcher in the window nothing starts.
    importer->start (folder.getFullPathName());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return results.size() == 2; }));
    EXPECT_EQ (results, (std::vector<juce::String>{ZantorShowImporter::switcherGoneText(), ZantorShowImporter::noSwitcherText()}));
    store->thaw();
}

//==============================================================================
// Export

TEST_F (ShowTransfer, AnExportCopiesTheShowInTheLayoutTheImportTakes)
{
    for (const auto* name : {"clip.mp4", "still.png", "song.wav", "notes.txt"})
        inShowFolder (name).replaceWithText (name);
    inShowFolder ("logos").createDirectory();
    inShowFolder ("logos/brand.png").replaceWithText ("logo");
    inShowsFolder ("morning.zantorx").replaceWithText ("<ZantorShow/>");
    relist();
    pages().showFile.set ("morning.zantorx");
    pages().showName.set ("Morning");

    struct Case
    {
        const char* label;
        const char* logo;
        bool showFileThere;
        const char* result;
        const char* files;
    };
    const Case cases[] = {
        {"with its logo", "brand.png", false, "", "Morning.zantorx,clip.mp4,logos/brand.png,song.wav,still.png"},
        {"without a logo", "", false, "", "Morning.zantorx,clip.mp4,song.wav,still.png"},
        {"a show file already there", "", true, "There was an error exporting the show.\nThe export folder does not hold exactly one show file.",
         "Morning(2).zantorx,Morning.zantorx,clip.mp4,song.wav,still.png"},
        {"a missing logo", "gone.png", false, "There was an error exporting the show.\nError  downloading media:\n /logos/gone.png",
         "Morning.zantorx"},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        const testing_support::TempDirectory out{"corvane-showio-out"};
        if (k.showFileThere)
            out.dir.getChildFile ("Morning.zantorx").replaceWithText ("earlier");
        pages().logoFile.set (k.logo);
        results.clear();
        ASSERT_TRUE (exporter->startExport (out.dir.getFullPathName()));
        EXPECT_FALSE (exporter->startExport (out.dir.getFullPathName())) << "a second export while one runs";
        ASSERT_TRUE (cycleUntil ([&]
                                 { return !results.empty(); }));
        EXPECT_EQ (results, (std::vector<juce::String>{k.result}));
        EXPECT_EQ (filesBelow (out.dir), k.files);
        // A failed export leaves no empty folder.
        EXPECT_EQ (out.dir.getChildFile ("logos").isDirectory(), juce::String (k.logo).isNotEmpty() && juce::String (k.result).isEmpty());
    }
}

TEST_F (ShowTransfer, AnExportRefusesShowNamesThatLeaveTheFolderAndFollowsItsOwnSwitcher)
{
    inShowsFolder ("morning.zantorx").replaceWithText ("<ZantorShow/>");
    const testing_support::TempDirectory out{"corvane-showio-out"};
    pages().showFile.set ("../morning.zantorx");
    pages().showName.set ("Morning");
    EXPECT_FALSE (exporter->startExport (out.dir.getFullPathName()));
    pages().showFile.set ("morning.zantorx");
    pages().showName.set ("../../Morning");
    EXPECT_FALSE (exporter->startExport (out.dir.getFullPathName()));
    EXPECT_EQ (results, (std::vector<juce::String> (2, ZantorShowExporter::errorText() + "\n" + ZantorShowExporter::unnamedShowText())));
    EXPECT_EQ (client->hasPendingTasks(), 0);

    // The window turns to no switcher while the export runs: it still ends with its own.
    results.clear();
    pages().showName.set ("Morning");
    ASSERT_TRUE (exporter->startExport (out.dir.getFullPathName()));
    windowKey.set (emptySessionKey);
    ASSERT_TRUE (cycleUntil ([&]
                             { return !results.empty(); }));
    EXPECT_EQ (results, (std::vector<juce::String>{""}));
    EXPECT_EQ (filesBelow (out.dir), "Morning.zantorx");

    EXPECT_FALSE (exporter->startExport (out.dir.getFullPathName()));
    EXPECT_EQ (results.back(), ZantorShowExporter::errorText() + "\n" + ZantorShowExporter::noSwitcherText());
}
