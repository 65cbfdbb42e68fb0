// Shows and audio mixer states a switcher sends: the first byte picks the reader, the rest
// is the text, checked for UTF-8 first as the program does with every text from a peer.
// Both are read on the message thread: the options' time-out catches work that grows
// faster than the text (an element of many attributes once cost their number squared).
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorShow.h"
#include "sync/BoundedXml.h"

#include <memory>
#include <set>

namespace
{
/** Traps unless the element's names are distinct and within the peer's cap. */
void checkProperties (const BaseProperties& element)
{
    if (element.properties.size() > (size_t)maxPeerXmlAttributes)
        __builtin_trap();
    std::set<juce::String> names;
    for (const auto& [name, value] : element.properties)
        if (!names.insert (name).second)
            __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto* text = reinterpret_cast<const char*> (data + 1);
    const auto length = size - 1;
    if (!isValidUtf8 (text, length))
        return 0;
    const auto input = juce::String::fromUTF8 (text, (int)length);

    if (data[0] % 2 == 0)
    {
        ZantorShow show;
        if (show.loadFromText (input))
        {
            // A show that was read always has its six video sources, and what it writes
            // reads back to the same text.
            if (show.videoSources.size() < 6)
                __builtin_trap();
            // Every element read holds each name once, as many as the element carried at most.
            checkProperties (show);
            for (const auto& source : show.videoSources)
                checkProperties (source);
            for (const auto& stream : show.streams)
                checkProperties (stream);
            for (const auto& scene : show.scenes)
            {
                checkProperties (scene);
                for (const auto& layer : scene.layers)
                    checkProperties (layer);
            }
            const auto written = show.toXmlText();
            ZantorShow again;
            if (!again.loadFromText (written) || again.toXmlText() != written)
                __builtin_trap();
        }
    }
    else
    {
        static auto model = std::make_unique<ZantorInfo>();
        const int before = model->version;
        const bool read = ZantorInfo::loadAudioMixerXml (*model, input);
        // A document that was read always leaves the model at its own version; one that
        // was refused leaves the model as it was.
        if ((read && model->version != 4) || (!read && model->version != before))
            __builtin_trap();
        for (const auto& masks : {&model->audioSettings.sceneAudioMasks, &model->audioSettings.mediaAudioMasks})
            if (masks->size() != 7)
                __builtin_trap();
    }
    return 0;
}
