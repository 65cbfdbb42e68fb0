#pragma once

// The square tile that stands for one audio source of the switcher: a rounded tile in the
// source's colour with the source type's icon, and an optional overlay icon drawn while the
// mouse is over it (the mixer strip's "open processing" hint). Also the few facts of a
// source that every audio page shares: its channel count, its icon and a mix's colour.
//
// Message thread only.

#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Returns 1 for the mono sources (0, 1, 3, 4, 7, 8, 10, 11, 13, 14, 16, 17), 2 for the other
    sources up to 25 (stereo or a linked pair), 0 for 26, 27, anything above and below 0. */
int audioSourceChannelCount (int sourceType);

/** Returns the colour of a mix (ZantorInfo::MixType; 12 is black); the hosted mixes' colour
    for a mix the table lacks. */
juce::Colour zantorMixColour (int mix);

/** Returns a new black drawable of a source type's icon (types sharing an icon share its
    drawing; 26 and above the fallback icon); never null. */
std::unique_ptr<juce::Drawable> makeAudioSourceIcon (int sourceType);

/** Returns the icon's inset of a source type as a fraction of a tile's larger side. */
float audioSourceIconInset (int sourceType);

class ZantorAudioSourceButton : public juce::Button
{
public:
    /** `overlayIcon` (may be null) is drawn over the tile while the mouse is over it. */
    explicit ZantorAudioSourceButton (std::unique_ptr<juce::Drawable> overlayIcon = nullptr);
    ~ZantorAudioSourceButton() override;

    /** The source shown; 27 (none) until its owner sets one. */
    Property_Base<ZantorInfo::AudioSourceType> type{ZantorInfo::AudioSourceType (27)};
    /** The tile's colour; a fully transparent colour draws no tile. */
    Property_Base<juce::Colour> colour{juce::Colour (0x00000000)};

    /** Returns whether the type's icon exists (none until `type` first changes). */
    bool hasIcon() const noexcept { return icon != nullptr; }
    float getIconInset() const noexcept { return iconInset; }
    /** Returns the area the icon is drawn into for the current size. */
    juce::Rectangle<int> getIconArea() const;
    /** Returns true while the overlay icon shows (it exists and the mouse is over). */
    bool isOverlayShown() const noexcept { return overlayIcon != nullptr && mouseOver; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void typeChanged (ZantorInfo::AudioSourceType t);

    std::unique_ptr<juce::Drawable> overlayIcon;
    std::unique_ptr<juce::Drawable> icon;
    float iconInset = 0.125f;
    bool mouseOver = false;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorAudioSourceButton)
};
