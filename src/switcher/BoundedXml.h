#pragma once

// Text that arrives from a switcher (discovery replies, layout lists, shows, mixer states) is XML; the
// framework's parser recurses once per nesting level, so a peer could exhaust the stack
// with deeply nested elements, and a huge text costs memory at every step. These helpers
// check the text before it is parsed.

#include <juce_core/juce_core.h>

#include <memory>

namespace pugi
{
class xml_document;
}

/** The deepest element nesting accepted in text from a peer. */
constexpr int maxPeerXmlNesting = 64;

/** The largest XML text accepted from a peer or from a file made by one, in bytes. */
constexpr size_t maxPeerXmlBytes = 4u * 1024u * 1024u;

/** Returns true when no element in the text is nested deeper than maxDepth levels. */
bool isXmlNestingWithin (const juce::String& text, int maxDepth = maxPeerXmlNesting);

/** Returns true when the text is within the size cap and no element in it is nested
    deeper than maxDepth levels: the check every outside XML passes before a parser. */
bool isPeerXmlWithinBounds (const juce::String& text, int maxDepth = maxPeerXmlNesting);

/** Returns true when the bytes are valid UTF-8 (a zero byte ends them). */
bool isValidUtf8 (const char* data, size_t size);

/** Parses text from a peer: nullptr when it is too large, nested too deeply or not XML. */
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, int maxDepth = maxPeerXmlNesting);

/** Parses text from a peer into the tree: false, with the tree empty, when it is too large,
    nested too deeply or not XML. */
bool parseBoundedXmlDocument (const juce::String& text, pugi::xml_document& document);
