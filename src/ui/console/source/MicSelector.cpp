/*
 * Implements the microphone type tiles and the scrolling strip that holds them. A click on a tile
 * only writes the type property; the property's change signal then comes back to the selector,
 * which moves the highlight and scrolls. Wireless status takes another path: any watched radio or
 * source value leads to refreshWirelessState(), which copies the matching transmitter's state into
 * the wireless tile's properties, and their signals make that tile lay out and repaint itself. The
 * tile and the selector each run their own timer, one for the blink and one for the scroll.
 */
#include "ui/console/source/MicSelector.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/source/SourceSetupPictures.h"

#include <cmath>

namespace
{
// Compared exactly with the channel colour in setSelected(), so a slightly different yellow keeps
// the normal label colour.
const juce::Colour yellowHighlight{0xffffe600u};
const juce::Colour batteryOutlineColour{0xffc4c4c4u};
const juce::Colour batteryFillColour{0xff00f89au};
} // namespace

// The tiles.

MicSelectButton::MicSelectButton (int tileType, Property_Base<WirelessMicrophoneType>& model)
    : juce::Button ({})
    , type (tileType)
    , wirelessModel (model)
{
    setOpaque (false);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setEditable (false);
    // The label lies over the tile, so it must let presses through to the button beneath.
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    nameLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    addAndMakeVisible (nameLabel);
    reloadLook();

    // The other tiles have no status to follow: they get no connections, no badge and no blink.
    if (type != wirelessType)
        return;

    muteBadge = source_setup_pictures::makeRemoteMuteBadge();
    statusConnections.emplace_back (batteryLevel.changed.connect ([this] (float)
                                                                  { onBatteryChanged(); }));
    statusConnections.emplace_back (signalQuality.changed.connect ([this] (float)
                                                                   { updateSignalIcon(); }));
    statusConnections.emplace_back (connected.changed.connect ([this] (bool)
                                                               { updateLinkAnimation(); }));
    statusConnections.emplace_back (pairing.changed.connect ([this] (bool)
                                                             { updateLinkAnimation(); }));
    statusConnections.emplace_back (recording.changed.connect ([this] (bool)
                                                               { repaint(); }));
    statusConnections.emplace_back (remoteMuted.changed.connect ([this] (bool)
                                                                 { repaint(); }));
    // The signals report changes only, so the starting look is built here: no battery, no signal
    // mark, and the dimmed full mark of an unlinked transmitter.
    onBatteryChanged();
    updateSignalIcon();
    updateLinkAnimation();
}

// The connected lambdas hold this tile, so they are dropped before its members go.
MicSelectButton::~MicSelectButton()
{
    statusConnections.clear();
    stopTimer();
}

juce::String MicSelectButton::getTypeName (int type, WirelessMicrophoneType model)
{
    // Indexed by type, so the order must follow the type numbers. The eleven names cover types 0
    // to 10; type 11 is the wireless tile and is named by its model below.
    static const char* names[] = {"Line-in", "Instrument", "Dynamic", "Condenser", "Belvix", "Sorvid",
                                  "Fendrix", "Arvola", "Arvola-A", "RE20", "SM7B"};

    if (type >= 0 && type < (int)std::size (names))
        return juce::translate (names[type]);

    // A type outside the table that is not wireless, such as -1 or 12, has an empty name.
    if (type != wirelessType)
        return {};

    // The models' names are shown as they stand.
    switch ((int)model)
    {
    case 0:
        return "PELLAN2";
    case 1:
        return "Varnel";
    case 2:
        return "Ostrel";
    case 3:
        return "Dolvar";
    case 4:
        return "Pellan";
    default:
        return juce::translate ("WIRELESS");
    }
}

std::unique_ptr<juce::Drawable> MicSelectButton::getTypeImage (int type, WirelessMicrophoneType model)
{
    if (type == wirelessType)
        return source_setup_pictures::makeWirelessModel ((int)model);

    return source_setup_pictures::makeMicrophoneType (type);
}

