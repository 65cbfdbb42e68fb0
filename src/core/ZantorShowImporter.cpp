#include "core/ZantorShowImporter.h"

#include "core/Session.h"
#include "switcher/MediaChecks.h"
#include "switcher/RemoteNames.h"
#include "switcher/ZantorInfo.h"
#include "sync/RegularFile.h"
#include "sync/ThreadChecks.h"

namespace
{
constexpr int tickMs = 100;
constexpr double cleanupDelayMs = 1000.0;

bool isMediaExtension (const juce::String& extension)
{
    return isAudioExtension (extension) || isVideoExtension (extension) || isImageExtension (extension);
}

/** Returns the files directly in the folder, sorted by name (listings are unordered). */
juce::Array<juce::File> filesIn (const juce::File& folder, const juce::String& pattern = "*")
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, pattern);
    files.sort();
    return files;
}

} // namespace

/** What the folder's check found: the show file, the media and the logo that passed their
    checks, and what was left out. Made on the client's check thread, read on the message
    thread once handed over. */
struct ZantorShowImporter::Plan
{
    /** invalidFolderText() when the folder does not hold exactly one show file that is a
        regular file; empty otherwise. */
    juce::String error;
    /** Each file as it was checked: what is sent is what was checked. */
    std::shared_ptr<const CheckedFile> showFile;
    std::vector<MediaCheck> media;
    std::shared_ptr<const CheckedFile> logo;
    /** "name: reason" of each file a check left out. */
    juce::StringArray skipped;
};

namespace
{
/** Looks at the folder and checks each file it would upload (the check thread). */
void checkShowFolder (const juce::File& source, juce::AudioFormatManager& formats, ZantorShowImporter::Plan& plan)
{
    int showFiles = 0;
    juce::File showFile;
    juce::Array<juce::File> media;
    for (const auto& file : filesIn (source))
    {
        const auto extension = localExtensionOf (file.getFullPathName());
        if (extension.equalsIgnoreCase (".zantorx"))
        {
            ++showFiles;
            showFile = file;
        }
        else if (isMediaExtension (extension))
            media.add (file);
    }
    // A named pipe or a device of that name would hold the upload in its open or give an
    // empty show: only a regular file is a show file.
    plan.showFile = showFiles == 1 ? CheckedFile::open (showFile) : nullptr;
    if (plan.showFile == nullptr)
    {
        plan.error = ZantorShowImporter::invalidFolderText();
        return;
    }
    for (const auto& file : media)
    {
        auto check = checkMediaFile (file.getFullPathName(), false, formats);
        if (check.error.isNotEmpty())
            plan.skipped.add (localNameOf (file.getFullPathName()) + ": " + check.error);
        else
            plan.media.push_back (std::move (check));
    }
    // The first picture directly in "logos" is the logo; ".jpeg" counts, as everywhere else.
    for (const auto& file : filesIn (source.getChildFile ("logos")))
        if (isImageExtension (localExtensionOf (file.getFullPathName())))
        {
            auto check = checkMediaFile (file.getFullPathName(), true, formats);
            if (check.error.isNotEmpty())
                plan.skipped.add ("logos/" + localNameOf (file.getFullPathName()) + ": " + check.error);
            else
                plan.logo = check.file;
            break;
        }
}
} // namespace

ZantorShowImporter::ZantorShowImporter (Session& s, Property_Base<BaseSessionInfo::UID>& key, Clock& c)
    : session (s)
    , deviceKey (key)
    , clock (c)
    , transfer (
          s, [this] (const ZantorSFTPClient::Task& task, bool failed)
          { failed ? onTaskFailed (task) : onTaskSucceeded(); },
          [this]
          { onSwitcherGone(); })
{
    deviceKeyConnection = deviceKey.changed.connect ([this] (BaseSessionInfo::UID k)
                                                     { onDeviceChanged (k); });
}

ZantorShowImporter::~ZantorShowImporter()
{
    *self = nullptr;
    stopTimer();
}

void ZantorShowImporter::onDeviceChanged (BaseSessionInfo::UID key)
{
    // A running import ends on its own switcher: the window's new one is never touched.
    if (step == 0)
        transfer.bind (key);
}

void ZantorShowImporter::start (const juce::String& localFolder)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (step != 0)
        return;
    transfer.bind (deviceKey.get());
    folder = localFolder;
    message = {};
    plan = nullptr;
    checkAsked = false;
    step = 1;
    cleanupQueued = uploadsQueued = false;
    lastStepMs = clock.monotonicMs();
    startTimer (tickMs);
}

