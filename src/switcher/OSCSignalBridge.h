#pragma once

// Ties a parameterless request signal of the switcher's model (an audio source's link,
// unlink or reset) to one OSC command, and lets the same command received from the
// switcher raise the signal locally without sending it back. Message thread only.

#include "sync/RecordSignal.h"
#include "sync/Signals.h"

#include <functional>

class OSCSignalBridge
{
public:
    using SendFunction = std::function<void()>;

    /** Connects to the signal, which must outlive the bridge; each emission calls send. */
    OSCSignalBridge (RecordSignal<>& watchedSignal, SendFunction sendFunction)
        : watched (watchedSignal)
        , send (std::move (sendFunction))
        , connection (watched.connect ([this]
                                       { onSignal(); }))
    {
    }

    OSCSignalBridge (const OSCSignalBridge&) = delete;
    OSCSignalBridge& operator= (const OSCSignalBridge&) = delete;

    /** Calls the send function; an empty one throws std::bad_function_call. */
    void onSignal() { send(); }

    /** Emits the signal to every other observer while this bridge's own slot is blocked. */
    void emitWithoutEcho()
    {
        const sigslot::connection_blocker block (connection);
        watched();
    }

private:
    RecordSignal<>& watched;
    SendFunction send;
    sigslot::scoped_connection connection;
};
