/*
 * Shows a console channel's current source and offers hover buttons, a configure button and
 * dragging for it. A change of the channel's source runs onChannelSourceChanged(), which rebuilds
 * the icons through the virtual updateSourceIcons(), moves the colour listener to the new source
 * and lays out again, since the layout depends on the source too. COMBO3 is left out of the base
 * icon, layout and paint code because the two models show it differently. The model constructors
 * trigger the first refresh, and their resized() must end with finishLayout(), which insets the
 * icon and places the drop target.
 */
#include "ui/console/home/ChanStrip.h"

#include "ui/common/AppColours.h"
#include "ui/console/home/AudioSetupIcons.h"

namespace
{
// Indexed by source number for the single inputs, and by the offset from COMBO5 for the pairs,
// which also use the next entry.
constexpr AudioSetupIcon stripBadgeIcons[] = {AudioSetupIcon::badge1, AudioSetupIcon::badge2, AudioSetupIcon::badge3,
                                              AudioSetupIcon::badge4};

// Main icons of sources 7 to 15.
constexpr AudioSetupIcon stripSourceIcons[] = {AudioSetupIcon::usb1, AudioSetupIcon::usbChat, AudioSetupIcon::usb2,
                                               AudioSetupIcon::bluetooth, AudioSetupIcon::sounds, AudioSetupIcon::game,
                                               AudioSetupIcon::music, AudioSetupIcon::virtualA, AudioSetupIcon::virtualB};

juce::Rectangle<int> centredStripColumn (juce::Rectangle<int> row, int stripWidth, int width)
{
    // Equal margins are kept on both sides, so an odd difference widens the column by one: a 27
    // wide column in an 84 wide strip gets x = 28 and width 28.
    const int x = (stripWidth - width) / 2;
    return {x, row.getY(), stripWidth - 2 * x, row.getHeight()};
}
} // namespace

ChanStrip::PickerButton::PickerButton (int index)
    : juce::Button ({})
    , icon (makeAudioSetupIcon (AudioSetupIcon::picker))
{
    setOpaque (false);
    setDescription (juce::translate ("Channel ") + juce::translate (juce::String (index + 1)) + juce::translate (" color picker"));
}

void ChanStrip::PickerButton::resized()
{
    // The offset of 13 centres a 27 pixel square on the middle pixel: a button 27 wide gives x =
    // 0.
    iconBounds = {getWidth() / 2 - 13, getHeight() / 2 - 13, 27, 27};
}

void ChanStrip::PickerButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // Pressing is shown by drawing at half opacity; the highlighted state has no effect.
    if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);
}

