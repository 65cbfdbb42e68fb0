/*
 * Builds and reads the text that stands for a dragged media file, and holds the extension lists
 * drop targets compare it with. Both drop checks go through zantorMediaDraggedName(), where an
 * empty result means "not a media drag".
 */
#include "ui/switcher/ZantorMediaDrag.h"

juce::String makeZantorMediaDragText (const juce::String& fullName)
{
    return juce::String (zantorMediaDragPrefix) + fullName;
}

juce::String zantorMediaDraggedName (const juce::var& description)
{
    // A var of another type would also convert to text, so the type is checked first.
    if (!description.isString())
        return {};
    const auto text = description.toString();
    if (!text.startsWith (zantorMediaDragPrefix))
        return {};
    // Cuts 12 characters: "ZANTORMEDIA#clip.mp4" gives "clip.mp4", and the bare prefix gives an
    // empty name.
    return text.substring (juce::String (zantorMediaDragPrefix).length());
}

bool isZantorMediaDrop (const juce::var& description, const std::vector<juce::String>& acceptedExtensions)
{
    const auto name = zantorMediaDraggedName (description);
    if (name.isEmpty())
        return false;
    // Empty extensions are skipped because any name ends with an empty string.
    for (const auto& extension : acceptedExtensions)
        if (extension.isNotEmpty() && name.endsWithIgnoreCase (extension))
            return true;
    return false;
}

bool isZantorMediaDrop (const juce::var& description)
{
    return zantorMediaDraggedName (description).isNotEmpty();
}

const std::vector<juce::String>& zantorVideoExtensions()
{
    static const std::vector<juce::String> list{".mp4"};
    return list;
}

const std::vector<juce::String>& zantorGraphicsExtensions()
{
    static const std::vector<juce::String> list{".png", ".jpg", ".jpeg"};
    return list;
}

const std::vector<juce::String>& zantorSoundExtensions()
{
    static const std::vector<juce::String> list{".wav"};
    return list;
}

const std::vector<juce::String>& zantorPictureExtensions()
{
    static const std::vector<juce::String> list = []
    {
        // A copy, so appending the graphics leaves the video list unchanged.
        auto all = zantorVideoExtensions();
        all.insert (all.end(), zantorGraphicsExtensions().begin(), zantorGraphicsExtensions().end());
        return all;
    }();
    return list;
}
