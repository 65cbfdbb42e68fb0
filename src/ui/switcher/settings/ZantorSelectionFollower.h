#pragma once

// How a settings sub-page or a scene-builder panel with an `active` property binds: while active it follows the
// selected-device property and binds to each key it takes; while inactive it follows
// nothing and is bound to the null key. One connection, dropped before every rebinding, so
// a sub-page activated many times never follows the selection twice.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <functional>
#include <utility>

class ZantorSelectionFollower
{
public:
    using UID = BaseSessionInfo::UID;

    /** `deviceChanged` binds the page to a key (the null key: to nothing). */
    ZantorSelectionFollower (Property_Base<UID>& selected, std::function<void (UID)> deviceChanged)
        : selectedDevice (selected)
        , bind (std::move (deviceChanged))
    {
    }

    /** Active: follows the selection and binds to its current key; inactive: stops
        following and binds to the null key. */
    void setActive (bool active)
    {
        connection.disconnect();
        if (active)
        {
            connection = selectedDevice.changed.connect ([this] (UID uid)
                                                         { bind (uid); });
            bind (selectedDevice.get());
        }
        else
            bind (emptySessionKey);
    }

    /** Stops following without binding again (before the page goes). */
    void stop() { connection.disconnect(); }

private:
    Property_Base<UID>& selectedDevice;
    std::function<void (UID)> bind;
    sigslot::scoped_connection connection;
};
