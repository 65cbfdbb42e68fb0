// Texts that devices write beside or inside recordings: a recording's iXML chunk and the
// Meta.xml a console writes next to its recordings, both read through the one bounded XML
// reader. The first byte picks the reader; the rest is the text, checked for UTF-8 first as
// the program does with every text from outside.
#include "audio/formats/RecordingFileMetadata.h"
#include "sync/BoundedXml.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto* text = reinterpret_cast<const char*> (data + 1);
    const auto length = size - 1;
    if (std::memchr (text, 0, length) != nullptr || !isValidUtf8 (text, length))
        return 0;
    const auto input = juce::String::fromUTF8 (text, (int)length);

    if (data[0] % 2 == 0)
    {
        juce::int64 timestamp = 0, reference = 0;
        (void)readIxmlSampleCounts (input, timestamp, reference);
        // Rewriting the counts works on any text the reader took.
        auto written = input;
        writeIxmlSampleCounts (written, timestamp + 1, reference + 1);
        (void)readIxmlSampleCounts (written, timestamp, reference);
    }
    else
    {
        // A tree that was read writes out (as the program rewrites Meta.xml) as text that
        // reads back, with the same root and attributes.
        if (const auto element = parseBoundedXml (input))
        {
            const auto again = parseBoundedXml (element->toString());
            if (again == nullptr || again->getTagName() != element->getTagName() || again->getNumAttributes() != element->getNumAttributes())
                __builtin_trap();
        }
    }
    return 0;
}
