/*
 * Builds switch rows in which a click inverts `state` and a colour signal recolours the switch.
 * The base class places the switch and leaves the remaining space in captionArea, which the
 * subclasses fill with a text label or a jack icon. The instrument toggle also recolours its
 * switch when the selected channel or the microphone type changes. Both routes end in
 * setSwitchColour, so the latest call decides the colour.
 */
#include "ui/console/source/ConfigToggles.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
// The instrument jack, 15 by 36 units, in white.
constexpr const char* instrumentJackSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 15 36" width="15" height="36">)"
    R"(<rect x="5.5" y="0" width="4" height="14" rx="2" fill="#FFFFFF"/>)"
    R"(<rect x="3" y="13" width="9" height="3" fill="#FFFFFF"/>)"
    R"(<rect x="1" y="17" width="13" height="19" rx="2" fill="#FFFFFF"/>)"
    R"(</svg>)";

// Returns null when the XML does not parse; paint then draws no caption.
std::unique_ptr<juce::Drawable> makeInstrumentJack()
{
    if (auto xml = juce::parseXML (instrumentJackSvg))
        return juce::Drawable::createFromSVG (*xml);

    return {};
}
} // namespace

ConfigToggleBase::ConfigToggleBase (ChannelColourSignal& colourSignal)
{
    setOpaque (false);
    toggleSwitch.fontSize = 16.0f;
    toggleSwitch.label.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    toggleSwitch.onClick = [this]
    { state.set (!state.get()); };
    addAndMakeVisible (toggleSwitch);
    // Only emissions after this point arrive, so the remembered colour stays transparent until the
    // first one or a direct setSwitchColour call.
    colourConnection = colourSignal.connect ([this] (juce::Colour colour)
                                             { setSwitchColour (colour); });
}

ConfigToggleBase::~ConfigToggleBase() = default;

void ConfigToggleBase::setDescription (const juce::String& text)
{
    toggleSwitch.setDescription (text);
}

void ConfigToggleBase::resized()
{
    // In a row 200 wide the switch starts at 122 and the caption area is 122 wide. At 78 or less
    // the switch takes the whole width and the caption area is empty.
    const auto width = juce::jmin (getWidth(), switchWidth);
    toggleSwitch.setBounds (getWidth() - width, 0, width, getHeight());
    captionArea = {0, 0, getWidth() - width, getHeight()};
}

void ConfigToggleBase::setSwitchColour (juce::Colour colour)
{
    switchColour = colour;
    toggleSwitch.setColour (colour);
}

MicConfigToggle::MicConfigToggle (ChannelColourSignal& colourSignal, const juce::String& captionText)
    : ConfigToggleBase (colourSignal)
{
    caption.setText (captionText, juce::dontSendNotification);
    caption.setFont (AppFonts::getFontWithPointHeight (18.5f, 0));
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, AppColours::get (1));
    caption.setOpaque (false);
    addAndMakeVisible (caption);
}

void MicConfigToggle::resized()
{
    // The base must run first, because it computes the captionArea used on the next line.
    ConfigToggleBase::resized();
    caption.setBounds (captionArea);
}

std::unique_ptr<MicConfigToggle> MicConfigToggle::create (ChannelColourSignal& colourSignal, const juce::String& captionText)
{
    // The phase sign is a symbol, not a word.
    const auto text = captionText == juce::String (juce::CharPointer_UTF8 ("\xc3\x98")) ? captionText : juce::translate (captionText);
    // The constructor shows its text unchanged, so any translation has to be done before this
    // call.
    return std::make_unique<MicConfigToggle> (colourSignal, text);
}

InstToggle::InstToggle (ChannelColourSignal& colourSignal, Property_Base<int>& selectedChannelToFollow,
                        Property_Base<int>& microphoneTypeToFollow, Property_Base<juce::Colour>& inputColourToUse)
    : ConfigToggleBase (colourSignal)
    , icon (makeInstrumentJack())
    , selectedChannel (selectedChannelToFollow)
    , microphoneType (microphoneTypeToFollow)
    , inputColour (inputColourToUse)
{
    // Both connections call a method on this object; as scoped members they disconnect when the
    // toggle is destroyed, while the followed properties live on.
    channelConnection = selectedChannel.changed.connect ([this] (const int&)
                                                         { applyModeColour(); });
    typeConnection = microphoneType.changed.connect ([this] (const int&)
                                                     { applyModeColour(); });
    // The stored type shows from the start.
    applyModeColour();
}

InstToggle::~InstToggle() = default;

void InstToggle::applyModeColour()
{
    // On any other channel the switch keeps the colour it has, which the page's colour signal may
    // have set.
    if (selectedChannel.get() != 0)
        return;

    // The input colour is read at this moment; a change to it alone does not trigger a recolour
    // here.
    setSwitchColour (microphoneType.get() == 1 ? instrumentColour : inputColour.get());
}

void InstToggle::paint (juce::Graphics& g)
{
    // The icon is scaled to fit the caption area with its proportions kept, and is skipped when
    // the switch has taken the full width.
    if (icon != nullptr && !captionArea.isEmpty())
        icon->drawWithin (g, captionArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
