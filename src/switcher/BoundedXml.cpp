/*
 * Puts limits on XML text before a parser builds a tree from it. Both parse functions first go
 * through isPeerXmlWithinBounds, which checks the byte count and then the nesting, and only then
 * hand the text to JUCE or pugixml. The nesting scan is a light pass over tags and does not check
 * that the document is well formed; that stays with the parser. isValidUtf8 is a separate check on
 * raw bytes that the others do not call.
 */
#include "switcher/BoundedXml.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>

namespace
{
/** Returns the index just past `end` from i on; the text's size when it is absent. */
size_t skipPast (std::string_view text, size_t i, std::string_view end)
{
    // Returning the size for an unterminated construct ends the caller's scan, as no further '<'
    // is found from there.
    const auto found = text.find (end, i);
    return found == std::string_view::npos ? text.size() : found + end.size();
}
} // namespace

bool isXmlNestingWithin (const juce::String& xmlText, int maxDepth)
{
    // Scanned as bytes: every markup character is ASCII, so UTF-8 needs no decoding here.
    const std::string_view text (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    int depth = 0;
    size_t i = 0;
    while ((i = text.find ('<', i)) != std::string_view::npos)
    {
        const auto rest = text.substr (i);
        // Comments and CDATA sections are skipped whole, since a '<' inside them opens no element.
        if (rest.rfind ("<!--", 0) == 0)
        {
            i = skipPast (text, i + 4, "-->");
            continue;
        }
        if (rest.rfind ("<![CDATA[", 0) == 0)
        {
            i = skipPast (text, i + 9, "]]>");
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : 0;
        if (next == '?' || next == '!')
        {
            i = skipPast (text, i + 1, ">");
            continue;
        }
        if (next == '/')
        {
            --depth;
            i = skipPast (text, i + 1, ">");
            continue;
        }

        // An opening tag: find its end outside quoted attribute values.
        char quote = 0;
        size_t j = i + 1;
        for (; j < text.size(); ++j)
        {
            const char c = text[j];
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        // A self-closing tag does not count as a level: "<a><b/></a>" passes with maxDepth 1,
        // while "<a><b></b></a>" fails at b.
        const bool selfClosing = j < text.size() && text[j - 1] == '/';
        if (!selfClosing && ++depth > maxDepth)
            return false;
        i = j + 1;
    }
    return true;
}

bool isPeerXmlWithinBounds (const juce::String& text, int maxDepth)
{
    // The size comes first, so an oversized text is not scanned at all.
    return text.getNumBytesAsUTF8() <= maxPeerXmlBytes && isXmlNestingWithin (text, maxDepth);
}

bool isValidUtf8 (const char* data, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*> (data);
    size_t i = 0;
    // Ends at the first zero byte or at size, whichever comes first; empty input is valid.
    while (i < size && p[i] != 0)
    {
        const unsigned char c = p[i];
        int more = 0;
        uint32_t code = 0;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            more = 1, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            more = 2, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            more = 3, code = c & 0x07;
        else
            return false;
        // The last continuation byte sits at i + more and must lie inside the data: E2 82 alone,
        // with size 2, is rejected as cut short.
        if (i + (size_t)more >= size)
            return false;
        for (int k = 1; k <= more; ++k)
        {
            if ((p[i + (size_t)k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 over 0x82 to 0x20AC.
            code = (code << 6) | (p[i + (size_t)k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        static const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of continuation bytes, so C0 80, which decodes to 0,
        // falls below 0x80 and is refused.
        if (code < smallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += (size_t)more + 1;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, int maxDepth)
{
    // A null result means either a text out of bounds or one that JUCE could not parse; the caller
    // cannot tell which.
    if (!isPeerXmlWithinBounds (text, maxDepth))
        return nullptr;
    return juce::XmlDocument::parse (text);
}

bool parseBoundedXmlDocument (const juce::String& text, pugi::xml_document& document)
{
    if (isPeerXmlWithinBounds (text) && document.load_buffer (text.toRawUTF8(), text.getNumBytesAsUTF8(), pugi::parse_default, pugi::encoding_utf8))
        return true;
    // Also reached when the bounds check fails, so after false the document is empty, whatever it
    // held before the call.
    document.reset(); // pugixml keeps what it read before an error
    return false;
}
