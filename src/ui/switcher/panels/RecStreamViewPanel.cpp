/*
 * Shows the record and live state of one switcher as two toggle buttons with a time box beside
 * each, and passes clicks back to it. State runs in a loop: a click writes only to the switcher's
 * property, and the callbacks connected in deviceChanged bring the new value back to the button
 * and repaint the panel. A change of device swaps those connections and reloads the current
 * values. The time boxes are painted from two strings held here and from the buttons' toggle
 * states, so both are updated before each repaint.
 */
#include "ui/switcher/panels/RecStreamViewPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorTitleBarIcons.h"

#include <algorithm>

namespace
{
// The word "REC" in bold capitals, and a dot between two pairs of waves.
constexpr const char* recordIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="17" viewBox="0 0 40 17">
<path d="M1 1H8.5C11.6 1 13.5 2.8 13.5 5.5C13.5 7.5 12.4 8.9 10.7 9.5L14 16H10.2L7.3 10H4.5V16H1ZM4.5 4V7.2H8.2C9.3 7.2 10 6.5 10 5.6C10 4.7 9.3 4 8.2 4Z" fill="#000000"/>
<path d="M15.5 1H26V4H19V7H25V10H19V13H26V16H15.5Z" fill="#000000"/>
<path d="M35 5.8C34.5 4.6 33.4 3.9 32.1 3.9C30.1 3.9 28.8 5.6 28.8 8.5C28.8 11.4 30.1 13.1 32.1 13.1C33.4 13.1 34.5 12.4 35 11.2L38.2 12.4C37.2 14.8 35 16.2 32.1 16.2C28 16.2 25.3 13.1 25.3 8.5C25.3 3.9 28 0.8 32.1 0.8C35 0.8 37.2 2.2 38.2 4.6Z" fill="#000000"/>
</svg>)";
constexpr const char* streamIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="21" viewBox="0 0 31 21">
<circle cx="15.5" cy="10.5" r="3" fill="#000000"/>
<path d="M9.5 4.5A8.5 8.5 0 0 0 9.5 16.5" fill="none" stroke="#000000" stroke-width="2" stroke-linecap="round"/>
<path d="M21.5 4.5A8.5 8.5 0 0 1 21.5 16.5" fill="none" stroke="#000000" stroke-width="2" stroke-linecap="round"/>
<path d="M5 1A13.5 13.5 0 0 0 5 20" fill="none" stroke="#000000" stroke-width="2" stroke-linecap="round"/>
<path d="M26 1A13.5 13.5 0 0 1 26 20" fill="none" stroke="#000000" stroke-width="2" stroke-linecap="round"/>
</svg>)";

// Used for either time when the switcher reports it as an empty string.
const juce::String noTime{"00:00:00"};
} // namespace

RecStreamViewPanel::RecStreamButton::RecStreamButton (const juce::String& name, const char* svg)
    : juce::DrawableButton (name, juce::DrawableButton::ImageFitted)
    , icon (ZantorTitleBarIcons::fromSvgText (svg))
{
    setEdgeIndent (3);
    if (icon != nullptr)
    {
        // The icons are written in black and shown in white. DrawableButton keeps its own copies
        // of the images it is given, so the recolouring has to come before setImages. Without an
        // icon the button still works but shows no image.
        icon->replaceColour (juce::Colours::black, juce::Colours::white);
        setImages (icon.get());
    }
}

void RecStreamViewPanel::RecStreamButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xFF686868));
    g.fillRoundedRectangle (area, 3.8f);
    // Drawn over the grey fill and one pixel smaller on each side, so that the grey remains as a
    // one-pixel frame.
    g.setColour (getToggleState() ? juce::Colour (0xFFFF0055) : juce::Colour (0xFF575757));
    g.fillRoundedRectangle (area.reduced (1.0f), 3.8f);
    juce::DrawableButton::paintButton (g, isHighlighted, isDown);
}

RecStreamViewPanel::RecStreamViewPanel (Session& s, Property_Base<BaseSessionInfo::UID>& uid)
    : session (s)
    , deviceUID (uid)
    , recButton ("REC", recordIconSvg)
    , streamButton ("STREAM", streamIconSvg)
{
    // These replace the indent of 3 set by the button's constructor, so that each icon gets its
    // own margin in buttons of equal size.
    recButton.setEdgeIndent (9);
    streamButton.setEdgeIndent (7);
    recButton.addListener (this);
    streamButton.addListener (this);
    addAndMakeVisible (recButton);
    addAndMakeVisible (streamButton);
    setSize (232, 66);
    // Following starts last, so that deviceChanged finds both buttons set up whenever it is
    // called.
    deviceBinding.followKeyChanges (deviceUID, [this] (BaseSessionInfo::UID key)
                                    { deviceChanged (key); });
}

RecStreamViewPanel::~RecStreamViewPanel()
{
    // The callbacks capture this panel, so they are cut off before the buttons they change go
    // away.
    deviceBinding.stopFollowing();
    recButton.removeListener (this);
    streamButton.removeListener (this);
}

