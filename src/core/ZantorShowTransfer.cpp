#include "core/ZantorShowTransfer.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"

ZantorShowTransfer::ZantorShowTransfer (Session& s, std::function<void (const Task&, bool)> outcome, std::function<void()> gone)
    : session (s)
    , onOutcome (std::move (outcome))
    , onSwitcherGone (std::move (gone))
{
    // A switcher removed or replaced in its slot takes its client and queue with it.
    listConnection = session.deviceListChanged.connect ([this] (BaseSessionInfo::UID changed)
                                                        {
                                                            if (client != nullptr && changed == key)
                                                            {
                                                                release();
                                                                onSwitcherGone();
                                                            } });
}

bool ZantorShowTransfer::hasSwitcher (Session& session, BaseSessionInfo::UID key)
{
    return key != emptySessionKey && &session.findZantorSFTPClient (key) != &session.findZantorSFTPClient (emptySessionKey);
}

bool ZantorShowTransfer::bind (BaseSessionInfo::UID newKey)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    release();
    if (!hasSwitcher (session, newKey))
        return false;
    key = newKey;
    client = &session.findZantorSFTPClient (key);
    // Only the tasks queued through this transfer (see queuedBy) are its business.
    connections.emplace_back (client->taskSucceeded.connect ([this] (Task task)
                                                             { if (task.owner == this) onOutcome (task, false); }));
    connections.emplace_back (client->taskFailed.connect ([this] (Task task)
                                                          { if (task.owner == this) onOutcome (task, true); }));
    return true;
}

void ZantorShowTransfer::release()
{
    connections.clear();
    client = nullptr;
    key = emptySessionKey;
}
