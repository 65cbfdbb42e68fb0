// Texts a switcher sends: the long entries of its folder listings, its picture-in-picture
// layout list and its discovery replies. The first byte picks the reader; the rest is the
// text, checked for UTF-8 first as the program does with every text from a peer.
#include "switcher/RemoteNames.h"
#include "switcher/ZantorDevices.h"
#include "switcher/ZantorLayouts.h"
#include "sync/BoundedXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto* text = reinterpret_cast<const char*> (data + 1);
    const auto length = size - 1;
    if (!isValidUtf8 (text, length))
        return 0;
    const auto input = juce::String::fromUTF8 (text, (int)length);

    switch (data[0] % 3)
    {
    case 0:
        if (const auto item = parseLongEntry (input))
        {
            // A listed name is always one safe path component.
            const auto name = item->name + item->extension;
            if (!isSafeRemoteName (name) || childPath ("/f/", name) != "/f/" + name)
                __builtin_trap();
        }
        break;
    case 1:
    {
        ZantorLayouts layouts;
        layouts.parseLayouts (input);
        for (const auto& group : layouts.layoutGroups)
            for (const auto& layout : group.layouts)
                if (!layout.svg.startsWith ("<svg") || !layout.svg.endsWith ("</svg>\r\n"))
                    __builtin_trap();
        break;
    }
    default:
    {
        const auto record = ZantorDevices::parseDeviceReply ({"127.0.0.9", input, ZantorDevices::wired});
        // The address is the sender's or, for a text that is not XML, empty.
        if (record.address.isNotEmpty() && record.address != "127.0.0.9")
            __builtin_trap();
        break;
    }
    }
    return 0;
}