// The source is not read here. updateSourceIcons() is virtual, and a call from this constructor
// would not reach the model's override, so the model constructors call refreshFromSource()
// instead. The drop target receives a reference to dragOver, which therefore has to stay declared
// ahead of it in the class.
ChanStrip::ChanStrip (int index, sigslot::signal<int>& openChannelConfigRequest, SyncTree& syncTree, TdSyncTypes::Channel& channelRecord,
                      ChannelRecords& channelRecords, SourceRecords& sourceRecords, Property_Base<int>& popupChannel,
                      sigslot::signal<InputSourceType>& unassign)
    : channelIndex (index)
    , openChannelConfig (openChannelConfigRequest)
    , tree (syncTree)
    , channel (channelRecord)
    , channels (channelRecords)
    , sources (sourceRecords)
    , colourPopupChannel (popupChannel)
    , unassignRequest (unassign)
    , dropTarget (dragOver, syncTree, channelRecord, channelRecords, sourceRecords, index)
    , pickerButton (index)
{
    setOpaque (false);
    dropTarget.setOpaque (false);
    // Mouse events on the drop target and its children are forwarded to the strip, so hovering and
    // dragging also work where the target covers it.
    dropTarget.addMouseListener (this, true);
    addAndMakeVisible (dropTarget);

    sourceListener.listen (channel.channelInputSource, *this);

    // Input types are watched for the whole source list, so this binding can stay as it is when
    // the channel changes source, unlike colourListener.
    for (auto& source : sources)
        inputTypeListeners.listen (source->inputType, *this);

    setRecolouredButtonImages (configureButton, makeAudioSetupIcon (AudioSetupIcon::gear), makeAudioSetupIcon (AudioSetupIcon::gear),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    configureButton.setOpaque (false);
    configureButton.setButtonStyle (juce::DrawableButton::ImageFitted);
    configureButton.onClick = [this]
    { openChannelConfig (channelIndex); };
    configureButton.setDescription (juce::translate ("Configure channel ") + juce::String (channelIndex + 1));
    // Added hidden; the models' updateSourceIcons() shows it once the channel has a source.
    addChildComponent (configureButton);

    pickerButton.addMouseListener (this, true);
    pickerButton.onClick = [this]
    { colourPopupChannel.set (channelIndex); };
    addChildComponent (pickerButton);

    unassignButton.addMouseListener (this, true);
    unassignButton.setOpaque (false);
    setRecolouredButtonImages (unassignButton, makeAudioSetupIcon (AudioSetupIcon::cross), makeAudioSetupIcon (AudioSetupIcon::cross),
                               juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    unassignButton.setButtonStyle (juce::DrawableButton::ImageOnButtonBackgroundOriginalSize);
    unassignButton.onClick = [this]
    {
        // The source is read at the moment of the click, so the request names what the channel
        // carries now. A channel without a source sends nothing.
        const int source = getSource();
        if (source >= 0)
            unassignRequest ((InputSourceType)source);
        // Hidden directly because the pointer may still be over the strip, and a source change by
        // itself leaves the hover buttons as they are.
        unassignButton.setVisible (false);
        pickerButton.setVisible (false);
    };
    unassignButton.setDescription (juce::translate ("Unassign channel " + juce::String (channelIndex + 1)));
    addChildComponent (unassignButton);

    // The drop target reports hovering through the dragOver property, and this connection turns a
    // change into a repaint.
    dragOverConnection = dragOver.changed.connect ([this] (bool over)
                                                   { setDragOver (over); });
}

ChanStrip::~ChanStrip()
{
    // Bindings and mouse registrations refer to this object, so they are removed while its members
    // still exist.
    sourceListener.clear();
    inputTypeListeners.clear();
    colourListener.clear();
    dropTarget.removeMouseListener (this);
    pickerButton.removeMouseListener (this);
    unassignButton.removeMouseListener (this);
}

int ChanStrip::getSource() const
{
    const int source = channel.channelInputSource.get();
    // Turns an unknown value into -1. Callers use the result as an index into sources, so they
    // must test for a negative value first.
    return isKnownSource (source) ? source : -1;
}

juce::String ChanStrip::dragDescription() const
{
    return makeStripDragDescription (channelIndex, getSource());
}

void ChanStrip::setDragOver (bool isOver)
{
    dragOverFlag = isOver;
    repaint();
}

void ChanStrip::refreshFromSource()
{
    onChannelSourceChanged();
}

void ChanStrip::syncPropertyChanged (SyncPropertyBase<InputSourceType>& property)
{
    if (&property == &channel.channelInputSource)
        onChannelSourceChanged();
}

void ChanStrip::syncPropertyChanged (SyncPropertyBase<InputModeType>& property)
{
    // The type of a source on another channel also lands here; rebuilding the icons is then
    // harmless because they are derived from this channel's own source.
    if (inputTypeListeners.isListeningTo (&property))
        updateSourceIcons();

    resized();
    repaint();
}

void ChanStrip::syncPropertyChanged (SyncPropertyBase<juce::Colour>& property)
{
    const int source = getSource();

    // The negative test has to come first, since casting -1 to size_t would give a huge index.
    // Comparing addresses limits the update to the colour of the source shown.
    if (source >= 0 && &property == &sources[(size_t)source]->inputColour)
    {
        bandColour = shownSourceColour (source, sources[(size_t)source]->inputColour.get());
        repaint();
    }
}

void ChanStrip::onChannelSourceChanged()
{
    updateSourceIcons();
    const int source = getSource();
    // Cleared before listening again, so the previous source's colour can no longer repaint this
    // strip.
    colourListener.clear();
    if (source >= 0)
        colourListener.listen (sources[(size_t)source]->inputColour, *this);

    // Channels with index 6 and up, and channels without a source, take a fixed colour instead of
    // a source colour.
    if (channelIndex > 5 || source < 0)
        bandColour = AppColours::get (78);
    else
        bandColour = shownSourceColour (source, sources[(size_t)source]->inputColour.get());

    // The size is unchanged, but badge positions and the icon inset depend on the source, so the
    // layout has to run again.
    resized();
    repaint();
}

std::unique_ptr<juce::Drawable> ChanStrip::inputTypeIcon() const
{
    const int source = getSource();

    if (source < 0)
        return {};

    // An input type outside 0 to 3 gives no icon. For the COMBO sources painted by the base class,
    // that also hides the badges, since paint() wants the full set.
    switch ((int)sources[(size_t)source]->inputType.get())
    {
    case 0:
        return makeAudioSetupIcon (AudioSetupIcon::microphone);
    case 1:
        return makeAudioSetupIcon (AudioSetupIcon::instrument);
    case 2:
        return makeAudioSetupIcon (AudioSetupIcon::line);
    case 3:
        return makeAudioSetupIcon (AudioSetupIcon::wireless);
    default:
        return {};
    }
}

void ChanStrip::updateSourceIcons()
{
    // Everything is emptied first so that no icon of the previous source survives. COMBO3 and "no
    // source" match none of the branches below and leave all four empty.
    mainIcon.reset();
    badge.reset();
    badgeA.reset();
    badgeB.reset();

    const int source = getSource();

    if (source == COMBO1 || source == COMBO2 || source == COMBO4)
    {
        mainIcon = inputTypeIcon();
        badge = makeAudioSetupIcon (stripBadgeIcons[source]);
    }
    else if (source >= COMBO5 && source <= COMBO7)
    {
        mainIcon = inputTypeIcon();
        // A pair shows two neighbouring badges: COMBO5 gives 1 and 2, COMBO6 gives 2 and 3, COMBO7
        // gives 3 and 4.
        badgeA = makeAudioSetupIcon (stripBadgeIcons[source - COMBO5]);
        badgeB = makeAudioSetupIcon (stripBadgeIcons[source - COMBO5 + 1]);
    }
    else if (source >= USB1Main)
    {
        mainIcon = makeAudioSetupIcon (stripSourceIcons[source - USB1Main]);
    }
}

void ChanStrip::mouseEnter (const juce::MouseEvent&)
{
    const int source = getSource();
    unassignButton.setVisible (source >= 0);
    // The picker is offered only up to index 5, matching the channels whose band takes the source
    // colour.
    pickerButton.setVisible (source >= 0 && channelIndex <= 5);
}

void ChanStrip::mouseExit (const juce::MouseEvent&)
{
    // Moving onto a child also counts as leaving the strip; the enter event forwarded from the
    // drop target or a hover button then shows the buttons again.
    unassignButton.setVisible (false);
    pickerButton.setVisible (false);
}

void ChanStrip::mouseDrag (const juce::MouseEvent& e)
{
    // Drag events keep coming while the mouse moves, so a drag already under way must not be
    // started a second time.
    if (getSource() < 0 || !e.mouseWasDraggedSinceMouseDown() || isDragAndDropActive())
        return;

    const auto description = dragDescription();
    setDescription (description);
    auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    // The drag image is a picture of the strip itself, faded to 60 percent.
    snapshot.multiplyAllAlphas (0.6f);
    startDragging (description, this, juce::ScaledImage (snapshot, 1.0), true, nullptr, nullptr);
}

void ChanStrip::resized()
{
    const int w = getWidth();
    auto area = getLocalBounds();
    // At 84 by 200 the unassign button takes y 27 to 37, the picker 173 to 200 and the body what
    // is left between the gaps, 46 to 159.
    area.removeFromTop (juce::jmin (area.getHeight(), 27));
    unassignButton.setBounds (centredStripColumn (area.removeFromTop (juce::jmin (area.getHeight(), 10)), w, 10));
    area.removeFromTop (juce::jmin (area.getHeight(), 9));
    pickerButton.setBounds (centredStripColumn (area.removeFromBottom (juce::jmin (area.getHeight(), 27)), w, 27));
    area.removeFromBottom (juce::jmin (area.getHeight(), 14));
    body = area;

    const auto band = body.toFloat().withTop ((float)body.getBottom() - juce::jmin (11.0f, (float)body.getHeight()));
    bandPath.clear();
    // Only the bottom corners are rounded, so the band follows the body's lower edge and has a
    // straight top.
    bandPath.addRoundedRectangle (band.getX(), band.getY(), band.getWidth(), band.getHeight(), cornerSize, cornerSize, false, false, true, true);

    auto rest = body;
    rest.removeFromBottom (juce::jmin (rest.getHeight(), 23));
    configureButton.setBounds (centredStripColumn (rest.removeFromBottom (juce::jmin (rest.getHeight(), 27)), w, 27));
    rest.removeFromTop (juce::jmin (rest.getHeight(), 17));
    iconArea = rest.toFloat();
    // Badge areas are reset on each layout, since the new source may have no badges or a different
    // kind.
    badgeBounds = badgeABounds = badgeBBounds = pairRow = {};
    insetFactor = 0.21f;

    switch (getSource())
    {
    case COMBO1:
    case COMBO2:
    case COMBO4:
        layoutSingleBadge();
        break;
    case COMBO5:
    case COMBO6:
    case COMBO7:
    {
        auto icon = iconArea.toNearestInt();
        // The badge row takes the top 20 pixels and the icon keeps the rest. With a width of 84
        // the halves centre on 21 and 63, so the badges start at x = 11 and x = 53.
        pairRow = icon.removeFromTop (juce::jmin (icon.getHeight(), 20));
        iconArea = icon.toFloat();
        auto row = pairRow;
        const auto left = row.removeFromLeft (row.getWidth() / 2);
        badgeABounds = juce::Rectangle<int> (20, 20).withCentre (left.getCentre());
        badgeBBounds = juce::Rectangle<int> (20, 20).withCentre (row.getCentre());
        break;
    }
    case USB1Comm:
    case Music:
    case VirtualA:
    case VirtualB:
        insetFactor = 0.25f;
        break;
    // Keeps the full icon area and the default inset; the Halvex model cuts its badge row out
    // afterwards.
    case COMBO3:
        break;
    default:
        insetFactor = 0.18f;
        break;
    }
}

void ChanStrip::layoutSingleBadge()
{
    // Takes 20 pixels off the current iconArea, so it may run only once per layout, after iconArea
    // is set and before finishLayout() shrinks it.
    auto icon = iconArea.toNearestInt();
    const auto row = icon.removeFromTop (juce::jmin (icon.getHeight(), 20));
    iconArea = icon.toFloat();
    const int x = (row.getWidth() - 20) / 2;
    badgeBounds = {row.getX() + x, row.getY(), row.getWidth() - 2 * x, row.getHeight()};
}

void ChanStrip::finishLayout()
{
    // Insets are cut to whole pixels: an 84 by 26 area at 0.21 loses 17 on the left and right and
    // 5 at the top and bottom, leaving 50 by 16. As iconArea is changed in place, a second call in
    // the same layout would shrink it again.
    const float dx = (float)(int)(iconArea.getWidth() * insetFactor);
    const float dy = (float)(int)(iconArea.getHeight() * insetFactor);
    iconArea = iconArea.reduced (juce::jmin (dx, iconArea.getWidth() / 2), juce::jmin (dy, iconArea.getHeight() / 2));
    // The target has a fixed size and follows the middle of the body: with the body at y 46, 84
    // wide and 113 high, it lands at x = 0, y = 77.
    dropTarget.setBounds (body.getX() - 3 + (body.getWidth() - 78) / 2, body.getY() + 10 + (body.getHeight() - 71) / 2, 84, 77);
}

void ChanStrip::drawIcon (juce::Graphics& g, juce::Drawable* d, juce::Rectangle<float> area) const
{
    if (d != nullptr)
        d->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}

void ChanStrip::paint (juce::Graphics& g)
{
    const auto b = body.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (137), b.getY(), AppColours::get (136), b.getBottom()));
    g.fillRoundedRectangle (b, 4.0f);

    // Painted over the body but under the band and icons, which stay clear while something is
    // dragged over.
    if (dragOverFlag)
    {
        g.setGradientFill (juce::ColourGradient (AppColours::get (1).withAlpha ((juce::uint8)0x40), b.getWidth() / 2.0f, b.getHeight() / 2.0f,
                                                 AppColours::get (3), b.getWidth() / 2.0f, 0.0f, true));
        g.fillRoundedRectangle (b, 4.0f);
    }

    g.setColour (bandColour);
    g.fillPath (bandPath);

    // Adds a white sheen to the fixed-colour bands, fading out towards the bottom.
    if (channelIndex > 5)
    {
        const auto band = bandPath.getBounds();
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha ((juce::uint8)0x4c), band.getY(),
                                                           juce::Colours::white.withAlpha ((juce::uint8)0), band.getBottom()));
        g.fillPath (bandPath);
    }

    const int source = getSource();

    if (source == COMBO1 || source == COMBO2 || source == COMBO4)
    {
        // Badge and icon appear together or not at all, so an unknown input type leaves no lone
        // badge.
        if (badge != nullptr && mainIcon != nullptr)
        {
            drawIcon (g, badge.get(), badgeBounds.toFloat());
            drawIcon (g, mainIcon.get(), iconArea);
        }
    }
    else if (source >= COMBO5 && source <= COMBO7)
    {
        if (badgeA != nullptr && badgeB != nullptr && mainIcon != nullptr)
        {
            drawIcon (g, badgeA.get(), badgeABounds.toFloat());
            drawIcon (g, badgeB.get(), badgeBBounds.toFloat());
            drawIcon (g, mainIcon.get(), iconArea);
        }
    }
    else if (source >= USB1Main)
    {
        drawIcon (g, mainIcon.get(), iconArea);
    }
}

