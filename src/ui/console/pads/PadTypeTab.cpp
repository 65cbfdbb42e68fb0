/*
 * Draws the pad type tabs and the overlay that asks for transfer mode. A tab follows the selected
 * index through a signal, holds the pad found there and listens to its type; both routes set the
 * active flag that painting reads. The overlay is shown and hidden through its own public signal,
 * while its message comes from outside. Its button writes the mode to the console's state and
 * leaves the overlay's visibility to that signal.
 */
#include "ui/console/pads/PadTypeTab.h"

#include "core/Session.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/pads/PadArtwork.h"

namespace
{
// The caption is the untranslated text, which the constructor passes through translate; the icon
// size is the box the drawable is fitted into.
struct TabLook
{
    const char* caption;
    int iconW, iconH;
};

TabLook lookOf (int type)
{
    switch (type)
    {
    case 1:
        return {"Sound", 33, 31};
    case 2:
        return {"Effects", 31, 31};
    case 3:
        return {"Mixer", 25, 27};
    case 4:
        return {"Midi", 44, 17};
    // An unknown type yields an empty caption and a zero-sized icon instead of failing.
    default:
        return {"", 0, 0};
    }
}
} // namespace

PadTypeTab::PadTypeTab (int t, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& p)
    : juce::Button (juce::String())
    , type (t)
    , pads (p)
{
    const auto look = lookOf (type);
    caption.setText (juce::translate (look.caption), juce::dontSendNotification);
    caption.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
    caption.setJustificationType (juce::Justification::centred);
    // The label lies over the button, so without this a click on the caption would stop at the
    // label and never press the tab.
    caption.setInterceptsMouseClicks (false, false);
    // The tab carries the same text as its own description, so a screen reader need not meet it
    // twice.
    caption.setAccessible (false);
    icon = PadArtwork::makeRecoloured (PadArtwork::forPadType (type), AppColours::get (0), AppColours::get (1));
    iconSize = {look.iconW, look.iconH};
    addAndMakeVisible (caption);
    setDescription (caption.getText());
    selection = selectedPad.changed.connect ([this] (int index)
                                             { setPad (index); });
    // The connection reports later changes, so the pad that is already selected has to be applied
    // by hand.
    setPad (selectedPad.get());
}

PadTypeTab::~PadTypeTab()
{
    // Both callbacks reach into this object, so they are cut while all its members still exist.
    selection.disconnect();
    typeListener.clear();
}

void PadTypeTab::setPad (int padIndex)
{
    // The listener is bound to a property inside the old pad, so it is released before the pointer
    // that keeps that pad alive.
    typeListener.clear();
    pad.reset();
    if (padIndex == -1)
    {
        active = false;
    }
    else
    {
        pad = pads.get (padIndex);
        if (pad != nullptr)
        {
            typeListener.listen (pad->padType, *this);
            active = (int)pad->padType.get() == type;
        }
    }
    caption.setColour (juce::Label::textColourId, AppColours::get (active ? 64 : 70));
    repaint();
}

void PadTypeTab::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::PadTypeIds>&)
{
    if (pad == nullptr || (int)pad->padType.get() == 0)
        return;
    active = (int)pad->padType.get() == type;
    repaint();
}

void PadTypeTab::resized()
{
    const int w = getWidth(), h = getHeight();
    // The caption sits 28 above the bottom edge and the icon is centred in the band between 14 and
    // the caption. A height of 100 gives a caption from 72 to 86 and a band from 14 to 72. The
    // jmax calls stop a short tab from producing negative heights.
    const int captionTop = juce::jmax (0, h - 28);
    caption.setBounds (0, captionTop, w, juce::jmax (0, juce::jmin (14, h - 14 - captionTop)));
    const juce::Rectangle<int> band (0, 14, w, juce::jmax (0, captionTop - 14));
    iconPos = juce::Rectangle<int> (iconSize.x, iconSize.y).withCentre (band.getCentre()).getPosition();
}

void PadTypeTab::paintButton (juce::Graphics& g, bool, bool)
{
    const auto top = juce::Colour (active ? 0xff484848u : 0xff101010u);
    const auto bottom = juce::Colour (active ? 0xff656565u : 0xff171717u);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float)getHeight(), false));
    g.fillRect (getLocalBounds());
    // An inactive tab shows its icon at 40 percent opacity. Hover and press are ignored, so the
    // active flag alone decides the look.
    if (icon != nullptr)
        icon->drawWithin (g, getIconBounds().toFloat(), juce::RectanglePlacement::centred, active ? 1.0f : 0.4f);
}

//==============================================================================
PadsModeOverlay::PadsModeOverlay (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : deviceSession (s)
    , deviceKey (key)
    , continueButton (juce::translate ("Continue"))
{
    shownConnection = shownSignal.connect ([this] (bool shown)
                                           { setVisible (shown); });
    icon = PadArtwork::make (PadArtwork::Icon::transfer);
    continueButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd6d6d6u));
    continueButton.setColour (juce::TextButton::textColourOffId, AppColours::get (0));
    continueButton.setColour (juce::TextButton::textColourOnId, AppColours::get (0));
    continueButton.onClick = [this]
    { enterTransferMode(); };
    addAndMakeVisible (continueButton);
}

PadsModeOverlay::~PadsModeOverlay()
{
    shownConnection.disconnect();
}

void PadsModeOverlay::setMessage (const juce::String& text)
{
    message = text;
    repaint();
}

void PadsModeOverlay::setButtonDescription (const juce::String& text)
{
    continueButton.setDescription (text);
}

void PadsModeOverlay::enterTransferMode()
{
    // The console is looked up by key at the moment of the click, so a key that has changed since
    // construction leads to the console it names now.
    auto& state = deviceSession.getConsoleState (deviceKey.get());
    if ((int)state.transferMode.get() != 2)
        state.transferMode.set (TransferModeType (2));
}

void PadsModeOverlay::resized()
{
    // x0 and y0 are the corner of the centred 336 by 236 card, and paint works them out the same
    // way; change both together or the button leaves its card. In an 800 by 600 overlay the card
    // starts at 232, 182 and the button at 261, 368.
    const int x0 = (getWidth() - 336) / 2, y0 = (getHeight() - 236) / 2;
    continueButton.setBounds (x0 + 29, y0 + 186, 278, 34);
}

void PadsModeOverlay::paint (juce::Graphics& g)
{
    const int x0 = (getWidth() - 336) / 2, y0 = (getHeight() - 236) / 2;
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)128));
    g.setColour (AppColours::get (130));
    g.fillRoundedRectangle (juce::Rectangle<int> (x0, y0, 336, 236).toFloat(), 12.0f);
    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<int> (x0 + 145, y0 + 16, 46, 39).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colour (0xff2b2b2bu));
    g.fillRect (x0, y0 + 71, 336, 1);
    g.setColour (juce::Colour (0xff505050u));
    g.fillRect (x0, y0 + 72, 336, 1);

    juce::AttributedString text;
    text.append (message, AppFonts::getFontWithPointHeight (18.0f, 0), AppColours::get (64));
    text.setJustification (juce::Justification::horizontallyCentred);
    text.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (text, 310.0f);
    // A text layout is drawn down from the top of its area, so lifting the area by the ascent puts
    // the first baseline at about y0 + 110 whatever the font's height. The width of 310 leaves a
    // margin of 13 on both sides of the card.
    const float ascent = AppFonts::getFontWithPointHeight (18.0f, 0).getAscent();
    layout.draw (g, juce::Rectangle<float> ((float)(x0 + 13), (float)(y0 + 110) - ascent, 310.0f, layout.getHeight()));
}
