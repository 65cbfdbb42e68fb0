#include "sync/BoundedXml.h"

#include "sync/RegularFile.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
/** Returns the index just past `end` from i on; the text's size when it is absent. */
size_t skipPast (std::string_view text, size_t i, std::string_view end)
{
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
        const bool selfClosing = j < text.size() && text[j - 1] == '/';
        if (!selfClosing && ++depth > maxDepth)
            return false;
        i = j + 1;
    }
    return true;
}

bool isPeerXmlWithinBounds (const juce::String& text, int maxDepth)
{
    return text.getNumBytesAsUTF8() <= maxPeerXmlBytes && isXmlNestingWithin (text, maxDepth);
}

bool isValidUtf8 (const char* data, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*> (data);
    size_t i = 0;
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
        if (i + (size_t)more >= size)
            return false;
        for (int k = 1; k <= more; ++k)
        {
            if ((p[i + (size_t)k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + (size_t)k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        static const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += (size_t)more + 1;
    }
    return true;
}

namespace boundedXml
{
/** Copies a pugixml tree into the framework's elements, refusing what the framework cannot
    carry. Its work is bounded by the text: every element and text node costs input bytes. */
class ElementCopier
{
public:
    explicit ElementCopier (int depthLimit)
        : maxDepth (depthLimit)
    {
    }

    std::unique_ptr<juce::XmlElement> copy (const pugi::xml_node& node, int depth)
    {
        juce::String tagName;
        if (depth > maxDepth || !nameText (node.name(), tagName))
            return nullptr;
        auto element = std::make_unique<juce::XmlElement> (tagName);

        // Setting an attribute looks through those already set, so their number is capped.
        int attributes = 0;
        for (const auto& attribute : node.attributes())
        {
            juce::String name, value;
            if (++attributes > maxPeerXmlAttributes || !nameText (attribute.name(), name) || !plainText (attribute.value(), value))
                return nullptr;
            // The first of two like-named attributes counts, as the framework's reader has it.
            if (!element->hasAttribute (name))
                element->setAttribute (juce::Identifier (name), value);
        }

        // Children are prepended from the last, as appending walks the whole list each time.
        // Text split only by a dropped comment or instruction is joined again, as the
        // framework reads it: the pieces of a run are gathered and joined once, so a text of
        // many pieces costs its length, not its length times the pieces.
        std::vector<std::string_view> run; // from the last piece to the first
        const auto endRun = [&run, &element]
        {
            if (run.empty())
                return;
            std::string joined;
            size_t length = 0;
            for (const auto piece : run)
                length += piece.size();
            joined.reserve (length);
            for (auto piece = run.rbegin(); piece != run.rend(); ++piece)
                joined.append (*piece);
            run.clear();
            element->prependChildElement (juce::XmlElement::createTextElement (juce::String::fromUTF8 (joined.data(), (int)joined.size())));
        };
        for (auto child = node.last_child(); child; child = child.previous_sibling())
        {
            const auto type = child.type();
            if (type == pugi::node_element)
            {
                endRun();
                auto copied = copy (child, depth + 1);
                if (copied == nullptr)
                    return nullptr;
                element->prependChildElement (copied.release());
            }
            else if (type == pugi::node_pcdata)
            {
                const auto* bytes = child.value();
                const auto size = std::strlen (bytes);
                if (!isValidUtf8 (bytes, size))
                    return nullptr;
                run.emplace_back (bytes, size);
            }
            else if (type == pugi::node_cdata)
            {
                endRun();
                juce::String text;
                if (!plainText (child.value(), text))
                    return nullptr;
                element->prependChildElement (juce::XmlElement::createTextElement (text));
            }
        }
        endRun();
        return element;
    }

private:
    /** The text as a framework string; false when it is not UTF-8 (a character reference
        such as "&#xD800;" makes pugixml write bytes that are not). */
    static bool plainText (const char* bytes, juce::String& text)
    {
        const auto size = std::strlen (bytes);
        if (!isValidUtf8 (bytes, size))
            return false;
        text = juce::String::fromUTF8 (bytes, (int)size);
        return true;
    }

    /** A tag or attribute name the framework accepts. The framework keeps every name it
        meets for good, so the distinct names of one text are capped as well. */
    bool nameText (const char* bytes, juce::String& name)
    {
        if (!plainText (bytes, name) || !juce::XmlElement::isValidXmlName (name))
            return false;
        if (names.count (name) == 0)
        {
            if (names.size() >= maxPeerXmlNames)
                return false;
            names.insert (name);
        }
        return true;
    }

    struct NameHash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t)s.hash(); }
    };

    const int maxDepth;
    std::unordered_set<juce::String, NameHash> names;
};
} // namespace boundedXml

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, int maxDepth)
{
    if (!isPeerXmlWithinBounds (text, maxDepth))
        return nullptr;
    pugi::xml_document document;
    // No attribute whitespace conversion: the framework's reader keeps values as written.
    const auto options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol;
    if (!document.load_buffer (text.toRawUTF8(), text.getNumBytesAsUTF8(), options, pugi::encoding_utf8))
        return nullptr;
    const auto root = document.document_element();
    if (!root)
        return nullptr;
    return boundedXml::ElementCopier (maxDepth).copy (root, 1);
}

std::unique_ptr<juce::XmlElement> parseBoundedXmlFile (const juce::File& file, int maxDepth)
{
    const auto stream = openRegularFile (file);
    if (stream == nullptr || stream->getTotalLength() > (juce::int64)maxPeerXmlBytes)
        return nullptr;
    // Read no more than the cap, in case the file grew since its size was asked.
    juce::MemoryBlock bytes;
    stream->readIntoMemoryBlock (bytes, (ssize_t)maxPeerXmlBytes + 1);
    if (stream->getStatus().failed())
        return nullptr;
    const auto* data = static_cast<const char*> (bytes.getData());
    // An empty file's block has no bytes at all to look at.
    if (bytes.getSize() == 0 || bytes.getSize() > maxPeerXmlBytes || std::memchr (data, 0, bytes.getSize()) != nullptr || !isValidUtf8 (data, bytes.getSize()))
        return nullptr;
    return parseBoundedXml (juce::String::fromUTF8 (data, (int)bytes.getSize()), maxDepth);
}

namespace
{
/** Returns true when no element of the document carries more than the peer's cap of
    attributes. Walked without recursion, in one pass over the nodes. */
bool attributesWithinCap (const pugi::xml_document& document)
{
    auto node = document.first_child();
    while (node)
    {
        int attributes = 0;
        for (auto attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
            if (++attributes > maxPeerXmlAttributes)
                return false;

        if (node.first_child())
        {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
    return true;
}
} // namespace

bool parseBoundedXmlDocument (const juce::String& text, pugi::xml_document& document)
{
    // Readers of the tree look attributes up by name, each a search of the element's own.
    if (isPeerXmlWithinBounds (text) && document.load_buffer (text.toRawUTF8(), text.getNumBytesAsUTF8(), pugi::parse_default, pugi::encoding_utf8) && attributesWithinCap (document))
        return true;
    document.reset(); // pugixml keeps what it read before an error
    return false;
}
