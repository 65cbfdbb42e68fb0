#include "ui/wireless/VarnelSettings.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"

#include <algorithm>

namespace
{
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
    notice = openApplyNotice ([this, key = deviceKey.get()]
                              {
                                  applyButton.setVisible (false);
                                  discardButton.setVisible (false);
                                  getRowControl (recRow).setEnabled (false);
                                  startTimer (applyLockMs);
                                  session.syncTransmitterSettings ({key}); });
}

void VarnelSettings::timerCallback()
{
    stopTimer();
    getRowControl (recRow).setEnabled (!storageCalculating);
}