void MicSelectButton::reloadLook()
{
    // Remembered so that setWirelessType() can tell whether the picture is already the right one.
    const auto model = wirelessModel.get();
    shownModel = model;
    picture = getTypeImage (type, model);
    const auto name = getTypeName (type, model);
    nameLabel.setText (name, juce::dontSendNotification);
    setDescription (name);
}

void MicSelectButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    nameLabel.setColour (juce::Label::textColourId, selected && highlightColour == yellowHighlight ? AppColours::get (65) : AppColours::get (64));
    repaint();
}

// The label colour depends on the highlight as well as on the selection, so setSelected() runs
// again with the unchanged selection.
void MicSelectButton::setHighlightColour (juce::Colour colour)
{
    highlightColour = colour;
    setSelected (selected);
}

void MicSelectButton::setWirelessType (WirelessMicrophoneType model)
{
    // Set before reloadLook(), which reads the model from this property.
    wirelessModel.set (model);

    // Every transmitter report lands here: the picture is made again only for another model.
    if (type == wirelessType && shownModel == model)
        return;

    reloadLook();
    repaint();
}

// The battery's outline and fill are computed in resized(), so a new level needs a new layout even
// though the size stays the same.
void MicSelectButton::onBatteryChanged()
{
    resized();
    repaint();
}

void MicSelectButton::updateSignalIcon()
{
    // The mark depends on the quality, and so does the part of the signal area cut away in
    // resized(); both are renewed together.
    linkSignal.pickSignal (signalQuality.get());
    resized();
    repaint();
}

void MicSelectButton::updateLinkAnimation()
{
    // Starts or stops this tile's timer. The layout follows because the signal area is trimmed
    // only while connected and not pairing.
    linkSignal.updateBlink (connected.get(), pairing.get(), *this);
    resized();
    repaint();
}

void MicSelectButton::timerCallback()
{
    // The opacity runs 0.25, 0.5, 0.75, 0 and round again, so one blink takes four steps of 125
    // ms, half a second.
    linkSignal.step();
    repaint();
}

// Lays out the tile from the bottom up: the label, then for the wireless tile a status row of up
// to 25 px at the top, and the picture in what remains. It also serves as the recalculation step
// after status changes.
void MicSelectButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int labelHeight = juce::jmin (h, 25);
    nameLabel.setBounds (0, h - labelHeight, w, labelHeight);
    int r = h - labelHeight;
    int top = 0;

    // Emptied first, so that no shape from an earlier status or size remains when the branches
    // below are skipped.
    batteryOutline.clear();
    batteryFill = {};
    signalArea = {};
    recordingCircle = {};

    if (type == wirelessType)
    {
        const int d = juce::jmin (r, 25);
        // The row is split into battery, signal and recording. At width 127 a third is 42, so the
        // parts are 42, 42 and 43 px wide; the last one takes the remainder.
        const int third = w / 3;
        const auto g = (float)third;
        const auto fd = (float)d;

        if (batteryLevel.get() > 0.0f)
        {
            // The 2 px taken from the right leave room for the battery's tip. With a 42 px third
            // and a 25 px row the body runs from 8.4 to 31.6 across and from 5 to 20 down.
            const float left = 0.2f * g, right = 0.8f * g - 2.0f, bodyTop = 0.2f * fd, bodyBottom = 0.8f * fd;
            batteryOutline.startNewSubPath (left, bodyBottom);
            batteryOutline.lineTo (left, bodyTop);
            batteryOutline.lineTo (right, bodyTop);
            batteryOutline.lineTo (right, 0.35f * fd);
            batteryOutline.lineTo (right + 2.0f, 0.35f * fd);
            batteryOutline.lineTo (right + 2.0f, 0.65f * fd);
            batteryOutline.lineTo (right, 0.65f * fd);
            batteryOutline.lineTo (right, bodyBottom);
            batteryOutline.closeSubPath();

            // The body's width, 23.2 in the same example. A margin of 5 % on each side leaves
            // 20.88 for a full battery, so a level of 0.5 fills 10.44. The minimum keeps a level
            // above 1 inside the outline.
            const float b = 0.6f * g - 2.0f;
            const float inset = 0.1f * 0.6f * fd;
            const float fullWidth = b - 2.0f * 0.05f * b;
            batteryFill = {left + 0.05f * b, bodyTop + inset, juce::jmin (fullWidth, fullWidth * batteryLevel.get()), 0.6f * fd - 2.0f * inset};
        }

        const int signalWidth = juce::jmin (third, w - third);
        auto signal = juce::Rectangle<float> ((float)third, 0.0f, (float)signalWidth, fd);
        signal = signal.reduced (signal.getWidth() * 0.1f, signal.getHeight() * 0.1f);

        // A weaker signal has a lower area: a quality of 0.3 cuts half, so a 20 px high area keeps
        // its lower 10 px. Pairing and unlinked states show the full mark, which needs the whole
        // area.
        if (connected.get() && !pairing.get())
            signal = signal.withTrimmedTop (signal.getHeight() * LinkSignal::topCutFor (signalQuality.get()));

        signalArea = signal;

        const int recordLeft = third + signalWidth;
        const auto recordPart = juce::Rectangle<float> ((float)recordLeft, 0.0f, (float)juce::jmax (0, w - recordLeft), fd);
        const auto side = (float)juce::jmax (d - 6, 0);
        recordingCircle = juce::Rectangle<float> (side, side).withCentre (recordPart.getCentre());

        r -= d;
        top = d;
    }

    // The gap shrinks with the space left, and the height stops at 0, so a very low tile never
    // gets a negative picture area.
    const int gap = juce::jmin (r, 4);
    pictureArea = juce::Rectangle<int> (0, top + gap, w, juce::jmax (0, r - gap)).toFloat();
}

void MicSelectButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (selected ? highlightColour : AppColours::get (129));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.5f);

    if (picture != nullptr)
        picture->drawWithin (g, pictureArea, juce::RectanglePlacement::centred, 1.0f);

    if (type != wirelessType)
        return;

    // The same test as in resized(), which leaves the outline empty at level 0.
    if (batteryLevel.get() > 0.0f)
    {
        g.setColour (batteryOutlineColour);
        g.strokePath (batteryOutline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        g.setColour (batteryFillColour);
        g.fillRect (batteryFill);
    }

    linkSignal.draw (g, signalArea, connected.get());

    if (connected.get() && recording.get())
        LinkSignal::drawRecordingRing (g, recordingCircle);

    // Drawn last, so the badge lies over the picture and the status row, centred on the whole
    // tile.
    if (connected.get() && remoteMuted.get() && muteBadge != nullptr)
        muteBadge->drawWithin (g, juce::Rectangle<float> (60.0f, 60.0f).withCentre (getLocalBounds().toFloat().getCentre()),
                               juce::RectanglePlacement::centred, 1.0f);
}

void MicSelectButton::mouseDown (const juce::MouseEvent& e)
{
    // The tile's position on screen is kept, not the pointer's, for comparison in mouseUp().
    pressPosition = getScreenPosition();
    dragged = false;
    juce::Button::mouseDown (e);
}

void MicSelectButton::mouseUp (const juce::MouseEvent& e)
{
    // The strip may have scrolled under the pointer: the tile's own travel counts.
    const auto travel = (int)pressPosition.getDistanceFrom (getScreenPosition());
    // Must be set before the base class handles the release, since that sends the click and
    // buttonClicked() reads this flag. A travel of 6 px is still a click; 7 px is a drag.
    dragged = travel > dragThreshold;
    juce::Button::mouseUp (e);
}

// The selector.

