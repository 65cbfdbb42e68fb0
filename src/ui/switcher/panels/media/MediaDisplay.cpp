/*
 * Chooses between the sound view and the video view of the edited entry, or hides both.
 * updateContent decides from the entry's index, the extension of its file path and the display's
 * own active flag, then sets the active flag of each child. That flag's signal shows or hides the
 * child and switches its envelope along with it. The file path is followed only while the display
 * is active; index changes are heard throughout, but leave both views off while it is inactive.
 */
#include "ui/switcher/panels/media/MediaDisplay.h"

#include "ui/switcher/panels/media/MediaIcons.h"
#include "ui/switcher/panels/media/MediaKinds.h"

MediaDisplay::AudioDisplay::AudioDisplay (ZantorInfo::MediaFileInfo& entry)
    : envelope (entry)
    , audioIcon (MediaIcons::recoloured (MediaIcons::makeAudioIcon(), juce::Colours::black, juce::Colour (ZantorAudioEnvelope::handleColour)))
{
    // The envelope stays visible inside this component; setActive hides it by hiding the parent.
    addAndMakeVisible (envelope);
    activeConnection = active.changed.connect ([this] (bool on)
                                               { setActive (on); });
}

void MediaDisplay::AudioDisplay::setActive (bool on)
{
    envelope.active.set (on);
    setVisible (on);
}

void MediaDisplay::AudioDisplay::paint (juce::Graphics& g)
{
    if (audioIcon != nullptr)
        audioIcon->drawWithin (g, juce::Rectangle<int> ((getWidth() - 114) / 2, (getHeight() - 104) / 2, 114, 104).toFloat(),
                               juce::RectanglePlacement::centred, 1.0f);
}

void MediaDisplay::AudioDisplay::resized()
{
    envelope.setBounds (envelopeBounds (getWidth(), getHeight()));
}

MediaDisplay::VideoDisplay::VideoDisplay (ZantorInfo::MediaFileInfo& entry)
    : envelope (entry)
{
    addAndMakeVisible (envelope);
    activeConnection = active.changed.connect ([this] (bool on)
                                               { setActive (on); });
}

void MediaDisplay::VideoDisplay::setActive (bool on)
{
    envelope.active.set (on);
    setVisible (on);
}

void MediaDisplay::VideoDisplay::resized()
{
    envelope.setBounds (envelopeBounds (getWidth(), getHeight()));
}

//==============================================================================
MediaDisplay::MediaDisplay (MediaEditCopy& entry)
    : audioDisplay (entry.media)
    , videoDisplay (entry.media)
    , media (entry)
{
    addChildComponent (audioDisplay);
    addChildComponent (videoDisplay);
    indexConnection = media.index.changed.connect ([this] (int)
                                                   { updateContent(); });
    activeConnection = active.changed.connect ([this] (bool on)
                                               { setActive (on); });
    updateContent();
}

void MediaDisplay::setActive (bool on)
{
    // Starting from no path connection and two inactive views means a repeated true leaves one
    // connection, and false leaves no envelope following the entry.
    filePathConnection.disconnect();
    audioDisplay.active.set (false);
    videoDisplay.active.set (false);
    if (!on)
        return;
    filePathConnection = media.media.filePath.changed.connect ([this] (const juce::String&)
                                                               { updateContent(); });
    updateContent();
}

void MediaDisplay::updateContent()
{
    bool audio = false, video = false;
    // With index -1 both flags stay false and the path is not read.
    if (media.index.get() != -1 && active.get())
    {
        const auto& path = media.media.filePath.get();
        audio = MediaKinds::hasExtensionIn (path, MediaKinds::audioExtensions());
        video = MediaKinds::hasExtensionIn (path, MediaKinds::videoExtensions());
    }
    audioDisplay.active.set (audio);
    videoDisplay.active.set (video);
}

// The strip's margins inside an envelope, 8 at the sides and 17 above and below, are added around
// the band. A 400 x 300 display gives {31, 219, 338, 44}, which puts the strip at x 39 to 361 and
// y 236 to 246.
juce::Rectangle<int> MediaDisplay::envelopeBounds (int w, int h)
{
    const int left = juce::jmin (w, 39);
    const int right = juce::jmin (w - left, 39);
    const int bottom = juce::jmin (h, 54);
    const int band = juce::jmin (h - bottom, 10);
    return {left - 8, h - bottom - band - 17, juce::jmax (w - left - right + 16, 0), band + 34};
}

void MediaDisplay::resized()
{
    // The hidden view is sized too, so a change of kind needs no new layout.
    audioDisplay.setBounds (getLocalBounds());
    videoDisplay.setBounds (getLocalBounds());
}
