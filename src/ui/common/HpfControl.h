#pragma once

// The high-pass button of the microphone and interface pages: a settings button whose
// image shows the filter state, with the channel's own glyph drawn in its lower part.

#include "devices/HighPassFiltrable.h"
#include "ui/common/ColouredDrawableButton.h"

#include <memory>

class HpfControl : public ColouredDrawableButton
{
public:
    /** The channel glyphs: a microphone, a microphone with 1, a microphone with 2. */
    enum Style
    {
        plainMicrophone = 0,
        firstInput = 1,
        secondInput = 2
    };

    /** A rounded, toggleable button with the image above its text and the style's glyph. */
    explicit HpfControl (int style);

    /** Returns the style given to the constructor. */
    int getStyle() const noexcept { return style; }

    /** The face and the filter image, then the channel glyph under it. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const int style;
    std::unique_ptr<juce::Drawable> glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HpfControl)
};

/** Returns the name of a high-pass setting: translated "Disabled", "75Hz", "150Hz"; empty
    for any other value. */
juce::String hpfModeName (HighPassFiltrable value);
