#pragma once

// What the show importer and exporter share: each runs on the switcher it started with.
// The window's switcher may change while the file tasks run; the tasks stay on the
// switcher that was asked, so the operation follows that switcher's client to its end
// and ends at once, queueing nothing more, when that switcher leaves the session.
//
// Threads: message thread only (the client posts its task outcomes there).

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorSFTPClient.h"
#include "sync/Signals.h"

#include <functional>
#include <vector>

class Session;

class ZantorShowTransfer
{
public:
    using Task = ZantorSFTPClient::Task;

    /** Follows one switcher's task outcomes and its presence in the session. */
    ZantorShowTransfer (Session& session, std::function<void (const Task&, bool failed)> onOutcome, std::function<void()> onSwitcherGone);

    /** Binds to the switcher of the key; returns false when the key names no switcher. */
    bool bind (BaseSessionInfo::UID key);
    /** Drops the bindings to the client. */
    void release();

    /** The bound switcher's client, or null when none is bound. */
    ZantorSFTPClient* getClient() const noexcept { return client; }
    /** Returns the number of queued tasks of this transfer's (0 without a client). */
    int pendingTasks() const { return client != nullptr ? client->pendingTasksOf (this) : 0; }
    /** The tag of this transfer's tasks: hold a ZantorSFTPClient::QueuedBy with it while
        queueing one step of the transfer. */
    const void* owner() const noexcept { return this; }
    BaseSessionInfo::UID getKey() const noexcept { return key; }

    /** Returns true when the session has a switcher object in the slot of the key. */
    static bool hasSwitcher (Session& session, BaseSessionInfo::UID key);

private:
    Session& session;
    std::function<void (const Task&, bool)> onOutcome;
    std::function<void()> onSwitcherGone;
    BaseSessionInfo::UID key = emptySessionKey;
    ZantorSFTPClient* client = nullptr;
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection listConnection;
};
