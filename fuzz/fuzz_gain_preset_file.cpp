// A receiver's preset file lies in the user's folder and may be damaged or edited by hand;
// the relayed status blocks come from the receiver. Reading either must never crash, and a
// preset file that reads must write back to the same presets.
#include "devices/SmpteTime.h"
#include "devices/WirelessGainPresets.h"
#include "devices/WirelessTxThruDevice.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    WirelessGainPresets::GainPresetArray presets;
    if (gainPresetsFromJson (text, presets))
    {
        WirelessGainPresets::GainPresetArray again;
        if (!gainPresetsFromJson (gainPresetsToJson (presets), again) || !(again == presets))
            std::abort();
    }

    (void)parseRelayedTransmitterStatus (data, size);
    (void)parseLumeoTransmitterStatus (data, size);

    if (size >= 9)
    {
        uint64_t ticks = 0;
        std::memcpy (&ticks, data + 1, sizeof (ticks));
        SmpteTime t;
        (void)smpteFromTicks (t, data[0], ticks);
        (void)formatTimecode (data[0] % 8, ticks);
    }
    return 0;
}
