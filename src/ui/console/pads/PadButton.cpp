/*
 * Keeps one pad tile in step with its shared record and draws it. Record changes arrive through
 * the typed listener callbacks, which either refresh the cached text and icon or just repaint.
 * Layout is computed in resized() and only read by paintButton(), so a change that moves something
 * must run resized() before the repaint. The hover flag switches both of them between the normal
 * tile and the file-name view. Name, colour and file requests leave through the signals in the
 * links.
 */
#include "ui/console/pads/PadButton.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadColours.h"
#include "ui/console/pads/PadFileDrops.h"

namespace
{
// Texts and icons are paired by position, so both arrays must keep the same order and length; the
// lookups wrap the pad index modulo 4.
const char* const presentationTexts[] = {"Start Presentation", "Blank Slide (White)", "Close Presentation", "Blank Slide (Black)"};
const PadArtwork::Icon presentationIcons[] = {PadArtwork::Icon::startPresentation, PadArtwork::Icon::whiteSlide,
                                              PadArtwork::Icon::closePresentation, PadArtwork::Icon::blackSlide};
} // namespace

// A null record leaves the five bindings unused, and the tile stays an empty place for its whole
// life. Building a tile already emits its name through padNameChanged, because updateText() runs
// here.
PadButton::PadButton (std::shared_ptr<TdSyncTypes::Pad> p, int index, const Links& l, bool presentation)
    : juce::Button (juce::String())
    , pad (std::move (p))
    , padIndex (index)
    , links (l)
    , presentationMode (presentation)
{
    setAlpha (pad != nullptr ? 1.0f : 0.5f);
    if (pad != nullptr)
    {
        nameListener.listen (pad->padName, *this);
        colourListener.listen (pad->padColourIndex, *this);
        typeListener.listen (pad->padType, *this);
        activeListener.listen (pad->padActive, *this);
        progressListener.listen (pad->padProgress, *this);
    }
    updateIcon();
    updateText();
    font = AppFonts::getFontWithPointHeight (12.0f, 0);
    // Hover text and icon use different rectangles, and resized() fills only the one for the
    // current state, so a change of the flag needs a new layout as well as a repaint.
    hoverConnection = fileHover.changed.connect ([this] (bool)
                                                 {
        resized();
        repaint(); });
    resized();
    repaint();
}

// The record is shared and may outlive the tile. Callbacks are therefore detached here, while the
// listener bases and members still exist.
PadButton::~PadButton()
{
    hoverConnection.disconnect();
    nameListener.clear();
    colourListener.clear();
    typeListener.clear();
    activeListener.clear();
    progressListener.clear();
}

// A missing record reads as type 0, so callers treat an empty place and an untyped pad alike.
int PadButton::padTypeValue() const
{
    return pad != nullptr ? (int)pad->padType.get() : 0;
}

bool PadButton::isActive() const
{
    return pad != nullptr && pad->padActive.get();
}

juce::Colour PadButton::getPadColour() const
{
    return PadColours::get (pad != nullptr ? pad->padColourIndex.get() : 0);
}

// Measures progress within the envelope, not from the start of the file. With start 2, stop 10 and
// progress 4 the result is 1 - 2/8 = 0.75. The value isn't clamped, so progress outside the
// envelope gives a result outside 0 to 1.
double PadButton::getRemaining() const
{
    if (pad == nullptr)
        return 0.0;
    const double start = pad->padEnvStart.get();
    const double span = pad->padEnvStop.get() - start;
    // An empty envelope would otherwise divide by zero.
    if (span == 0.0)
        return 0.0;
    return 1.0 - (pad->padProgress.get() - start) / span;
}

// The order of the tests matters: presentation mode wins over a missing or active record. Only an
// active pad is drawn on its own colour, so only then does the text colour depend on it.
juce::Colour PadButton::getTextColour() const
{
    if (presentationMode)
        return AppColours::get (64);
    if (pad == nullptr)
        return AppColours::get (70);
    if (isActive())
        return AppColours::get (PadColours::nameColourIdOn (getPadColour()));
    return AppColours::get (64);
}

