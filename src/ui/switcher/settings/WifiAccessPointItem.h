#pragma once

// One network of the switcher's Wi-Fi scan as a row of the Wi-Fi page: the name, a
// signal-strength icon of one to four bars and a padlock for secured networks. The row is
// made from a copy of the access point and never follows later reports; the page reuses
// it, without background and with the name centred, for the network being joined.
//
// Message thread only.

#include "switcher/ZantorInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class WifiAccessPointItem : public juce::Button
{
public:
    explicit WifiAccessPointItem (const ZantorInfo::WifiAccessPoint& accessPoint);
    ~WifiAccessPointItem() override;

    /** Returns the number of bars a strength shows: none for 0, below or not a number;
        four from 0.75 up (above 1 too). */
    static int barsForStrength (float strength);
    /** Returns the share of the full icon's height that a strength's icon leaves empty
        above it (0.75, 0.5, 0.25 or 0). */
    static float insetForStrength (float strength);

    const ZantorInfo::WifiAccessPoint& getAccessPoint() const { return accessPoint; }
    const juce::Drawable* getLockIcon() const { return lockIcon.get(); }
    const juce::Drawable* getBarsIcon() const { return barsIcon.get(); }
    float getBarInset() const { return barInset; }

    void setTextJustification (juce::Justification j);
    juce::Justification getTextJustification() const { return justification; }
    void setBackground (bool shown);
    bool hasBackground() const { return background; }

    /** Returns the text the row draws for its name in its current width (cut with an
        ellipsis when too long). */
    juce::String getDrawnName() const;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Rectangle<float> nameArea() const;

    std::unique_ptr<juce::Drawable> lockIcon;
    std::unique_ptr<juce::Drawable> barsIcon;
    float barInset = 0.0f;
    juce::Justification justification{juce::Justification::centredLeft};
    bool background = true;
    const ZantorInfo::WifiAccessPoint accessPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WifiAccessPointItem)
};

/** Returns the glyphs of `text` laid out on one line of `width` in `font`, cut with an
    ellipsis when too long, as the network pages draw names. */
juce::GlyphArrangement oneLineWithEllipsis (const juce::String& text, const juce::Font& font, float width);
