#pragma once

// Whether the USB microphone or interface in a slot took the user's last change: the pages
// show it, so the device object's flag is handed out here and the pages name no model.
//
// Message thread only.

#include "core/Session.h"
#include "sync/Property.h"

/** Returns the flag of the slot's USB microphone or interface that is true while the unit
    has not taken the last change made on it (a write it refused or did not answer), until
    the next accepted write or a new attachment; nullptr when the slot holds no such object.
    The flag lives as long as the slot's device object; bind to it only through a binding
    that is dropped when the shown key changes. */
Property_Base<bool>* microphoneWriteFailed (Session::DeviceSlot& slot);
