#pragma once

// Text from outside the program (a switcher's discovery replies, layout lists, layout pictures,
// shows and mixer states; the Meta.xml a console writes beside its recordings; a recording's
// iXML) is XML. It is read here and nowhere else: the size and nesting are checked before
// a parser sees it, and the parser is pugixml, whose reader is linear. The framework's own
// parser never returns on some inputs (a processing instruction followed by text inside an
// element) and recurses once per nesting level, so it reads only what the program wrote.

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

/** The most attributes one element of a peer's text may carry. */
constexpr int maxPeerXmlAttributes = 256;

/** The most distinct tag and attribute names a peer's text may use. */
constexpr size_t maxPeerXmlNames = 1024;

/** Returns true when no element in the text is nested deeper than maxDepth levels. */
bool isXmlNestingWithin (const juce::String& text, int maxDepth = maxPeerXmlNesting);

/** Returns true when the text is within the size cap and no element in it is nested
    deeper than maxDepth levels: the check every outside XML passes before a parser. */
bool isPeerXmlWithinBounds (const juce::String& text, int maxDepth = maxPeerXmlNesting);

/** Returns true when the bytes are valid UTF-8 (a zero byte ends them). */
bool isValidUtf8 (const char* data, size_t size);

/** Parses text from a peer into the framework's element tree (text, CDATA and entities as the
    framework reads them, comments and processing instructions dropped): nullptr when it is
    too large, nested too deeply, not XML or holds a name the framework cannot carry. */
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, int maxDepth = maxPeerXmlNesting);

/** Parses a file a device wrote, as text from a peer: nullptr when it is missing, larger than
    the size cap, not UTF-8, nested too deeply or not XML. */
std::unique_ptr<juce::XmlElement> parseBoundedXmlFile (const juce::File& file, int maxDepth = maxPeerXmlNesting);

/** Parses text from a peer into the tree: false, with the tree empty, when it is too large,
    nested too deeply, not XML or an element carries more than maxPeerXmlAttributes. */
bool parseBoundedXmlDocument (const juce::String& text, pugi::xml_document& document);