void PadButton::syncPropertyChanged (SyncPropertyBase<juce::String>&)
{
    updateText();
}

void PadButton::syncPropertyChanged (SyncPropertyBase<int>&)
{
    // Of the record's int properties only the colour index is bound here. The icon is recoloured
    // on every tile, but the signal is emitted only by the tile whose record index is the selected
    // one.
    updateIcon();
    if (pad != nullptr && pad->padIdx.get() == links.selectedPad.get())
        links.padColourChanged (pad->padColourIndex.get());
}

void PadButton::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::PadTypeIds>&)
{
    // The default colour and an effect pad's switch are the editor's to write, once, when
    // the user sets the type: a type arriving in a full state must not rewrite them.
    updateIcon();
    if (pad != nullptr)
        links.padColourChanged (pad->padColourIndex.get());
    resized();
    repaint();
}

void PadButton::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    repaint();
}

void PadButton::syncPropertyChanged (SyncPropertyBase<double>&)
{
    repaint();
}

void PadButton::updateText()
{
    if (presentationMode)
    {
        // Adding 4 before the second modulo keeps the position in 0 to 3 even for a negative
        // index: 6 gives 2, and -1 gives -1 + 4 = 3.
        text = presentationTexts[((padIndex % 4) + 4) % 4];
        setDescription (text);
    }
    else
    {
        // Underscores become spaces in the shown text only; the record's name is not changed.
        text = pad != nullptr ? pad->padName.get().replace ("_", " ") : juce::String();
        links.padNameChanged (text);
        setDescription ("Sound Pad " + text);
    }
    repaint();
}

void PadButton::updateIcon()
{
    if (presentationMode)
        icon = PadArtwork::make (presentationIcons[((padIndex % 4) + 4) % 4]);
    else if (padTypeValue() == 0)
        icon = PadArtwork::makeRecoloured (PadArtwork::Icon::emptyPad, AppColours::get (1), AppColours::get (70));
    else
        icon = PadArtwork::makeRecoloured (PadArtwork::forPadType (padTypeValue()), AppColours::get (0), getPadColour());
    resized();
    repaint();
}

// Refusing here keeps JUCE from sending the enter and drop calls, so those handlers don't test the
// presentation mode themselves.
bool PadButton::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (presentationMode)
        return false;
    return PadFileDrops::accepts (files, links.dropsEnabled.get(), links.deviceSession.getConsoleState (links.deviceKey.get()), links.formats);
}

void PadButton::fileDragEnter (const juce::StringArray& files, int, int)
{
    // The text is stored before the flag is set, since the flag's change triggers the layout and
    // repaint that show it.
    hoverText = files.isEmpty() ? juce::String() : PadFileDrops::baseName (files[0]);
    fileHover.set (true);
}

void PadButton::fileDragExit (const juce::StringArray&)
{
    hoverText = {};
    fileHover.set (false);
}

void PadButton::filesDropped (const juce::StringArray& files, int, int)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    fileHover.set (false);
    // The target is set before the request is emitted, so a handler of the signal can already read
    // it.
    links.assignTargetPad.set (padIndex);
    if (files.isEmpty())
        return;
    if (pad != nullptr && pad->padActive.get())
        pad->padActive.setNow (false);
    // Only the first file of a multiple drop is requested.
    links.padFileRequest (std::make_pair (padIndex, files[0]));
}

void PadButton::resized()
{
    const int w = getWidth(), h = getHeight();
    if (fileHover.get())
    {
        const int fh = juce::roundToInt (font.getHeight());
        hoverTextArea = juce::Rectangle<int> (w - 6, fh).withCentre (getLocalBounds().getCentre());
    }
    else
    {
        const int side = (int)(h * 0.335);
        int iconW = side;
        // Type 4 gets a wider icon. At height 100 the side is 33, and the width becomes 33 + 2 *
        // 11 = 55.
        if (padTypeValue() == 4 && !presentationMode)
            iconW = side + 2 * (int)(side * 0.335);
        auto centre = getLocalBounds().getCentre();
        if (pad != nullptr && padTypeValue() != 0)
            centre = centre.translated (0, -10);
        iconArea = juce::Rectangle<int> (iconW, side).withCentre (centre);
    }
    // At height 100 the text box starts at 55 and is 25 high. Below a width of 21 it collapses to
    // 0 instead of going negative; a tile lower than 45 starts it at the top.
    textArea = {10, h - juce::jmin (h, 45), w < 21 ? 0 : w - 20, juce::jmin (h, 25)};
}

void PadButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    if (fileHover.get())
    {
        g.setColour (ColourShading::towardsWhite (AppColours::get (71), ColourShading::pressed));
        g.fillRoundedRectangle (bounds, 4.0f);
        g.setColour (AppColours::get (64));
        g.setFont (font);
        g.drawText (hoverText, hoverTextArea, juce::Justification::centred, true);
        return;
    }

    const bool active = isActive();
    const auto padColour = getPadColour();

    auto base = AppColours::get (71);
    if (down)
        base = ColourShading::scaled (base, ColourShading::pressed);
    g.setColour (base.withAlpha ((juce::uint8)0x80));
    g.fillRoundedRectangle (bounds, 4.0f);

    const auto top = active ? PadColours::tileGradientTop (padColour) : AppColours::get (51);
    const auto bottom = active ? padColour : AppColours::get (120);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, bounds.getBottom(), false));
    g.fillRoundedRectangle (bounds, 4.0f);

    const bool soundPad = padTypeValue() == 1;
    if (active)
    {
        const auto centre = iconArea.getCentre().toFloat();
        // Both circles scale with the tile's width: at 135 the disc is 78 across and the pie 65,
        // which leaves a ring of 6.5 around the pie.
        const float disc = (float)(int)(getWidth() * 0.5777778);
        g.setColour (AppColours::get (128));
        g.fillEllipse (juce::Rectangle<float> (disc, disc).withCentre (centre));
        if (soundPad)
        {
            const float pie = (float)(int)(getWidth() * 0.4814815);
            const double remaining = getRemaining();
            if (remaining != 0.0)
            {
                juce::Path slice;
                // JUCE measures these angles clockwise from the top. With 0.75 remaining the slice
                // runs from -270 degrees to 0, so the gap opens at the top and grows clockwise as
                // the sound plays.
                slice.addPieSegment (juce::Rectangle<float> (pie, pie).withCentre (centre), 0.0f,
                                     (float)(-juce::MathConstants<double>::twoPi * remaining), 0.0f);
                g.setGradientFill (juce::ColourGradient (top, 0.0f, (float)iconArea.getY(), bottom, 0.0f, (float)iconArea.getBottom(), false));
                g.fillPath (slice);
            }
        }
    }

    if (icon != nullptr)
    {
        // An active sound pad draws no icon, because the pie takes its place.
        if (presentationMode)
            icon->drawWithin (g, juce::Rectangle<float> (52.0f, 43.0f).withCentre (iconArea.getCentre().toFloat()).translated (0.0f, -5.0f),
                              juce::RectanglePlacement::centred, 1.0f);
        else if (!(active && soundPad))
            icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    if (text.isNotEmpty())
    {
        auto colour = getTextColour();
        if (down && !presentationMode)
            colour = ColourShading::scaled (colour, ColourShading::pressed);
        auto area = textArea;
        if (active)
            area = area.translated (0, 10);
        if (presentationMode)
            area = area.withHeight (area.getHeight() + 20);
        g.setColour (colour);
        g.setFont (font);
        g.drawFittedText (text, area, juce::Justification::centred, 2, 1.0f);
    }

    // Drawn last so that the 40 percent veil (0x66 of 0xff) also covers the icon and text of a
    // tile that isn't selected.
    if (links.selectedPad.get() != padIndex && !presentationMode)
    {
        g.setColour (AppColours::get (0).withAlpha ((juce::uint8)0x66));
        g.fillRoundedRectangle (bounds, 4.0f);
    }
}
