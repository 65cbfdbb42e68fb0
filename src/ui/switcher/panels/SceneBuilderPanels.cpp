/*
 * Draws the scene builder's pads and reports clicks on them, with a plain button class for the
 * actions beside them. Painting, hovering and clicking share one geometry function, padArea, so
 * what is drawn is also what reacts. Pads count from 1, while the signals sent on a click count
 * from 0.
 */
#include "ui/switcher/panels/SceneBuilderPanels.h"

#include "ui/switcher/ZantorLookAndFeel.h"

PadsPanel::PadsPanel (Session&, Property_Base<BaseSessionInfo::UID>&)
{
    // Transparent until a colour is set, so that the grey base drawn in paint shows through.
    for (auto& colour : padColours)
        colour.set (juce::Colour (0x00000000));
    for (auto& colour : padColours)
        repaints.emplace_back (colour.changed.connect ([this] (juce::Colour)
                                                       { repaint(); }));
    repaints.emplace_back (panelColour.changed.connect ([this] (juce::Colour)
                                                        { repaint(); }));
    repaints.emplace_back (selectedPad.changed.connect ([this] (int)
                                                        { repaint(); }));
    setSize (636, 143);
}

juce::Rectangle<int> PadsPanel::padArea (int pad)
{
    // Pads 1 to 7 on the top row, 74 apart with a 5-pixel gap after the first; the inputs
    // (8 to 13) below them; fade to black at the right of the lower row.
    if (pad >= 1 && pad <= numPads)
        return {(pad - 1) * 74 + std::max (pad - 2, 0) * 5, 0, 69, 69};
    // In the upper row pads 1, 2, 3 and 7 start at x = 0, 74, 153 and 469. Here the step is 79
    // throughout, so pad 13 starts at 395.
    if (pad >= 8 && pad <= 13)
        return {(pad - 8) * 79, 74, 69, 69};
    if (pad == fadeToBlackPad)
        return {543 - 34, 74, 69, 69};
    // An empty rectangle contains no point, so a number without a pad can never be hit.
    return {};
}

int PadsPanel::padAt (juce::Point<int> p) const
{
    for (int pad = 1; pad <= fadeToBlackPad; ++pad)
        if (padArea (pad).contains (p))
            return pad;
    return -1;
}

void PadsPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelColour.get());
    for (int pad = 1; pad <= fadeToBlackPad; ++pad)
    {
        const auto area = padArea (pad).toFloat();
        g.setColour (juce::Colour (0xFF2C2C2C));
        g.fillRoundedRectangle (area, 4.0f);
        if (pad <= numPads)
        {
            g.setColour (padColours[(size_t)pad - 1].get());
            g.fillRoundedRectangle (area, 4.0f);
        }
        if (pad == selectedPad.get())
        {
            g.setColour (juce::Colour (0xFFFFFFFF));
            g.drawRoundedRectangle (area.reduced (1.0f), 4.0f, 2.0f);
        }
    }
}

void PadsPanel::mouseMove (const juce::MouseEvent& e)
{
    hoveredPad.set (padAt (e.getPosition()));
}

void PadsPanel::mouseExit (const juce::MouseEvent&)
{
    hoveredPad.set (-1);
}

void PadsPanel::mouseUp (const juce::MouseEvent& e)
{
    // The pad under the pointer at release counts, not the one pressed. Pad 8 is sent as input 0
    // and pad 1 as pad 0; a release between pads gives -1, which neither branch accepts.
    const int pad = padAt (e.getPosition());
    if (pad >= 8 && pad <= 13)
        inputSelected ((uint64_t)(pad - 8));
    else if (pad >= 1)
        padClicked (pad - 1);
}

ZantorPadButton::ZantorPadButton (Session& s, Property_Base<BaseSessionInfo::UID>& uid, sigslot::signal<int>&, Property_Base<int>&, Property_Base<int>&, int k)
    : juce::Button (k == 105 ? "CUT" : k == 106 ? "AUTO"
                                                : "")
    , kind (k)
    , session (s)
    , deviceUID (uid)
{
    juce::ignoreUnused (session, deviceUID);
}

void ZantorPadButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (juce::Colour (0xFF2C2C2C));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (juce::Colours::white);
    if (kind == 108)
    {
        // A 21 x 13 box with 5 taken off at the top and bottom leaves a bar 21 x 3.
        g.fillRect (getLocalBounds().withSizeKeepingCentre (21, 13).toFloat().reduced (0.0f, 5.0f));
        return;
    }
    g.setFont (getZantorFontWithPointHeight (16.0f));
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, true);
}
