#pragma once

// The links between a session slot's mirror records and the device object built for it.
// Pages only read and set the mirror records; these links carry each change both ways,
// the device side being the source when a binding is made (a field that already holds the
// device's value signals nothing).
//
// Every connection a binding makes goes into the slot's link list (or into a scoped
// connection the slot record owns for a forwarded request). Unbinding drops exactly those,
// so a page's own connections to the mirror fields survive a device being replugged.

#include "core/Session.h"
#include "sync/Signals.h"

#include <vector>

class CommsInputDevice;
class Zantor;

/** The connections that one slot's bindings made. */
using BindingLinks = std::vector<sigslot::scoped_connection>;

/** Links a device field and its slot field both ways; the link goes into the slot's list. */
template <typename T>
void linkFields (Property_Base<T>& deviceField, Property_Base<T>& slotField, BindingLinks& links)
{
    linkProperty (deviceField, slotField, &links);
}

/** Binds the slot's device object by the slot's class; nothing for classes without links
    (or without an object). Returns true when the object was of the class's expected type. */
bool bindDeviceToSlot (Session::DeviceSlot& slot, BindingLinks& links);

/** Undoes every binding of the slot: drops the links and the forwardings the slot's records
    hold. Mirror fields keep their last values; other connections to them stay. */
void unbindSlot (Session::DeviceSlot& slot, BindingLinks& links);

/** Copies the device's four processing records into the slot's and links them; the slot
    block's request is forwarded to the device block's (replacing any earlier forwarding). */
void bindProcessing (MicProcessingParams& slotBlock, MicProcessingParams& deviceBlock, BindingLinks& links);
/** Ends the slot block's request forwarding (the record links go with the link list). */
void unbindProcessing (MicProcessingParams& slotBlock);

/** Links a direct-monitoring pair, the device side first. */
void bindDirectMonitor (Property_Base<bool>& slotOn, Property_Base<uint8_t>& slotLevel, Property_Base<bool>& deviceOn, Property_Base<uint8_t>& deviceLevel, BindingLinks& links);

/** Links a high-pass filter setting, the device side first. */
void bindHighPassFilter (Property_Base<HighPassFiltrable>& slotField, Property_Base<HighPassFiltrable>& deviceField, BindingLinks& links);

/** Links the slot's audio-input record with one of its CommsInputDevice objects. */
void bindAudioInput (AudioInputState& slotInput, CommsInputDevice& input, BindingLinks& links);

/** Links the tone worker's three amounts and two switches with the slot's tone record. */
void linkToneProperties (DepthSparklePunchInfo& tone, DepthSparklePunchInfo& slotTone, BindingLinks& links);

/** Binds a network video switcher: its state model, name and connection flag, and the
    connection requests and reports. */
void bindZantor (Session::DeviceSlot& slot, Zantor& switcher, BindingLinks& links);
