/*
 * Builds a receiver's transmitter sub-pages and carries out Apply for held recording edits. Apply
 * and Discard show while the page's key is pending; confirming the notice hides them, locks the
 * REC row and syncs the key, and the timer ends the lock.
 */
#include "ui/wireless/VarnelSettings.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/OwnedQuestions.h"

#include <algorithm>

namespace
{
bool hasVarnelSubPage (uint16_t transmitterType)
{
    return isTransmitterProductId (transmitterType) && wirelessLineOf (transmitterType) == WirelessLine::varnel;
}
} // namespace

void VarnelSettings::rebuildTransmitterPages()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A sub-page's open notice goes with it, and nothing it would send is sent.
    for (auto* page : {txPage1.get(), txPage2.get()})
        if (page != nullptr)
            cancelQuestionsOf (*page);
    rebuildSubPages (txPage1, txPage2, hasVarnelSubPage, [this]
                     {
                         auto page = makeVarnelSettings (session, startDiagnostics, powerTargetKey, diskFormatter, pageHidden);
                         page->setInformationSite (informationSite, *opener);
                         return page; });
    updateHeight();
    resized();
}

void VarnelSettings::pendingKeysChanged (const std::vector<UID>& keys)
{
    // During the lock a key still listed must not bring the buttons back, but one no longer listed
    // hides them even then.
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
                                  // Started before the sync, so that a pending report arriving
                                  // during that call already finds the lock.
                                  startTimer (applyLockMs);
                                  session.syncTransmitterSettings ({key}); });
}

void VarnelSettings::timerCallback()
{
    // A juce::Timer repeats until stopped, and isApplyLocked reads whether it runs.
    stopTimer();
    // The row stays disabled if storage is still being calculated.
    getRowControl (recRow).setEnabled (!storageCalculating);
}
