#pragma once

// The value button of a settings tile: the tile's icon above its value text, on the
// rounded face of the coloured drawable button. Toggleable; the pages set its text, images
// and colours from the record they show.

#include "ui/common/ColouredDrawableButton.h"

class SettingsButton : public ColouredDrawableButton
{
public:
    /** A rounded, toggleable button with the image above its text. */
    SettingsButton();

    /** The face, then the text in the regular 10-point face under the image (y 37). */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsButton)
};
