#pragma once

// The bookkeeping that keeps the session's list of transmitters whose settings differ
// from what their receiver holds for them. The receiver's record of a transmitter is the
// relayed transmitter object of the receiver: it offers `buttonMode`, `recordingMode` and
// `recordEnable` properties and a `busy` flag that suspends the bookkeeping.

#include "core/Session.h"

#include <algorithm>
#include <vector>

namespace transmitter_mismatch_detail
{
constexpr bool ownsButtonModeOnReceiver (uint16_t deviceTypeId)
{
    return deviceTypeId == 86 || deviceTypeId == 95 || deviceTypeId == 99;
}
} // namespace transmitter_mismatch_detail

/** Returns true when the slot's recording mode, button mode (not compared for the Varnel,
    Pellan3 and Dolvar transmitters 86, 95, 99) and recording-enable equal the receiver's. */
template <typename ReceiverRecord>
bool transmitterMatchesReceiver (const Session::DeviceSlot& slot, uint16_t deviceTypeId, const ReceiverRecord& receiver)
{
    const auto& w = slot.wireless;
    if (w.recordingMode.get() != receiver.recordingMode.get() || w.recordEnable.get() != receiver.recordEnable.get())
        return false;
    return transmitter_mismatch_detail::ownsButtonModeOnReceiver (deviceTypeId) || w.buttonMode.get() == receiver.buttonMode.get();
}

/** Brings the list of mismatched keys up to date for one transmitter slot; the list is set
    through its property, so an unchanged list emits nothing. */
template <typename ReceiverRecord>
void updateTransmitterMismatch (const Session::DeviceSlot& slot,
                                uint16_t deviceTypeId,
                                ReceiverRecord& receiver,
                                Property_Base<std::vector<BaseSessionInfo::UID>>& mismatched,
                                const std::vector<BaseSessionInfo::UID>& leaveAlone)
{
    if (transmitter_mismatch_detail::ownsButtonModeOnReceiver (deviceTypeId))
        receiver.buttonMode.set (slot.wireless.buttonMode.get());

    if (receiver.busy || std::find (leaveAlone.begin(), leaveAlone.end(), slot.uid) != leaveAlone.end())
        return;

    auto keys = mismatched.get();
    auto it = std::find (keys.begin(), keys.end(), slot.uid);
    if (transmitterMatchesReceiver (slot, deviceTypeId, receiver))
    {
        if (it != keys.end())
            keys.erase (it);
    }
    else if (it == keys.end())
    {
        keys.push_back (slot.uid);
    }
    mismatched.set (keys);
}