MicSelector::MicSelector (SyncTree& syncTree, Property_Base<int>& selectedChannel, TdSyncTypes::Radio& radioRecord,
                          sigslot::signal<juce::Colour>& channelColourChanged, Property_Base<int>& microphoneTypeProperty)
    : tree (syncTree)
    , radio (radioRecord)
    , microphoneType (microphoneTypeProperty)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);

    // False leaves ownership here: the strip is a member, and the viewport must not delete it.
    viewport.setViewedComponent (&strip, false);
    viewport.setScrollBarsShown (false, true, false, false);
    // Touch drags scroll the strip; mouse drags do not.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, AppColours::get (5));
    const auto track = AppColours::get (28);
    // The track keeps its alpha and has each colour channel divided by 1.4, so 140 becomes 100.
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId,
                                                 juce::Colour::fromRGBA ((juce::uint8) (track.getRed() / 1.4f), (juce::uint8) (track.getGreen() / 1.4f),
                                                                         (juce::uint8) (track.getBlue() / 1.4f), track.getAlpha()));
    addAndMakeVisible (viewport);

    for (size_t i = 0; i < tiles.size(); ++i)
    {
        // Here wirelessType is the selector's model property, not the tile class's constant of the
        // same name. All tiles share it.
        tiles[i] = std::make_unique<MicSelectButton> (stripOrder[i], wirelessType);
        tiles[i]->addListener (this);
        strip.addAndMakeVisible (*tiles[i]);
    }

    // Gives the tiles their positions, which highlight() below needs to find its scroll target.
    resized();

    colourConnection = channelColourChanged.connect ([this] (juce::Colour c)
                                                     { onChannelColourChanged (c); });
    channelConnection = selectedChannel.changed.connect ([this] (int c)
                                                         { setChannel (c); });
    typeConnection = microphoneType.changed.connect ([this] (int t)
                                                     { onMicrophoneTypeChanged (t); });

    // The connections report only later changes, so the current channel is followed by hand.
    setChannel (selectedChannel.get());
    refreshWirelessState();
    // The stored type shows from the start, without the scroll animation.
    highlight (microphoneType.get(), false);
}

MicSelector::~MicSelector()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    colourConnection.disconnect();
    channelConnection.disconnect();
    typeConnection.disconnect();
    stopTimer();
    watch.clear();

    for (auto& tile : tiles)
        tile->removeListener (this);
}

// Returns null for a type not in the strip. getWirelessTile() dereferences the result unchecked,
// so stripOrder must keep the wireless type.
MicSelectButton* MicSelector::findTile (int type)
{
    for (auto& tile : tiles)
        if (tile->getType() == type)
            return tile.get();

    return nullptr;
}

void MicSelector::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int viewHeight = h < 15 ? 0 : h - 14;
    viewport.setBounds (0, 7, w, viewHeight);

    const int tileHeight = juce::jmax (0, viewHeight - (viewport.getScrollBarThickness() + 3));
    // Half a tile left of the middle, so the first tile is centred when the strip is at its start.
    // At width 600 it begins at 237.
    const int firstX = w / 2 - 63;

    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->setBounds (firstX + (int)i * tileStep, 0, tileWidth, tileHeight);

    // The 11 is the last tile's index and must follow numTiles. The same margin is added after
    // that tile so it can be centred too: at width 600 the strip is 237 + 1452 + 127 + 237 = 2053
    // px wide.
    const int contentWidth = firstX + 11 * tileStep + tileWidth + firstX;
    strip.setSize (juce::jmax (contentWidth, w), tileHeight);

    // The highlighted tile keeps its place in view when the strip is laid out again.
    if (!isTimerRunning())
        for (auto& tile : tiles)
            if (tile->isSelected())
                viewport.setViewPosition (tile->getX() - tile->getWidth(), viewport.getViewPositionY());
}

void MicSelector::buttonClicked (juce::Button* button)
{
    auto* tile = dynamic_cast<MicSelectButton*> (button);

    // A release that ends a drag of the strip also arrives as a click and must not choose a type.
    if (tile == nullptr || tile->isDragged())
        return;

    // The highlight is not moved here; it follows from the property's change signal.
    microphoneType.set (tile->getType());
}

