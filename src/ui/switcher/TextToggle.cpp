/*
 * Draws and toggles a clickable row, with its geometry in static functions that depend on nothing
 * but their arguments. A click only flips `on`; the changed signal then runs onChanged(), which
 * picks the header's arrow and repaints, so a value set by the owner takes the same path.
 */
#include "ui/switcher/TextToggle.h"

#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

namespace
{
constexpr const char* arrowDownSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"7\" viewBox=\"0 0 9 7\">"
                                     "<path d=\"M0 0 L9 0 L4.5 7 Z\" fill=\"#000000\"/></svg>";
constexpr const char* arrowRightSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"7\" height=\"9\" viewBox=\"0 0 7 9\">"
                                      "<path d=\"M0 0 L7 4.5 L0 9 Z\" fill=\"#000000\"/></svg>";
} // namespace

TextToggle::TextToggle (int toggleStyle)
    : style (toggleStyle)
{
    connections.emplace_back (on.changed.connect ([this] (bool v)
                                                  { onChanged (v); }));
    connections.emplace_back (text.changed.connect ([this] (const juce::String&)
                                                    { repaint(); }));
    // Called once by hand so that a header has its arrow before `on` first changes.
    onChanged (on.get());
    setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
}

TextToggle::~TextToggle() = default;

void TextToggle::onChanged (bool nowOn)
{
    // The SVG texts are filled with black, the first colour passed here, so the two must be
    // changed together.
    if (style == header)
        arrow = makeRecolouredSvg (nowOn ? arrowDownSvg : arrowRightSvg, juce::Colour (0xFF000000), juce::Colour (0xFFFFFFFF));
    repaint();
}

void TextToggle::mouseDown (const juce::MouseEvent&)
{
    if (!isEnabled())
        return;
    on.set (!on.get());
}

void TextToggle::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

juce::Rectangle<int> TextToggle::headerTextArea (int width, int height, int indent)
{
    // Leaves 11 pixels free on both sides. Width 200 with indent 10 gives x 21 and width 168; an
    // indent wider than the row leaves width 0.
    const auto w = juce::jmax (0, width - 22);
    const auto i = juce::jmin (w, indent);
    return {11 + i, 0, w - i, juce::jmax (0, height)};
}

juce::Rectangle<float> TextToggle::headerArrowArea (juce::Rectangle<int> textArea, bool open)
{
    // The arrow is centred in the last 10 pixels of the text area. An area from 11 to 189 gives
    // the strip 179 to 189, so an open arrow fills its width and a closed one spans 180 to 188.
    const auto strip = textArea.withLeft (textArea.getRight() - juce::jmin (10, textArea.getWidth())).toFloat();
    const auto size = open ? juce::Point<float> (10.0f, 8.0f) : juce::Point<float> (8.0f, 10.0f);
    return juce::Rectangle<float> (size.x, size.y).withCentre (strip.getCentre());
}

juce::Rectangle<int> TextToggle::switchTrack (int width, int height)
{
    // Right-aligned while it fits. A row narrower than the track centres it, overhanging both
    // sides: width 27 gives x -5.
    const auto x = width < 37 ? (width - 37) / 2 : width - 37;
    return {x, (height - 18) / 2, 37, 18};
}

juce::Rectangle<int> TextToggle::switchKnob (juce::Rectangle<int> track, bool isOn)
{
    // The knob keeps 1 pixel free all round: switched on it spans 20 to 36 of the track's 37,
    // hence the shift of 19.
    return {track.getX() + 1 + (isOn ? 19 : 0), track.getY() + 1, 16, 16};
}

void TextToggle::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto textColour = findColour (juce::Label::textColourId);

    if (style == header)
    {
        g.setColour (barColour.get());
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);

        const auto area = headerTextArea (w, h, textIndent.get());
        g.setFont (getZantorFontWithPointHeight (16.0f));
        g.setColour (textColour);
        g.drawText (text.get(), area, justification.get(), true);

        if (arrow != nullptr)
            arrow->drawWithin (g, headerArrowArea (area, on.get()), juce::RectanglePlacement::centred, 1.0f);
    }
    else if (style == switchRow)
    {
        g.setFont (getZantorFontWithPointHeight (16.0f));
        g.setColour (textColour);
        g.drawText (text.get(), 0, 0, w, h, juce::Justification::centredLeft, true);

        const auto track = switchTrack (w, h);
        g.setColour (juce::Colour (on.get() ? 0xFF1FEF81 : 0xFF6C6C6C));
        g.fillRoundedRectangle (track.toFloat(), 2.0f);
        g.setColour (juce::Colour (0xFFFFFFFF));
        g.fillRoundedRectangle (switchKnob (track, on.get()).toFloat(), 2.0f);
    }
}
