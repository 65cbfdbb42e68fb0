#pragma once

// What the preview area shows while a media button is edited: for a sound a large audio
// symbol with the clip's volume envelope below it, for a video the clip's start and end
// handles, for anything else (or no media button) nothing. It looks at the same edited
// media entry as the media button editor.
//
// Host: create it once with the scene builder's edited media copy, add it to the preview
// area, give it the area's bounds, and set `active` (and show it) exactly while the view
// mode is the media view.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"
#include "ui/switcher/panels/media/MediaEnvelopes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MediaDisplay : public juce::Component
{
public:
    /** The sound's view: the audio symbol and the four-handle envelope. */
    class AudioDisplay : public juce::Component
    {
    public:
        explicit AudioDisplay (ZantorInfo::MediaFileInfo& entry);

        Property_Base<bool> active{false};
        void setActive (bool on);

        ZantorAudioEnvelope envelope;

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        std::unique_ptr<juce::Drawable> audioIcon;
        sigslot::scoped_connection activeConnection;
    };

    /** The video's view: the start and end handles. */
    class VideoDisplay : public juce::Component
    {
    public:
        explicit VideoDisplay (ZantorInfo::MediaFileInfo& entry);

        Property_Base<bool> active{false};
        void setActive (bool on);

        ZantorVideoEnvelope envelope;

        void resized() override;

    private:
        sigslot::scoped_connection activeConnection;
    };

    /** Shows `entry`, the scene builder's edited media copy (kept alive by the caller). */
    explicit MediaDisplay (MediaEditCopy& entry);

    /** Set by the preview area exactly while its view mode is the media view. */
    Property_Base<bool> active{false};
    void setActive (bool on);
    /** Shows the display of the entry's kind, or none. */
    void updateContent();

    AudioDisplay audioDisplay;
    VideoDisplay videoDisplay;

    /** Where both envelopes go in a display of this size: the strip a 10-pixel band 54
        pixels above the bottom and 39 in from each side. */
    static juce::Rectangle<int> envelopeBounds (int width, int height);

    void resized() override;

private:
    MediaEditCopy& media;
    sigslot::scoped_connection indexConnection, filePathConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediaDisplay)
};
