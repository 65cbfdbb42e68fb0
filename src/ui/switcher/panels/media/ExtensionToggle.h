#pragma once

// One of the media library's three kind filters (VIDEOS, GRAPHICS, SOUNDS). The three share
// one selection of extensions: a toggle is lit exactly when the selection holds one of its
// extensions, and a click adds its extensions to the selection or takes them out. Only the
// selection sets the lit state, so the toggles can never disagree with it.
//
// Message thread only.

#include "ui/switcher/panels/media/MediaLibraryPanel.h"

class MediaLibraryPanel::ExtensionToggle : public juce::Button
{
public:
    /** `selection` and `extensions` must outlive the toggle. */
    ExtensionToggle (const juce::String& label, Property_Base<std::vector<juce::String>>& selection, const std::vector<juce::String>& extensions);

    /** Lights the toggle when the selection holds one of its extensions (exact text). */
    void syncState (const std::vector<juce::String>& selected);
    /** The click: takes its extensions out of the selection when lit, else appends them. */
    void toggleFilter();

    const juce::String& getLabel() const { return label; }

    void paintButton (juce::Graphics& g, bool over, bool down) override;

private:
    juce::String label;
    Property_Base<std::vector<juce::String>>& selection;
    const std::vector<juce::String>& extensions;
    sigslot::scoped_connection selectionConnection;
};
