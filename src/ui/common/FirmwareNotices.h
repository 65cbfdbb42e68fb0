#pragma once

// What the device pages and the firmware update window say of firmware that exists but that
// this installation cannot supply (no stored image, and no update service that answered for
// it), and how the user gets it. One wording for both, so they never disagree.

#include "sync/FirmwareVersion.h"

#include <juce_core/juce_core.h>

/** Returns the way to get firmware that cannot be had here: set the update service and
    start the program again (the service is read at start-up). */
juce::String updateServiceAdvice();

/** Returns the line of a device whose newer firmware (`newest`) cannot be supplied here. */
juce::String unsuppliedFirmwareText (FirmwareVersion newest);

/** Returns the firmware window's line on its rows marked "not here": with
    `aUnitWaits`, at least one of them cannot be used until it is updated. */
juce::String unsuppliedFirmwareHint (bool aUnitWaits);
