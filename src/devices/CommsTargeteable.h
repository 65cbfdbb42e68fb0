#pragma once

#include "sync/Property.h"

/** The base of every device object: which connected device the object exchanges messages
    with. The owner sets commsTarget after construction (attaching the object to its
    hardware) and back to -1 while the application must not talk to devices; derived
    objects connect their attach handler to its changed signal. */
class CommsTargeteable
{
public:
    CommsTargeteable() = default;
    virtual ~CommsTargeteable() = default;

    CommsTargeteable (const CommsTargeteable&) = delete;
    CommsTargeteable& operator= (const CommsTargeteable&) = delete;

    /** The HidDevices id of the device (for a network device, its discovery key); -1 for none. */
    Property_Base<int> commsTarget{-1};
};
