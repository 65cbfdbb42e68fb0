/*
 * Writes known settings into a device object's properties, chosen by the kind of reset. The device
 * is cast to the model the reset concerns, and an object of another type is left as it is. The two
 * microphone resets set the high-pass filter and the processing defaults, then claim the fx
 * records and finish with the tone.
 */
#include "core/PostUpdateReset.h"

#include "devices/ProcessingModelDefaults.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/Wendro.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/SupportedModels.h"

void resetTone (DepthSparklePunchInfo& tone, ToneSettings settings)
{
    tone.advanced.set (false);
    tone.depth.set (settings.depth);
    tone.sparkle.set (settings.sparkle);
    tone.punch.set (settings.punch);
    tone.enabled.set (settings.enabled);
}

void applyPostUpdateReset (CommsTargeteable& device, PostUpdateReset reset)
{
    switch (reset)
    {
    case PostUpdateReset::none:
        return;

    case PostUpdateReset::commandOnAttach:
        // Session calls this before it sets commsTarget, because the command goes out on attach.
        if (auto* wendro = dynamic_cast<Wendro*> (&device))
            wendro->commandOnAttach.set (true);
        return;

    case PostUpdateReset::belvixDefaults:
        if (auto* belvix = dynamic_cast<BelvixUsb*> (&device))
        {
            belvix->highPassFilter.set (highPassOff);
            resetToModelDefaults (belvix->processing, firstProductIdOfClass (DeviceClass::belvixUsb));
            // The new firmware starts with its gate off; keep the gate's other values.
            auto gate = belvix->processing.noiseGate.get();
            gate.enabled = false;
            // Has to follow resetToModelDefaults(), so that the switched-off gate is the value
            // that stands.
            belvix->processing.noiseGate.set (gate);
            // The defaults stand, even where they equal what the records held before the
            // microphone's own values, still being read, arrive.
            belvix->fx.claimRecords();
            resetTone (belvix->tone, {75, 80, 70, true});
        }
        return;

    case PostUpdateReset::arvolaDefaults:
        if (auto* arvola = dynamic_cast<ArvolaFifthGen*> (&device))
        {
            arvola->highPassFilter.set (highPassOff);
            resetToModelDefaults (arvola->processing, firstProductIdOfClass (DeviceClass::arvolaFifthGen));
            arvola->fx.claimRecords();
            // The amounts are stored although shaping is off: depth 70, sparkle 74, punch 70.
            // Session sets this reset's input level itself, on the slot's first audio input.
            resetTone (arvola->tone, {70, 74, 70, false});
        }
        return;
    }
}
