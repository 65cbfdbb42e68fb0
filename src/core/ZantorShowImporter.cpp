#include "core/ZantorShowImporter.h"

#include "core/Session.h"
#include "switcher/MediaChecks.h"
#include "switcher/RemoteNames.h"
#include "switcher/ZantorInfo.h"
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

int countShowFiles (const juce::File& folder)
{
    int count = 0;
    for (const auto& file : filesIn (folder))
        if (localExtensionOf (file.getFullPathName()).equalsIgnoreCase (".zantorx"))
            ++count;
    return count;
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
    step = 1;
    cleanupQueued = uploadsQueued = false;
    lastStepMs = clock.monotonicMs();
    startTimer (tickMs);
}

void ZantorShowImporter::timerCallback()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto* client = transfer.getClient();
    switch (step)
    {
    case 1:
        if (countShowFiles (juce::File (folder)) != 1)
            message = invalidFolderText();
        else if (client == nullptr)
            message = noSwitcherText();
        else
            message = {};
        step = message.isEmpty() ? 2 : 6;
        break;
    case 2:
        session.getZantorInfo (transfer.getKey()).loadShow ("__DefaultShow__");
        step = 3;
        break;
    case 3:
        if (const auto now = clock.monotonicMs(); now - lastStepMs > cleanupDelayMs)
        {
            lastStepMs = now;
            if (!cleanupQueued && client != nullptr)
                queueCleanup (*client);
        }
        break;
    case 4:
        if (!uploadsQueued && client != nullptr)
            queueUploads (*client);
        break;
    case 5:
        session.getZantorInfo (transfer.getKey()).loadShow (showFileName);
        step = 6;
        break;
    case 6:
        end (message);
        break;
    default:
        break;
    }
}

void ZantorShowImporter::queueCleanup (ZantorSFTPClient& client)
{
    // An import replaces the card's contents: the old show files go with the media.
    const ZantorSFTPClient::QueuedBy by (client, transfer.owner());
    if (session.getZantorInfo (transfer.getKey()).logoFile.get().isNotEmpty())
        client.addTask ({{}, client.getCurrentShowFolder() + "logos", ZantorSFTPClient::removeFolder});
    const auto listed = client.items;
    for (const auto& item : listed)
        if (isMediaExtension (item.extension))
            client.deleteMediaFile (item);
    client.deleteShowFiles();
    if (transfer.pendingTasks() == 0)
        step = 4;
    cleanupQueued = true;
}

void ZantorShowImporter::queueUploads (ZantorSFTPClient& client)
{
    const juce::File source (folder);
    juce::File showFile;
    juce::Array<juce::File> media;
    for (const auto& file : filesIn (source))
    {
        const auto extension = localExtensionOf (file.getFullPathName());
        if (extension.equalsIgnoreCase (".zantorx"))
            showFile = file;
        else if (isMediaExtension (extension))
            media.add (file);
    }
    if (showFile == juce::File())
    {
        // The show file went while the old files were deleted: nothing is uploaded.
        uploadsQueued = true;
        message = invalidFolderText();
        step = 6;
        return;
    }

    // The first picture directly in "logos" is the logo; ".jpeg" counts, as everywhere else.
    // Every upload makes one operation: a failed one ends the rest.
    const ZantorSFTPClient::QueuedBy by (client, transfer.owner());
    for (const auto& file : filesIn (source.getChildFile ("logos")))
        if (isImageExtension (localExtensionOf (file.getFullPathName())))
        {
            client.uploadLogo (file.getFullPathName());
            break;
        }
    for (const auto& file : media)
        client.uploadMediaFile (file.getFullPathName());
    client.uploadShowFile (showFile.getFullPathName());
    showFileName = localNameOf (showFile.getFullPathName());
    uploadsQueued = true;
}

void ZantorShowImporter::onTaskSucceeded()
{
    auto* client = transfer.getClient();
    if (client == nullptr || transfer.pendingTasks() != 0)
        return;
    if (step == 3 && cleanupQueued)
        step = 4;
    else if (step == 4 && uploadsQueued)
        step = 5;
}

void ZantorShowImporter::onTaskFailed (const ZantorSFTPClient::Task& task)
{
    auto* client = transfer.getClient();
    if ((step != 3 && step != 4) || client == nullptr || transfer.pendingTasks() != 0)
        return;
    end (ZantorSFTPClient::describeTaskError (task, client->showFolder.get()));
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
}
