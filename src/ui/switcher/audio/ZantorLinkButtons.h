#pragma once

// The LINK and UNLINK buttons of a switcher audio source: an outline, an icon and the caption
// with a suffix, one group centred in the button, all in the button's colour (grey at half
// alpha while disabled, darker while pressed). Clicks reach the owner as on any button.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZantorLinkButtonBase : public juce::Button
{
public:
    /** Appended to the caption. */
    Property_Base<juce::String> suffix;

    /** The colour outline, icon and caption take now. */
    juce::Colour getDrawnColour (bool down) const;
    /** The caption as shown: translated, then the suffix. */
    juce::String getShownCaption() const { return juce::translate (caption) + suffix.get(); }
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }
    juce::Colour getButtonColour() const noexcept { return colour; }

    void enablementChanged() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    ZantorLinkButtonBase (const char* caption, juce::Colour colour, const char* iconSvg);

private:
    void rebuildIcon();

    const char* const caption;
    const juce::Colour colour;
    const char* const iconSvg;
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection suffixConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorLinkButtonBase)
};

class ZantorLinkButton : public ZantorLinkButtonBase
{
public:
    ZantorLinkButton();
};

class ZantorUnlinkButton : public ZantorLinkButtonBase
{
public:
    ZantorUnlinkButton();
};
