#include "ui/switcher/panels/preview/PreviewStreamUrl.h"

bool isDottedIpv4Address (const juce::String& text)
{
    auto parts = juce::StringArray::fromTokens (text, ".", "");
    if (parts.size() != 4)
        return false;

    for (const auto& part : parts)
    {
        if (part.isEmpty() || part.length() > 3 || !part.containsOnly ("0123456789"))
            return false;
        if (part.length() > 1 && part[0] == '0')
            return false;
        if (part.getIntValue() > 255)
            return false;
    }
    return true;
}

juce::String percentEncodeUrlPart (const juce::String& text)
{
    static constexpr const char* hex = "0123456789ABCDEF";
    juce::String encoded;
    for (const char* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = (unsigned char)*p;
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
        {
            encoded += (char)c;
        }
        else
        {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0f];
        }
    }
    return encoded;
}

std::optional<juce::String> buildPreviewStreamUrl (const PreviewStreamSettings& settings, const juce::String& address)
{
    if (!isDottedIpv4Address (address) || settings.port < 1 || settings.port > 65535)
        return std::nullopt;

    return "rtsp://" + percentEncodeUrlPart (settings.user) + ":" + percentEncodeUrlPart (settings.password) + "@" + address + ":" + juce::String (settings.port) + "/";
}
