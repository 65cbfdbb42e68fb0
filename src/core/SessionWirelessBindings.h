#pragma once

// The links between a wireless slot's state record and its receiver, transmitter or
// relayed-transmitter object, with the two rules the slot adds on top of plain links:
// the recording format a recording mode requires, and the coupling of button mode 3 with
// recording mode 3 on the Pellan2 transmitters' entries.

#include "core/SessionBindings.h"

#include <vector>

class WirelessDevice;
class WirelessGainwise;
class WirelessRxDevice;
class WirelessTxDevice;
class WirelessRecMode;
class WirelessTxThruDevice;

/** What a transmitter entry's handlers keep up to date: the session's keys of entries that
    differ from their transmitter, and the keys whose settings are being applied now. */
struct TransmitterEntryLists
{
    Property_Base<std::vector<BaseSessionInfo::UID>>& pending;
    const std::vector<BaseSessionInfo::UID>& applying;
};

/** Common wireless link: battery one way (device to slot), then clock, name and (unless
    mirrorPowerToggle is false) the power toggle both ways. */
void bindWirelessCommon (Session::DeviceSlot& slot, WirelessDevice& unit, BindingLinks& links, bool mirrorPowerToggle = true);

/** Receiver link: the common link, then output gain mode, coarse, fine and preset gain and
    the output mode. */
void bindWirelessReceiver (Session::DeviceSlot& slot, WirelessRxDevice& receiver, BindingLinks& links);

/** Transmitter link: the common link, then the recording format and parameter 7. */
void bindWirelessTransmitter (Session::DeviceSlot& slot, WirelessTxDevice& transmitter, BindingLinks& links);

/** Sets the recording format to 1 when the recording mode (1 or 3) needs it. */
void applyRecordingFormatRule (WirelessState& state);

/** Recording-mode link of a transmitter: the recording format rule on the slot's recording
    mode and format, then the mode linked with the unit's. */
void bindRecordingMode (WirelessState& state, WirelessRecMode& unit, BindingLinks& links);

/** Links the Gainwise mode and level of a unit with the slot's. */
void linkGainwise (WirelessGainwise& part, WirelessState& w, BindingLinks& links);

/** Binds the wireless object of a slot of classes 5 to 18 as its class's registration does
    (the common link, the receiver or transmitter link and the model's own links). Returns
    false for another class, when the slot has no object or the object is not the model of
    its class. */
bool bindWirelessDevice (Session::DeviceSlot& slot, BindingLinks& links);

/** Reloads a transmitter entry (classes 19, 20) from its transmitter object: the name, and
    each of battery, clock, recording format, LEDs, lavalier gain, type, Gainwise mode,
    button mode, recording mode and lock-mute when different. */
void copyTransmitterToSlot (Session::DeviceSlot& slot, WirelessTxThruDevice& transmitter);

/** Returns true when the entry's recording mode and recording format equal the
    transmitter's and, unless the entry's type keeps its button mode on the receiver
    (86, 95, 99), so does the button mode. */
bool transmitterMatchesReceiver (const Session::DeviceSlot& slot, const WirelessTxThruDevice& transmitter);

/** Binds a transmitter entry to the receiver's transmitter object: reload, links (no power
    toggle), the recording mode, button mode and format following the object only, and the
    handlers that keep `lists.pending` current, apply the recording format rule and couple
    button mode 3 with recording mode 3 on the Pellan2 transmitters. */
void bindTransmitterEntry (Session::DeviceSlot& slot, WirelessTxThruDevice& transmitter, BindingLinks& links, TransmitterEntryLists lists);

/** Returns transmitter index (0 or 1) of the receiver slot with this HID id, or nullptr. */
WirelessTxThruDevice* findRelayedTransmitter (Session& session, int receiverId, int index);
