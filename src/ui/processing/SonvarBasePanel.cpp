/*
 * Shares activation, knob binding and layout among processor panels. Setting `active` runs
 * setActive, which follows the on/off flag and shows the panel. Links in rotaryLinks carry values
 * two ways: bindRotaries pushes record members into knobs, and pullLinkedRotaries writes knob
 * values back when called. resized() fixes the graph area that paint() fills.
 */
#include "ui/processing/SonvarBasePanel.h"

#include "ui/processing/ProcessingColours.h"

namespace
{
constexpr int basePanelCellWidth = 163;
constexpr int basePanelCellHeight = 45;
constexpr int basePanelColumnGap = 47;
constexpr int basePanelRowGap = 26;
} // namespace

SonvarBasePanel::SonvarBasePanel (const juce::Font& fontIn, Property_Base<bool>* flag)
    : font (fontIn)
    , enabledFlag (flag)
{
    setVisible (false);
    activeConnection = active.changed.connect ([this] (bool a)
                                               { setActive (a); });
}

SonvarBasePanel::~SonvarBasePanel() = default;

juce::String SonvarBasePanel::rotaryName (const char* name)
{
    // Translation comes first because the lookup uses the name as written.
    return juce::translate (name).toUpperCase();
}

void SonvarBasePanel::setActive (bool shouldBeActive)
{
    // Dropping the old connection first keeps repeated activation from reacting twice. This base
    // version follows only the flag and does not call bindRotaries.
    enabledConnection.disconnect();
    if (shouldBeActive && enabledFlag != nullptr)
    {
        enabledConnection = enabledFlag->changed.connect ([this] (bool on)
                                                          { enabledChanged (on); });
        // The signal reports later changes only, so the current state is applied once by hand.
        enabledChanged (enabledFlag->get());
    }
    setVisible (shouldBeActive);
}

void SonvarBasePanel::enabledChanged (bool)
{
    repaint();
}

void SonvarBasePanel::styleRotary (ParameterRotary& rotary)
{
    rotary.setKnobColour (ProcessingColours::knob());
    rotary.setArcColour (ProcessingColours::accent());
    rotary.setTrackColour (ProcessingColours::black());
    rotary.nameLabel.setFont (font.withPointHeight (16.0f).boldened());
    rotary.valueLabel.setFont (font.withPointHeight (16.0f));
    rotary.valueLabel.setColour (juce::Label::textColourId, ProcessingColours::valueText());
}

void SonvarBasePanel::bindRotaries()
{
    for (auto& link : rotaryLinks)
    {
        auto* rotary = link.rotary;
        const auto feeds = link.alsoFeeds;
        // Captures copies, not the link, so the setter does not depend on rotaryLinks staying in
        // place; the knob itself has to outlive the connection.
        auto setter = [rotary, feeds] (float v)
        {
            rotary->value.set (v);
            if (feeds)
                feeds (v);
        };
        bindings.connect (link.member->changed, setter);
    }
    for (auto& link : rotaryLinks)
    {
        link.rotary->value.set (link.member->get());
        if (link.alsoFeeds)
            link.alsoFeeds (link.member->get());
    }
}

void SonvarBasePanel::pullLinkedRotaries()
{
    // Reads `value`, not the slider position, so the knob's 1 % steps do not coarsen an untouched
    // member.
    for (auto& link : rotaryLinks)
        link.member->set (link.rotary->value.get());
}

void SonvarBasePanel::setRotariesEnabled (bool enabled)
{
    for (auto& link : rotaryLinks)
        link.rotary->setEnabled (enabled);
}

juce::Rectangle<int> SonvarBasePanel::gridCell (juce::Rectangle<int> area, int column, int row)
{
    // Column 1, row 1 starts 210 px right and 71 px down.
    const juce::Rectangle<int> cell (area.getX() + column * (basePanelCellWidth + basePanelColumnGap),
                                     area.getY() + row * (basePanelCellHeight + basePanelRowGap),
                                     basePanelCellWidth, basePanelCellHeight);
    return clipToArea (cell, area);
}

void SonvarBasePanel::layoutRotaryGrid (const std::vector<juce::Component*>& rotaries, juce::Rectangle<int> area)
{
    for (size_t i = 0; i < rotaries.size(); ++i)
        rotaries[i]->setBounds (gridCell (area, (int)(i % 2), (int)(i / 2)));
}

void SonvarBasePanel::resized()
{
    auto bounds = getLocalBounds();
    bounds.removeFromTop (13);
    bounds.removeFromTop (28);
    bounds.removeFromTop (29);

    // Stored before layoutGraph because paint() uses it too. The graph ends at x = 210, 26 px
    // before the controls.
    graphArea = clipToArea ({bounds.getX() + 14, bounds.getY(), 196, 205}, bounds);
    layoutGraph (graphArea);

    const auto controls = clipToArea ({bounds.getX() + 236, bounds.getY() + 5, bounds.getWidth() - 236, bounds.getHeight() - 5}, bounds);
    layoutControls (controls);
}

void SonvarBasePanel::paint (juce::Graphics& g)
{
    g.setColour (ProcessingColours::black());
    g.fillRoundedRectangle (graphArea.toFloat(), 3.0f);

    // A panel without a flag counts as off and shows the notice.
    if (!isProcessorOn())
    {
        g.setColour (ProcessingColours::deactivatedText());
        g.setFont (font.withPointHeight (28.0f));
        g.drawText (juce::translate ("DEACTIVATED"), graphArea, juce::Justification::centred, true);
    }
}
