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

juce::String removeUrlCredentials (const juce::String& line)
{
    juce::String result;
    int start = 0;
    for (;;)
    {
        const int scheme = line.indexOf (start, "://");
        if (scheme < 0)
            break;

        const int authority = scheme + 3;
        // The user information ends at the last "@" before the authority's end; a password
        // may hold "@" itself when it was not encoded.
        int end = authority;
        while (end < line.length() && line[end] != '/' && line[end] != ' ' && line[end] != '\t' && line[end] != '\n' && line[end] != '\r' && line[end] != '\'' && line[end] != '"')
            ++end;
        const int at = line.substring (authority, end).lastIndexOfChar ('@');

        result += line.substring (start, authority);
        start = at >= 0 ? authority + at + 1 : authority;
    }
    result += line.substring (start);

    const int header = result.indexOfIgnoreCase ("Authorization:");
    if (header >= 0)
    {
        int end = result.indexOfAnyOf ("\r\n", header);
        if (end < 0)
            end = result.length();
        result = result.substring (0, header) + "Authorization: (removed)" + result.substring (end);
    }
    return result;
}
