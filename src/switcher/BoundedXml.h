#pragma once

// Text that arrives from a switcher (discovery replies, layout lists) is XML; the
// framework's parser recurses once per nesting level, so a peer could exhaust the stack
// with deeply nested elements. These helpers check the text before it is parsed.

#include <juce_core/juce_core.h>

#include <memory>

/** The deepest element nesting accepted in text from a peer. */
constexpr int maxPeerXmlNesting = 64;

/** Returns true when no element in the text is nested deeper than maxDepth levels. */
bool isXmlNestingWithin (const juce::String& text, int maxDepth = maxPeerXmlNesting);

/** Returns true when the bytes are valid UTF-8 (a zero byte ends them). */
bool isValidUtf8 (const char* data, size_t size);

/** Parses text from a peer: nullptr when it is nested too deeply or is not XML. */
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, int maxDepth = maxPeerXmlNesting);