void MicSelector::onMicrophoneTypeChanged (int type)
{
    highlight (type, true);
}

// Every tile is visited, so the previous highlight is cleared in the same pass. A type without a
// tile clears them all and leaves the scroll position alone.
void MicSelector::highlight (int type, bool animate)
{
    MicSelectButton* match = nullptr;

    for (auto& tile : tiles)
    {
        tile->setSelected (tile->getType() == type);

        if (tile->getType() == type)
            match = tile.get();
    }

    if (match == nullptr)
        return;

    // Leaves one tile width to the left of the match: a tile at 765 gives a target of 638. The
    // viewport limits positions beyond the strip's end.
    targetX = match->getX() - match->getWidth();

    if (!animate)
    {
        viewport.setViewPosition (targetX, viewport.getViewPositionY());
        return;
    }

    // Taken from the current position, so a new choice during a scroll carries on from where the
    // strip is.
    startX = viewport.getViewPositionX();
    startTime = juce::Time::getMillisecondCounterHiRes();
    // Drag scrolling is off during the animation so that both do not move the strip at once;
    // timerCallback() turns it on again.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    startTimer (33);
}

void MicSelector::timerCallback()
{
    if (viewport.getViewPositionX() == targetX)
    {
        stopTimer();
    }
    else
    {
        const double t = juce::Time::getMillisecondCounterHiRes() - startTime;

        // Progress follows the clock and not the number of steps, so late timer calls do not
        // lengthen the scroll. The time limit also ends a scroll whose target the viewport cannot
        // reach.
        if (t < scrollMs)
        {
            const double p = t / scrollMs;
            // Speeds up in the first half and slows down in the second; both formulas give 0.5 at
            // the middle. From 0 to 400 the strip is at 50 after 150 ms, at 200 after 300 ms and
            // at 350 after 450 ms.
            const double eased = p < 0.5 ? 2.0 * p * p : (4.0 - 2.0 * p) * p - 1.0;
            viewport.setViewPosition (startX + (int)((targetX - startX) * eased), viewport.getViewPositionY());
        }
        else
        {
            viewport.setViewPosition (targetX, viewport.getViewPositionY());
            stopTimer();
        }
    }

    // Reached from both ways of stopping, so drag scrolling comes back however the scroll ended.
    if (!isTimerRunning())
        viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
}

void MicSelector::onChannelColourChanged (juce::Colour colour)
{
    for (auto& tile : tiles)
        tile->setHighlightColour (colour);
}

// With -1 the selector keeps following the previous channel. Otherwise bind() drops the old
// registrations before it makes new ones, and the refresh reads the values that were already
// there.
void MicSelector::setChannel (int channel)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (channel == -1)
        return;

    watch.bind (tree, channel, radio, true);
    refreshWirelessState();
}

void MicSelector::refreshWirelessState()
{
    // Without a source there is no serial to look for, so the tile is left as it is.
    if (watch.source == nullptr)
        return;

    auto& tile = getWirelessTile();
    const auto serial = watch.source->inputWirelessSN.get();
    // Only -1 means idle: pairing the first input writes 0.
    tile.pairing.set (radio.radioPair.get() != -1);

    auto* match = findConnectedTransmitter (radio, serial);

    // A connected transmitter decides the model. With a stored serial but no connected match the
    // last model stays; only an empty serial resets it.
    if (match != nullptr)
        tile.setWirelessType (match->txDeviceType.get());
    else if (serial.isEmpty())
        tile.setWirelessType (noWirelessMicrophone);

    // Without a match every mark is zero or false, which clears the tile's battery, signal,
    // recording and mute. A reported battery level of 80 arrives as 0.8.
    const auto marks = TransmitterMarks::of (match);
    tile.batteryLevel.set (marks.battery);
    tile.signalQuality.set (marks.signal);
    tile.recording.set (marks.recording);
    tile.remoteMuted.set (marks.remoteMuted);
    tile.connected.set (marks.connected);
}
