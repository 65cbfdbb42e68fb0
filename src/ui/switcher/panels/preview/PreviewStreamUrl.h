#pragma once

// The account and port of the switcher's live preview stream, and the URL built from
// them. The address comes from discovery and the account from the settings, so neither
// is trusted to be well formed: the URL is built only from a dotted IPv4 address, with
// the user name and password percent-encoded, so no part of them can change the host,
// the port or the path FFmpeg connects to.

#include "switcher/ZantorPreviewSettings.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Returns true for exactly four decimal numbers 0 to 255 joined by dots, without signs,
    spaces or leading zeros ("127.0.0.1"); false for anything else. */
bool isDottedIpv4Address (const juce::String& text);

/** Returns the text with every byte of its UTF-8 form outside the URL's unreserved
    characters (letters, digits, "-", ".", "_", "~") written as "%XX". */
juce::String percentEncodeUrlPart (const juce::String& text);

/** Returns "rtsp://user:password@address:port/" with user and password percent-encoded;
    nothing when the address is not a dotted IPv4 address or the port is not 1 to 65535. */
std::optional<juce::String> buildPreviewStreamUrl (const PreviewStreamSettings& settings, const juce::String& address);
