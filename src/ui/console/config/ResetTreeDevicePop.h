#pragma once

// The confirmation that stands between a console's "Reset Device" button and the reset of
// its mixer settings, pads and unit configuration. The main component keeps it hidden over
// its whole area and forwards its request signal to `showRequest`.
//
// While it is visible it holds the main view's accessibility flag false (see
// CoveringDialog); the close request does nothing. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/CoveringDialog.h"

namespace TdSyncTypes
{
class SystemUpdate;
}

class ResetTreeDevicePop final : public CoveringDialog
{
public:
    /** Both must outlive the window. `system` carries the console's reset request. */
    ResetTreeDevicePop (TdSyncTypes::SystemUpdate& system, Property_Base<bool>& mainViewAccessible);
    ~ResetTreeDevicePop() override;

    /** The only way to show (true) or hide (false) the window. */
    sigslot::signal<bool>& showRequest = visibility;

    TdSyncTypes::SystemUpdate& getSystem() noexcept { return system; }

private:
    TdSyncTypes::SystemUpdate& system;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetTreeDevicePop)
};
