#pragma once

// Exports the current switcher's show into a local folder: its media and show file side
// by side, the logo in "logos" (the layout the importer takes). The downloads run on the
// switcher's SFTP client; when its queue has emptied, one result text goes out through
// `finished`: empty for success, else the text to show.
//
// Threads: message thread only.

#include "core/BaseSessionInfo.h"
#include "core/ZantorShowTransfer.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_core/juce_core.h>

class Session;

class ZantorShowExporter
{
public:
    /** Follows the window's device key; an export runs on the switcher it started with. */
    ZantorShowExporter (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);

    /** The result text: empty for success. */
    sigslot::signal<juce::String> finished;

    /** Queues the export of the current switcher's show into the local folder, made (for
        its owner alone) when it does not exist; returns true when it was queued. False while an export runs, or when there is no switcher
        or its show file cannot be named (then `finished` reports the error). */
    bool startExport (const juce::String& folder);

    /** Returns true while an export waits for its downloads. */
    bool isRunning() const noexcept { return running; }

    /** The first line of a failed export's report; the reason follows on the next line
        (the failed step's text). A failed export removes its folder when nothing is in it. */
    static juce::String errorText() { return "There was an error exporting the show."; }
    /** The reason given when the downloads ended without exactly one show file in the folder. */
    static juce::String showFileCountText() { return "The export folder does not hold exactly one show file."; }
    /** The reason given when the export folder could not be made. */
    static juce::String folderNotMadeText() { return "The export folder could not be made."; }
    /** The reason given when the window has no switcher to export from. */
    static juce::String noSwitcherText() { return "There is no switcher to export the show from."; }
    /** The reason given when the switcher leaves the session during an export. */
    static juce::String switcherGoneText() { return "The switcher was removed during the show export."; }
    /** The reason given when the switcher's show or show file has no name that can be a file's. */
    static juce::String unnamedShowText() { return "The switcher's show has no name that can be given to a file."; }

private:
    void onDeviceChanged (BaseSessionInfo::UID key);
    void checkExportFinished (const ZantorSFTPClient::Task& task, bool failed);
    void report (const juce::String& text);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    juce::String targetFolder;
    /** The text of the export's first failed step; empty while none failed. */
    juce::String firstFailure;
    /** The export made its folder: a failure that leaves it empty removes it. */
    bool madeFolder = false;
    bool running = false;
    ZantorShowTransfer transfer;
    sigslot::scoped_connection deviceKeyConnection;

    JUCE_DECLARE_NON_COPYABLE (ZantorShowExporter)
};
