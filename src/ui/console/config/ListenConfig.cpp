#include "ui/console/config/ListenConfig.h"

#include "devices/console/TdSyncOutput.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"
#include "ui/console/config/RoutingIcons.h"

namespace
{
// The signal path: input, then (after-fader only) the fader, then the headphones.
std::unique_ptr<juce::Drawable> makeListenIllustration (bool preFader)
{
    juce::String body = R"(<circle cx="133" cy="30" r="18" fill="none" stroke="#FFFFFF" stroke-width="3"/>)"
                        R"(<rect x="126" y="70" width="14" height="110" rx="6" fill="#000000" stroke="#5F5F5F" stroke-width="2"/>)"
                        R"(<path d="M103 236 V220 A30 30 0 0 1 163 220 V236" fill="none" stroke="#FFFFFF" stroke-width="5"/>)";

    if (preFader)
        body << R"(<path d="M151 30 H220 V236 H168" fill="none" stroke="#00ED6D" stroke-width="4"/>)"
             << R"(<rect x="119" y="150" width="28" height="7" rx="3" fill="#FFFFFF"/>)";
    else
        body << R"(<path d="M133 48 V196" fill="none" stroke="#00ED6D" stroke-width="4"/>)"
             << R"(<rect x="119" y="110" width="28" height="7" rx="3" fill="#FFFFFF"/>)";

    return makeSvgDrawable (267, 255, body);
}

std::unique_ptr<juce::Drawable> makeListenEmblem()
{
    return makeSvgDrawable (27, 28, R"(<path d="M4 22 V16 A9.5 9.5 0 0 1 23 16 V22" fill="none" stroke="#FFFFFF" stroke-width="3"/>)"
                                    R"(<rect x="2" y="18" width="6" height="9" rx="2" fill="#FFFFFF"/><rect x="19" y="18" width="6" height="9" rx="2" fill="#FFFFFF"/>)");
}
} // namespace

//==============================================================================
ListenConfig::PrePostButton::PrePostButton (int cardType)
    : juce::Button ({})
    , type (cardType)
{
    const bool pre = type == 1;
    title.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    title.setJustificationType (juce::Justification::centred);
    title.setEditable (false);
    title.setInterceptsMouseClicks (false, false);
    title.setAccessible (false);
    title.setText (juce::translate (pre ? "Pre-fader Listen" : "After-fader Listen"), juce::dontSendNotification);
    addAndMakeVisible (title);

    explanation = juce::translate (pre ? "When solo is engaged, the host\nwill hear the channel at unity\nregardless of the fader level."
                                       : "When solo is engaged, the host\n will hear the channel at the\nfader level.");
    setDescription (title.getText() + ". " + explanation);
    setSelected (false);
}

void ListenConfig::PrePostButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    explanationColour = shouldBeSelected ? AppColours::get (64) : AppColours::get (64).withAlpha ((juce::uint8)0x80);
    title.setColour (juce::Label::textColourId, explanationColour);
    repaint();

    if (shouldBeSelected && isShowing())
        AccessibilityAnnouncer::announce (type == 1 ? "pre fader selected" : "post fader selected");
}

void ListenConfig::PrePostButton::resized()
{
    const int w = getWidth(), h = getHeight();
    title.setBounds (0, juce::jmin (h, 16), w, juce::jmin (h - 16, 38));
    const int g = juce::jmin (h - 54, 15);
    explanationArea = {0, 16 + 38 + g, w, juce::jmin (h - 54 - g, 100)};
}

void ListenConfig::PrePostButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (AppColours::get (120));
    g.fillRoundedRectangle (bounds, 8.0f);

    const auto face = AppColours::get (111);
    g.setGradientFill (juce::ColourGradient (face, 0.0f, 2.0f, ColourShading::scaled (face, ColourShading::pressed), 0.0f, bounds.getHeight() - 2.0f, false));
    g.fillRoundedRectangle (bounds.reduced (2.0f), 8.0f);

    g.setColour (explanationColour);
    g.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    g.drawFittedText (explanation, explanationArea, juce::Justification::centred, 3);
}

//==============================================================================
ListenConfig::ListenConfig (TdSyncTypes::Output& record)
    : output (record)
{
    emblem = makeListenEmblem();
    preCard = std::make_unique<PrePostButton> (1);
    postCard = std::make_unique<PrePostButton> (2);
    setOpaque (false);
    listener.listen (output.outputPrefader, *this);

    preCard->onClick = [this]
    { output.outputPrefader.setAsync (true); };
    postCard->onClick = [this]
    { output.outputPrefader.setAsync (false); };

    addAndMakeVisible (*preCard);
    addAndMakeVisible (*postCard);
    prefaderChanged();
}

ListenConfig::~ListenConfig()
{
    listener.clear();
}

void ListenConfig::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    prefaderChanged();
}

void ListenConfig::prefaderChanged()
{
    const bool pre = output.outputPrefader.get();
    preCard->setSelected (pre);
    postCard->setSelected (!pre);
    illustration = makeListenIllustration (pre);
    illustrationIsPreFader = pre;
    repaint();
}

void ListenConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    illustrationArea = {(w - 267) / 2, juce::jmin (h, 39), 267, juce::jmax (0, juce::jmin (h - 39, 255))};

    const int cardsTop = illustrationArea.getBottom();
    const int rest = h - cardsTop;
    const int cardHeight = juce::jmax (0, juce::jmin (rest, 206));
    const int inner = juce::jmax (w - 52, 0);
    const int preWidth = juce::jmin (inner, 252);
    const int postWidth = juce::jmin (inner - preWidth, 252);
    preCard->setBounds (26, cardsTop, preWidth, cardHeight);
    postCard->setBounds (26 + inner - postWidth, cardsTop, postWidth, cardHeight);

    const int gapMiddle = (preCard->getRight() + postCard->getX()) / 2;
    const int emblemTop = cardsTop + juce::jmax (0, juce::jmin (rest, 27));
    emblemArea = {gapMiddle - 22, emblemTop, 44, juce::jmax (0, juce::jmin (rest - 27, 44))};
}

void ListenConfig::paint (juce::Graphics& g)
{
    const auto s = emblemArea.toFloat();
    g.setColour (juce::Colour (0xff00ed6d));
    g.fillRoundedRectangle (s, 8.0f);

    const auto centre = s.getCentre();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x30ffffff), centre.x, centre.y, juce::Colour (0x00ffffff), centre.x, s.getBottom(), true));
    g.fillRoundedRectangle (s, 8.0f);

    juce::ColourGradient sheen (juce::Colour (0x03f0f0f0), 0.0f, s.getY(), juce::Colour (0x04d3d3d3), 0.0f, s.getBottom(), false);
    sheen.addColour (0.33, juce::Colour (0x0fffffff));
    sheen.addColour (0.66, juce::Colour (0x0fffffff));
    g.setGradientFill (sheen);
    g.fillRoundedRectangle (s, 8.0f);

    g.setColour (juce::Colour (0x0d000000));
    g.drawRoundedRectangle (s, 8.0f, 1.0f);

    if (emblem != nullptr)
        emblem->drawWithin (g, s.reduced (9.0f), juce::RectanglePlacement::centred, 1.0f);

    if (illustration != nullptr)
        illustration->drawWithin (g, illustrationArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
