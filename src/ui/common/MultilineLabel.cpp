/*
 * Draws wrapped text through the framework's fitted-text call, working out font and line count
 * afresh at each paint from the public fields and the current height.
 */
#include "ui/common/MultilineLabel.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <cmath>

MultilineLabel::MultilineLabel()
    : colour (AppColours::get (64))
{
    setOpaque (false);
}

void MultilineLabel::setText (const juce::String& newText)
{
    text = newText;
    setDescription (newText);
    repaint();
}

juce::Font MultilineLabel::makeFont() const
{
    return AppFonts::getFontWithPointHeight (fontSize, bold ? 1 : 0);
}

int MultilineLabel::getLineCount() const
{
    if (maxLines > 0)
        return maxLines;
    // Rounding up counts only lines that fit whole: a font height of 18.4 becomes 19, so 60 pixels
    // hold 3 lines.
    const auto lineHeight = (int)std::ceil (makeFont().getHeight());
    return lineHeight > 0 ? getHeight() / lineHeight : 0;
}

void MultilineLabel::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto font = makeFont();
    // Only the automatic count divides by the font height, so a fixed maxLines goes ahead
    // regardless.
    if (maxLines <= 0 && (int)std::ceil (font.getHeight()) <= 0)
        return;
    g.setFont (font);
    g.setColour (colour);
    // A minimum horizontal scale of 0 squeezes a long line instead of cutting it.
    g.drawFittedText (text, 0, 0, getWidth(), getHeight(), juce::Justification (justification), getLineCount(), 0.0f);
}

std::unique_ptr<MultilineLabel> makeMultilineLabel()
{
    return std::make_unique<MultilineLabel>();
}
