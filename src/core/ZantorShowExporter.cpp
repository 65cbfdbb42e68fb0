#include "core/ZantorShowExporter.h"

#include "core/Session.h"
#include "switcher/RemoteNames.h"
#include "switcher/ZantorInfo.h"
#include "sync/ThreadChecks.h"

#include <sys/stat.h>

ZantorShowExporter::ZantorShowExporter (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceKey (key)
    , transfer (
          s, [this] (const ZantorSFTPClient::Task& task, bool failed)
          { checkExportFinished (task, failed); },
          [this]
          {
              if (running)
                  report (errorText() + "\n" + switcherGoneText());
          })
{
    deviceKeyConnection = deviceKey.changed.connect ([this] (BaseSessionInfo::UID k)
                                                     { onDeviceChanged (k); });
}

void ZantorShowExporter::onDeviceChanged (BaseSessionInfo::UID key)
{
    // A running export ends on its own switcher.
    if (!running)
        transfer.bind (key);
}

bool ZantorShowExporter::startExport (const juce::String& folder)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (running)
        return false;
    targetFolder = folder;
    firstFailure = {};
    madeFolder = false;
    if (!transfer.bind (deviceKey.get()))
    {
        report (errorText() + "\n" + noSwitcherText());
        return false;
    }
    auto& info = session.getZantorInfo (transfer.getKey());
    const auto showFile = info.showFile.get();
    const auto showName = info.showName.get();
    // Without its show file the export could never end well (and nothing might be queued
    // to end it at all): names from the switcher that are no single legal name end it here.
    if (!isSafeRemoteName (showFile) || !isSafeRemoteName (showName + ".zantorx"))
    {
        report (errorText() + "\n" + unnamedShowText());
        return false;
    }
    // The show file holds the stream keys: a folder made for the export is the user's alone.
    const juce::File target (folder);
    if (juce::File::isAbsolutePath (folder) && !target.exists())
    {
        if (target.createDirectory().failed() || ::chmod (target.getFullPathName().toRawUTF8(), 0700) != 0)
        {
            target.deleteFile();
            report (errorText() + "\n" + folderNotMadeText());
            return false;
        }
        madeFolder = true;
    }
    const ZantorSFTPClient::QueuedBy by (*transfer.getClient(), transfer.owner());
    running = transfer.getClient()->downloadShow (folder, showFile, showName, info.logoFile.get());
    return running;
}

void ZantorShowExporter::checkExportFinished (const ZantorSFTPClient::Task& task, bool failed)
{
    auto* client = transfer.getClient();
    if (!running || client == nullptr)
        return;
    if (failed && firstFailure.isEmpty())
        firstFailure = ZantorSFTPClient::describeTaskError (task, client->showFolder.get());
    if (transfer.pendingTasks() != 0)
        return;
    const auto shows = juce::File (targetFolder).getNumberOfChildFiles (juce::File::findFiles, "*.zantorx");
    if (firstFailure.isEmpty() && shows != 1)
        firstFailure = showFileCountText();
    report (firstFailure.isEmpty() ? juce::String() : errorText() + "\n" + firstFailure);
}

void ZantorShowExporter::report (const juce::String& text)
{
    running = false;
    // A failed export leaves no empty folder of its own behind (what did arrive stays the
    // user's): the logos' folder, and the export's folder when the export made it.
    if (text.isNotEmpty() && juce::File::isAbsolutePath (targetFolder))
    {
        auto removeIfEmpty = [] (const juce::File& folder)
        {
            if (folder.isDirectory() && !folder.isSymbolicLink() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
                folder.deleteFile();
        };
        const juce::File target (targetFolder);
        removeIfEmpty (target.getChildFile ("logos"));
        if (madeFolder)
            removeIfEmpty (target);
    }
    firstFailure = {};
    madeFolder = false;
    finished (text);
}
