#pragma once

// The links between a wireless slot's state record and its receiver, transmitter or
// relayed-transmitter object, with the two rules the slot adds on top of plain links:
// the recording format a recording mode requires, and the coupling of button mode 3 with
// recording mode 3 on the Pellan2 transmitters' entries.

#include "core/SessionBindings.h"

class WirelessDevice;
class WirelessRxDevice;
class WirelessTxDevice;
class WirelessRecMode;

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

/** Binds the wireless object of a slot of classes 5 to 18 by its class (the common link,
    the receiver or transmitter link and the model's own links). Returns false when the slot
    has no object or the object lacks a part its class links. */
bool bindWirelessDevice (Session::DeviceSlot& slot, BindingLinks& links);