// Two equal rows share the height with a gap of 2: a height of 66 gives 32 + 2 + 32, and 67 gives
// the same with one pixel left over at the bottom. At a height of 0 the result is -1, which is why
// callers clamp it to 0 before using it as a size.
int RecStreamViewPanel::firstRowHeight() const
{
    return std::min (getHeight(), (getHeight() - 2) / 2);
}

int RecStreamViewPanel::gap() const
{
    return std::min (2, getHeight() - firstRowHeight());
}

int RecStreamViewPanel::secondRowHeight() const
{
    return std::min (getHeight() - firstRowHeight() - gap(), (getHeight() - 2) / 2);
}

void RecStreamViewPanel::resized()
{
    const int w = std::min (getWidth(), 84);
    recButton.setBounds (0, 0, w, std::max (0, firstRowHeight()));
    streamButton.setBounds (0, firstRowHeight() + gap(), w, std::max (0, secondRowHeight()));
}

juce::Rectangle<int> RecStreamViewPanel::getRecordTimeBox() const
{
    // The buttons are at most 84 wide, so starting at 87 leaves 3 pixels between button and box.
    // At the default width of 232 the box is 145 wide; in a panel narrower than 87 its width is 0,
    // never negative.
    const int x0 = std::min (getWidth(), 87);
    return {x0, 0, getWidth() - x0, std::max (0, firstRowHeight())};
}

juce::Rectangle<int> RecStreamViewPanel::getLiveTimeBox() const
{
    const int x0 = std::min (getWidth(), 87);
    return {x0, firstRowHeight() + gap(), getWidth() - x0, std::max (0, secondRowHeight())};
}

void RecStreamViewPanel::paint (juce::Graphics& g)
{
    g.setFont (getZantorFontWithPointHeight (22.33f));
    const auto drawTime = [&g] (juce::Rectangle<int> box, const juce::String& time, bool on)
    {
        g.setColour (juce::Colour (0xFF131313));
        g.fillRoundedRectangle (box.toFloat(), 4.0f);
        g.setColour (on ? juce::Colour (0xFFFF0055) : juce::Colour (0xFF6C6C6C));
        g.drawFittedText (time, box, juce::Justification::centred, 1, 1.0f);
    };
    drawTime (getRecordTimeBox(), recordTime, recButton.getToggleState());
    drawTime (getLiveTimeBox(), liveTime, streamButton.getToggleState());
}

void RecStreamViewPanel::buttonClicked (juce::Button* button)
{
    const auto key = deviceUID.get();
    if (key == emptySessionKey)
        return;
    // The button's own toggle state is left alone here. With live off, a click sets live to true,
    // and followLive then turns the button red, so the display shows what the property holds and
    // not what was clicked.
    auto& info = session.getZantorInfo (key);
    if (button == &recButton)
        info.record.set (!info.record.get());
    else if (button == &streamButton)
        info.live.set (!info.live.get());
}

void RecStreamViewPanel::deviceChanged (BaseSessionInfo::UID key)
{
    // The previous switcher's connections go first, even when there is no new switcher, or its
    // changes would still reach these buttons.
    deviceBinding.clear();
    if (key == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (key);
    const auto followRecord = [this] (bool on)
    {
        // A notification would count as a click, call buttonClicked and flip the property straight
        // back. The repaint is for the time text, which the panel draws in the button's on or off
        // colour.
        recButton.setToggleState (on, juce::dontSendNotification);
        repaint();
    };
    const auto followLive = [this] (bool on)
    {
        streamButton.setToggleState (on, juce::dontSendNotification);
        repaint();
    };
    deviceBinding.connect (info.activeTimes.changed, [this] (const std::pair<juce::String, juce::String>& times)
                           { updateTimes (times); });
    deviceBinding.connect (info.record.changed, followRecord);
    deviceBinding.connect (info.recordEnabled.changed, [this] (bool on)
                           { recButton.setEnabled (on); });
    deviceBinding.connect (info.live.changed, followLive);
    deviceBinding.connect (info.liveEnabled.changed, [this] (bool on)
                           { streamButton.setEnabled (on); });

    // The connections report later changes only, so the present values are taken over by hand.
    updateTimes (info.activeTimes.get());
    followRecord (info.record.get());
    recButton.setEnabled (info.recordEnabled.get());
    followLive (info.live.get());
    streamButton.setEnabled (info.liveEnabled.get());
}

void RecStreamViewPanel::updateTimes (const std::pair<juce::String, juce::String>& times)
{
    // Each time falls back by itself: the pair "00:01:05" and an empty string shows 00:01:05 for
    // the recording and 00:00:00 for the stream.
    recordTime = times.first.isNotEmpty() ? times.first : noTime;
    liveTime = times.second.isNotEmpty() ? times.second : noTime;
    repaint();
}
