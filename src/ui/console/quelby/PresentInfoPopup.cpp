#include "ui/console/quelby/PresentInfoPopup.h"

#include "devices/console/TdSyncMiscSystem.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"

PresentInfoPopup::PresentInfoPopup (Property_Base<bool>& mainViewAccessible, sigslot::signal<bool>& showInfo,
                                    TdSyncTypes::MiscSystem& miscSystem)
    : CoveringDialog ({}, AppColours::get (2), false, &mainViewAccessible)
    , showPresentationInfo (showInfo)
    , misc (miscSystem)
{
}

PresentInfoPopup::~PresentInfoPopup()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void PresentInfoPopup::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x80));
}
