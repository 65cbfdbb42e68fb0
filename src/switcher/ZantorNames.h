#pragma once

// Names the switcher code shares: the attribute keys with which show documents and the
// remote control name a record's fields, the meters and media-metadata addresses, the
// video source kinds, and the folders on the switcher's own file system. All are
// constants, built on first use, so any thread may read them.

#include <juce_core/juce_core.h>

namespace zantor_names
{
/** Video source kind texts. */
inline constexpr const char* videoKindHdmi = "hdmi";
inline constexpr const char* videoKindUvc = "uvc";
inline constexpr const char* videoKindNone = "none";

/** The meters exchange. */
inline constexpr const char* metersRequestAddress = "/meters/request";
inline constexpr const char* metersReplyAddress = "/meters/reply";
/** The media-metadata request and its reply. */
inline constexpr const char* mediaMetaAddress = "/mediameta";

/** Separator of paths on the switcher. */
inline constexpr const char* pathSeparator = "/";
/** Folder of the logo pictures. */
inline constexpr const char* logosFolderName = "logos";

/** Returns a video input's 21 keys, in the order show documents read them. */
const juce::StringArray& videoInputKeys();
/** Returns a scene's 5 keys. */
const juce::StringArray& sceneKeys();
/** Returns a layer's 4 keys. */
const juce::StringArray& layerKeys();
/** Returns a media-file slot's 9 keys. */
const juce::StringArray& mediaFileKeys();
/** Returns an overlay slot's 3 keys. */
const juce::StringArray& overlayFileKeys();

/** Returns the shows folder below the login account's home folder, ending in the separator. */
const juce::String& showsFolderInHome();

/** Returns the shows folder of the account whose home folder is given; ends in "/". */
juce::String showsFolder (const juce::String& homeFolder);
} // namespace zantor_names