ChanStripHalvex::ChanStripHalvex (int index, sigslot::signal<int>& openChannelConfigRequest, SyncTree& syncTree, TdSyncTypes::Channel& channelRecord,
                                  ChannelRecords& channelRecords, SourceRecords& sourceRecords, Property_Base<int>& popupChannel,
                                  sigslot::signal<InputSourceType>& unassign)
    : ChanStrip (index, openChannelConfigRequest, syncTree, channelRecord, channelRecords, sourceRecords, popupChannel, unassign)
{
    // Must run in this constructor, where the virtual call reaches this class's
    // updateSourceIcons().
    refreshFromSource();
}

void ChanStripHalvex::updateSourceIcons()
{
    // The base version has to run first because it empties all icons, including the ones set
    // below.
    ChanStrip::updateSourceIcons();

    if (getSource() == COMBO3)
    {
        mainIcon = inputTypeIcon();
        badge = makeAudioSetupIcon (AudioSetupIcon::badge3);
    }

    configureButton.setVisible (getSource() >= 0);
    // Runs the model's full layout, since the badge row exists only for some sources.
    resized();
    repaint();
}

void ChanStripHalvex::resized()
{
    ChanStrip::resized();

    // Placed between the two base steps: it needs the iconArea from ChanStrip::resized(), and
    // finishLayout() must inset what remains under the badge.
    if (getSource() == COMBO3)
        layoutSingleBadge();

    finishLayout();
}

