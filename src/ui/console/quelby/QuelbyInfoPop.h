#pragma once

// The streaming console's device information window (firmware, serial number, mixer
// build). The main component keeps it hidden over its whole area and forwards its request
// signal to `showRequest`.
//
// While it is visible it holds the main view's accessibility flag false (see
// CoveringDialog); the close request does nothing. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/CoveringDialog.h"

class SyncTree;

class QuelbyInfoPop final : public CoveringDialog
{
public:
    /** Both must outlive the window; `tree` is the console's synchronised tree. */
    QuelbyInfoPop (SyncTree& tree, Property_Base<bool>& mainViewAccessible);
    ~QuelbyInfoPop() override;

    /** The only way to show (true) or hide (false) the window. */
    sigslot::signal<bool>& showRequest = visibility;

    SyncTree& getTree() noexcept { return tree; }

private:
    SyncTree& tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyInfoPop)
};
