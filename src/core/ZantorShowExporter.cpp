#include "core/ZantorShowExporter.h"

#include "core/Session.h"
#include "switcher/RemoteNames.h"
#include "switcher/ZantorInfo.h"
#include "sync/ThreadChecks.h"

ZantorShowExporter::ZantorShowExporter (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceKey (key)
    , transfer (
          s, [this] (const ZantorSFTPClient::Task&, bool failed)
          { checkExportFinished (failed); },
          [this]
          {
              if (running)
                  report (errorText());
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
    if (!transfer.bind (deviceKey.get()))
    {
        report (errorText());
        return false;
    }
    auto& info = session.getZantorInfo (transfer.getKey());
    const auto showFile = info.showFile.get();
    const auto showName = info.showName.get();
    // Without its show file the export could never end well (and nothing might be queued
    // to end it at all): names from the switcher that are no single legal name end it here.
    if (!isSafeRemoteName (showFile) || !isSafeRemoteName (showName + ".zantorx"))
    {
        report (errorText());
        return false;
    }
    targetFolder = folder;
    const ZantorSFTPClient::QueuedBy by (*transfer.getClient(), transfer.owner());
    running = transfer.getClient()->downloadShow (folder, showFile, showName, info.logoFile.get());
    return running;
}

void ZantorShowExporter::checkExportFinished (bool failed)
{
    auto* client = transfer.getClient();
    if (!running || client == nullptr || transfer.pendingTasks() != 0)
        return;
    const auto shows = juce::File (targetFolder).getNumberOfChildFiles (juce::File::findFiles, "*.zantorx");
    report (failed || shows != 1 ? errorText() : juce::String());
}

void ZantorShowExporter::report (const juce::String& text)
{
    running = false;
    finished (text);
}
