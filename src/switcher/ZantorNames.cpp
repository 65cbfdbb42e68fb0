/*
 * Builds the key lists and the shows folder as function-local statics and hands them out by
 * reference, so callers share one copy that lives until the program ends.
 */
#include "switcher/ZantorNames.h"

namespace zantor_names
{
const juce::StringArray& videoInputKeys()
{
    static const juce::StringArray keys{"name", "source", "sub_source", "standard", "key_mode", "key_advanced", "bkg_source",
                                        "source_file", "chroma_key_colour", "eng_hue", "eng_a", "eng_b", "eng_key_lift",
                                        "eng_key_gain", "eng_luma_sup", "eng_luma_comp", "eng_mask_x", "eng_mask_y",
                                        "eng_mask_w", "eng_mask_h", "eng_key_bypass"};
    return keys;
}

const juce::StringArray& sceneKeys()
{
    static const juce::StringArray keys{"name", "layout", "border_enable", "border_size", "border_colour"};
    return keys;
}

const juce::StringArray& layerKeys()
{
    static const juce::StringArray keys{"name", "source", "source_file", "transform"};
    return keys;
}

const juce::StringArray& mediaFileKeys()
{
    static const juce::StringArray keys{"name", "file_path", "media_in_start", "media_in_end", "media_out_start",
                                        "media_out_end", "press_mode", "replay", "next_scene_type"};
    return keys;
}

const juce::StringArray& overlayFileKeys()
{
    static const juce::StringArray keys{"name", "file_path", "transform"};
    return keys;
}

const juce::String& showsFolderInHome()
{
    // The first operand is a juce::String because two plain char pointers cannot be added.
    static const juce::String folder = juce::String ("/Documents/Velk/ZANTOR/ZantorShows") + pathSeparator;
    return folder;
}

juce::String showsFolder (const juce::String& homeFolder)
{
    // The appended text starts with a separator, so those at the end of the home folder are cut
    // first: "/home/u" and "/home/u/" both give "/home/u/Documents/..." without a doubled slash.
    return homeFolder.trimCharactersAtEnd (pathSeparator) + showsFolderInHome();
}
} // namespace zantor_names
