#include "ui/wireless/VarnelSettings.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"

#include <algorithm>

namespace
{
// Shown as written, in every language.
const char* const varnelApplyNotice = "Changing the recording mode will interfere with ongoing recordings on paired transmitters.";

bool hasVarnelSubPage (uint16_t transmitterType)
{
    return transmitterType == 86 || transmitterType == 95 || transmitterType == 99;
}
} // namespace

void VarnelSettings::rebuildTransmitterPages()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto keys = session.getConnectedDeviceKeys();
    const auto own = deviceKey.get();
    for (auto [txClass, page] : {std::pair{DeviceClass::relayedTx1, &txPage1}, std::pair{DeviceClass::relayedTx2, &txPage2}})
    {
        if (*page != nullptr)
        {
            removeChildComponent (page->get());
            page->reset();
        }
        const auto found = std::find_if (keys.begin(), keys.end(), [txClass = txClass, own] (const UID& k)
                                         { return k.deviceClass == txClass && k.id == own.id; });
        if (found == keys.end() || !hasVarnelSubPage (session.getWirelessState (*found).transmitterTypeId.get()))
            continue;
        *page = makeVarnelSettings (session, startDiagnostics, powerTargetKey, diskFormatter, pageHidden);
        (*page)->setInformationSite (informationSite, *opener);
        (*page)->deviceKey.set (*found);
        addAndMakeVisible (page->get());
    }
    updateHeight();
    resized();
}

void VarnelSettings::pendingKeysChanged (const std::vector<UID>& keys)
{
    const bool listed = std::find (keys.begin(), keys.end(), deviceKey.get()) != keys.end();
    if (listed && isTimerRunning())
        return;
    applyButton.setVisible (listed);
    discardButton.setVisible (listed);
}

void VarnelSettings::showApplyNotice()
{
    juce::Component::SafePointer<VarnelSettings> page (this);
    const auto askedKey = deviceKey.get();
    notice = LookAndFeel::openAlert (*this, varnelApplyNotice, "Continue", {}, 1, [page, askedKey] (int result)
                                     {
                                         // Only a confirmed notice of the page still showing its transmitter acts.
                                         if (result != 1 || page == nullptr || page->deviceKey.get() != askedKey || page->findRecord() == nullptr)
                                             return;
                                         page->applyButton.setVisible (false);
                                         page->discardButton.setVisible (false);
                                         page->getRowControl (recRow).setEnabled (false);
                                         page->startTimer (applyLockMs);
                                         page->session.syncTransmitterSettings ({askedKey}); });
}

void VarnelSettings::timerCallback()
{
    stopTimer();
    getRowControl (recRow).setEnabled (!storageCalculating);
}
