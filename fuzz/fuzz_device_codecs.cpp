// The consoles' two recording codecs decode page bodies straight from recordings that come
// from devices and users' folders. Whatever the bytes, neither may crash, read outside the
// body, write beyond the samples the body can hold, or reach undefined arithmetic.
#include "audio/formats/RecordingCodec.h"
#include "audio/formats/SheersndCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the decoder and how the rest is cut into bodies; each body
    // continues the same state, as a reader's consecutive pages do.
    const uint8_t choice = data[0];
    const size_t pieces = 1 + ((choice >> 1) & 3);
    const uint8_t* body = data + 1;
    const size_t length = size - 1;

    if ((choice & 1) == 0)
    {
        auto state = std::make_unique<uint8_t[]> ((size_t)velk::recordingCodecStateBytes);
        std::memset (state.get(), 0, (size_t)velk::recordingCodecStateBytes);
        auto* codec = reinterpret_cast<velk::RecordingCodecState*> (state.get());
        const velk::CodecConfig config{1, 0, (choice & 8) != 0 ? 44100 : 48000, (uint8_t)((choice & 16) != 0 ? 3 : 4)};
        if (velk::recordingCodecConfigure (&config, codec) != 0)
            __builtin_trap();
        // Mostly whole units, so decoding (not the length check) gets exercised.
        const size_t usable = (choice & 32) != 0 ? length : length - length % velk::recordingCodecUnitBytes;
        const size_t step = usable / pieces + 1;
        for (size_t at = 0; at < usable; at += step)
        {
            const size_t n = std::min (step, usable - at);
            std::vector<int32_t> out (n / velk::recordingCodecUnitBytes * velk::recordingCodecUnitSamples);
            const auto written = velk::recordingCodecDecode (out.data(), body + at, (int32_t)n, codec);
            if (written > (int32_t)out.size())
                __builtin_trap();
        }
    }
    else
    {
        velk::SheersndState state{};
        velk::sheersndSetUp (state, 48000);
        const size_t step = length / pieces + 1;
        for (size_t at = 0; at < length; at += step)
        {
            const size_t n = std::min (step, length - at);
            // At most two samples a byte, whatever the flags say.
            std::vector<int32_t> out (2 * n);
            const auto written = velk::recordingCodecAdpcmLoop (out.data(), body + at, (int32_t)n, &state);
            if (written > (int32_t)out.size())
                __builtin_trap();
        }
    }
    return 0;
}
