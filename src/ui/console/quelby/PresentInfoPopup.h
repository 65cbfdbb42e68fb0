#pragma once

// The help window of the streaming console's presentation mode. The main component keeps
// it hidden over its whole area and forwards `showPresentationInfo` to `showRequest`; the
// window's own close button emits `showPresentationInfo` with false.
//
// While it is visible it holds the main view's accessibility flag false (see
// CoveringDialog); the close request does nothing. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/CoveringDialog.h"

namespace TdSyncTypes
{
class MiscSystem;
}

class PresentInfoPopup final : public CoveringDialog
{
public:
    /** All must outlive the window; `misc` holds the console's presenter software choice. */
    PresentInfoPopup (Property_Base<bool>& mainViewAccessible, sigslot::signal<bool>& showPresentationInfo,
                      TdSyncTypes::MiscSystem& misc);
    ~PresentInfoPopup() override;

    /** The only way to show (true) or hide (false) the window. */
    sigslot::signal<bool>& showRequest = visibility;

    /** Darkens what lies beneath. */
    void paint (juce::Graphics& g) override;

    sigslot::signal<bool>& getShowPresentationInfo() noexcept { return showPresentationInfo; }
    TdSyncTypes::MiscSystem& getMisc() noexcept { return misc; }

private:
    sigslot::signal<bool>& showPresentationInfo;
    TdSyncTypes::MiscSystem& misc;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentInfoPopup)
};