void ChanStripHalvex::paint (juce::Graphics& g)
{
    ChanStrip::paint (g);

    if (getSource() == COMBO3 && mainIcon != nullptr)
    {
        drawIcon (g, mainIcon.get(), iconArea);

        if (badge != nullptr)
            drawIcon (g, badge.get(), badgeBounds.toFloat());
    }
}

ChanStripBrisko::ChanStripBrisko (int index, sigslot::signal<int>& openChannelConfigRequest, SyncTree& syncTree, TdSyncTypes::Channel& channelRecord,
                                  ChannelRecords& channelRecords, SourceRecords& sourceRecords, Property_Base<int>& popupChannel,
                                  sigslot::signal<InputSourceType>& unassign)
    : ChanStrip (index, openChannelConfigRequest, syncTree, channelRecord, channelRecords, sourceRecords, popupChannel, unassign)
{
    refreshFromSource();
}

void ChanStripBrisko::updateSourceIcons()
{
    ChanStrip::updateSourceIcons();

    if (getSource() == COMBO3)
        mainIcon = makeWhiteHeadset();

    configureButton.setVisible (getSource() >= 0);
    resized();
    repaint();
}

void ChanStripBrisko::resized()
{
    ChanStrip::resized();
    // COMBO3 gets no badge row in this model, so its icon is inset from the full area: 84 by 46
    // becomes 50 by 28.
    finishLayout();
}

void ChanStripBrisko::paint (juce::Graphics& g)
{
    ChanStrip::paint (g);

    if (getSource() == COMBO3)
        drawIcon (g, mainIcon.get(), iconArea);
}