juce::String ZantorShowImporter::skippedFilesText (const juce::StringArray& lines)
{
    return "The show was imported without these files:\n" + lines.joinIntoString ("\n");
}

void ZantorShowImporter::timerCallback()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto* client = transfer.getClient();
    switch (step)
    {
    case 1:
        if (client == nullptr)
        {
            message = noSwitcherText();
            step = 6;
        }
        else if (!checkAsked)
            askForCheck (*client);
        else if (plan != nullptr)
        {
            message = plan->error;
            step = message.isEmpty() ? 2 : 6;
            if (step == 2)
                fixFolders (*client);
        }
        break;
    case 2:
        if (!uploadsQueued && client != nullptr)
            queueUploads (*client);
        break;
    case 3:
        if (client != nullptr)
            noteOldMedia (*client);
        // Everything new is on the switcher: only now does it leave the show it replaces.
        session.getZantorInfo (transfer.getKey()).loadShow ("__DefaultShow__");
        lastStepMs = clock.monotonicMs();
        step = 4;
        break;
    case 4:
        if (const auto now = clock.monotonicMs(); now - lastStepMs > cleanupDelayMs)
        {
            lastStepMs = now;
            if (!cleanupQueued && client != nullptr)
                queueReplacement (*client);
        }
        break;
    case 5:
        session.getZantorInfo (transfer.getKey()).loadShow (showFileName);
        step = 6;
        break;
    case 6:
        if (message.isEmpty() && !skipped.isEmpty())
            message = skippedFilesText (skipped);
        end (message);
        break;
    default:
        break;
    }
}

namespace
{
/** Queues tasks given in the order they are to run (the queue runs last in, first out). */
void queueInRunOrder (ZantorSFTPClient& client, const std::vector<ZantorSFTPClient::Task>& runOrder)
{
    for (auto it = runOrder.rbegin(); it != runOrder.rend(); ++it)
        client.addTask (*it);
}
} // namespace

void ZantorShowImporter::askForCheck (ZantorSFTPClient& client)
{
    // The folder's listing and every file's check read the user's drive, which may be slow
    // or hold a named pipe: they run on the client's check thread, the window answers.
    checkAsked = true;
    const auto found = std::make_shared<Plan>();
    const juce::File source (folder);
    client.runFileCheck ([found, source] (juce::AudioFormatManager& formats)
                         { checkShowFolder (source, formats, *found); },
                         [weak = std::weak_ptr<ZantorShowImporter*> (self), found, asked = ++checkGeneration]
                         {
                             const auto handle = weak.lock();
                             auto* importer = handle != nullptr ? *handle : nullptr;
                             if (importer == nullptr || importer->step != 1 || importer->checkGeneration != asked)
                                 return;
                             importer->plan = found;
                             if (found->error.isEmpty())
                                 importer->checked();
                         });
}

void ZantorShowImporter::queueUploads (ZantorSFTPClient& client)
{
    uploadsQueued = true;
    const auto showFile = plan->showFile;
    showFileName = localNameOf (showFile->getFile().getFullPathName());
    stagedMedia.clear();
    stagedLogo = {};
    skipped = plan->skipped;
    const auto logo = plan->logo;

    // One operation: a failed upload ends the rest, and nothing of the switcher's own is
    // touched by any of them. What an earlier, broken import left staged goes first.
    const ZantorSFTPClient::QueuedBy by (client, transfer.owner());
    const auto staging = stagingFolder.dropLastCharacters (1);
    client.addTask ({showFile->getFile().getFullPathName(), stagingFolder + showFileName, ZantorSFTPClient::upload, nullptr, 0, {}, showFile});
    for (auto it = plan->media.rbegin(); it != plan->media.rend(); ++it)
    {
        const auto remotePath = client.uploadCheckedMediaFileInto (*it, stagingFolder);
        stagedMedia.insert (0, remotePath.fromLastOccurrenceOf ("/", false, false));
    }
    std::vector<ZantorSFTPClient::Task> first{
        {{}, stagingFolder + "logos", ZantorSFTPClient::removeFolder},
        {{}, staging, ZantorSFTPClient::removeFolder},
        {{}, staging, ZantorSFTPClient::createFolder},
    };
    if (logo != nullptr)
    {
        stagedLogo = localNameOf (logo->getFile().getFullPathName());
        first.push_back ({{}, stagingFolder + "logos", ZantorSFTPClient::createFolder});
        first.push_back ({logo->getFile().getFullPathName(), stagingFolder + "logos/" + stagedLogo, ZantorSFTPClient::upload, nullptr, 0, {}, logo});
    }
    queueInRunOrder (client, first);
}

