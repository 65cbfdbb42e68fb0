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

    /** Queues the export of the current switcher's show into the local folder; returns
        true when it was queued. False while an export runs, or when there is no switcher
        or its show file cannot be named (then `finished` reports the error). */
    bool startExport (const juce::String& folder);

    /** Returns true while an export waits for its downloads. */
    bool isRunning() const noexcept { return running; }

    /** The text reported for a failed export. */
    static juce::String errorText() { return "There was an error exporting the show."; }

private:
    void onDeviceChanged (BaseSessionInfo::UID key);
    void checkExportFinished (bool failed);
    void report (const juce::String& text);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    juce::String targetFolder;
    bool running = false;
    ZantorShowTransfer transfer;
    sigslot::scoped_connection deviceKeyConnection;

    JUCE_DECLARE_NON_COPYABLE (ZantorShowExporter)
};