void ZantorShowImporter::fixFolders (ZantorSFTPClient& client)
{
    showFolder = client.getCurrentShowFolder();
    showsFolder = client.getShowsFolder();
    stagingFolder = showFolder + stagingFolderName() + "/";
    oldMedia.clear();
    noteOldMedia (client);
    hadLogo = session.getZantorInfo (transfer.getKey()).logoFile.get().isNotEmpty();
}

void ZantorShowImporter::noteOldMedia (ZantorSFTPClient& client)
{
    // The client lists the folder the switcher reports: only a listing of the import's own
    // folder tells its media (a file that arrived since the last listing shows in the next).
    if (client.getCurrentShowFolder() != showFolder)
        return;
    for (const auto& item : client.items)
        if (isMediaExtension (item.extension))
            oldMedia.addIfNotAlreadyThere (item.name + item.extension);
}

void ZantorShowImporter::queueReplacement (ZantorSFTPClient& client)
{
    cleanupQueued = true;
    noteOldMedia (client);
    using Task = ZantorSFTPClient::Task;
    std::vector<Task> runOrder;
    for (const auto& name : stagedMedia)
        if (const auto target = childPath (showFolder, name); target.isNotEmpty())
            runOrder.push_back ({stagingFolder + name, target, ZantorSFTPClient::replaceFile});

    // The show holds one logo. A staged one takes the old one's place as the media do: the
    // old folder waits aside until the new one is in, so a cut in between leaves one of the
    // two. Without a staged logo the old one simply goes.
    if (stagedLogo.isNotEmpty())
        runOrder.push_back ({stagingFolder + "logos", showFolder + "logos", ZantorSFTPClient::replaceFile});
    else if (hadLogo)
        runOrder.push_back ({{}, showFolder + "logos", ZantorSFTPClient::removeFolder});

    runOrder.push_back ({stagingFolder + showFileName, showsFolder + showFileName, ZantorSFTPClient::replaceFile});

    // The old show's media that nothing new replaced.
    for (const auto& name : oldMedia)
        if (!stagedMedia.contains (name))
            if (const auto path = childPath (showFolder, name); path.isNotEmpty())
                runOrder.push_back ({path, showFolder, ZantorSFTPClient::deleteFile});

    runOrder.push_back ({{}, stagingFolder + "logos", ZantorSFTPClient::removeFolder});
    runOrder.push_back ({{}, stagingFolder.dropLastCharacters (1), ZantorSFTPClient::removeFolder});

    const ZantorSFTPClient::QueuedBy by (client, transfer.owner());
    queueInRunOrder (client, runOrder);
}

void ZantorShowImporter::queueStagingRemoval (ZantorSFTPClient& client)
{
    // Best effort and nobody's business: a connection that failed the upload fails these
    // too, and the next import clears the folder first anyway.
    if (stagingFolder.isEmpty())
        return;
    queueInRunOrder (client, {{{}, stagingFolder + "logos", ZantorSFTPClient::removeFolder},
                              {{}, stagingFolder.dropLastCharacters (1), ZantorSFTPClient::removeFolder}});
}

void ZantorShowImporter::onTaskSucceeded()
{
    auto* client = transfer.getClient();
    if (client == nullptr || transfer.pendingTasks() != 0)
        return;
    if (step == 2 && uploadsQueued)
        step = 3;
    else if (step == 4 && cleanupQueued)
        step = 5;
}

void ZantorShowImporter::onTaskFailed (const ZantorSFTPClient::Task& task)
{
    auto* client = transfer.getClient();
    if ((step != 2 && step != 4) || client == nullptr || transfer.pendingTasks() != 0)
        return;
    // Told in the folder the import works on, whichever folder the switcher reports now.
    const auto error = ZantorSFTPClient::describeTaskError (task, showFolder.isNotEmpty() ? showFolder.dropLastCharacters (1) : client->showFolder.get());
    if (step == 2)
    {
        queueStagingRemoval (*client);
        end (error + "\n" + keptAsItWasText());
    }
    else
        end (error + "\n" + replaceStoppedText());
}

void ZantorShowImporter::onSwitcherGone()
{
    if (step != 0)
        end (switcherGoneText());
}

void ZantorShowImporter::end (juce::String text)
{
    stopTimer();
    reset();
    finished (text);
}

void ZantorShowImporter::reset()
{
    step = 0;
    cleanupQueued = uploadsQueued = false;
    showFileName = {};
    message = {};
    folder = {};
    showFolder = showsFolder = stagingFolder = {};
    oldMedia.clear();
    hadLogo = false;
    stagedMedia.clear();
    stagedLogo = {};
    skipped.clear();
    plan = nullptr;
    checkAsked = false;
    ++checkGeneration;
}
