/*
 * Follows the selected channel and turns its records into one picture plus, for a wireless
 * transmitter, a row of marks. Changes of channel, colour, type or watched record lead to refresh,
 * which picks the picture through showIcon and copies the transmitter's state into the component's
 * own properties. Listeners on those properties then lay out, repaint or update the blinking.
 * Battery and signal shapes are computed in resized and merely drawn in paint, so a change of
 * those values needs resized before repaint.
 */
#include "ui/console/source/QuelbySourceIconDisplay.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/console/source/ConfigToggles.h"
#include "ui/console/source/SourceSetupPictures.h"

namespace
{
enum IconKind
{
    noIcon = 0,
    jackIcon = 1,
    microphoneIcon = 2,
    headsetIcon = 3,
    transmitterIcon = 4
};

// Both resized and paint test for this type: with another one the picture gets a plain strip and
// no marks are drawn.
constexpr int wirelessMicrophoneType = 11;
} // namespace

QuelbySourceIconDisplay::QuelbySourceIconDisplay (SyncTree& syncTree, TdSyncTypes::Radio& radioRecord, Property_Base<int>& channel,
                                                  Property_Base<int>& type, sigslot::signal<juce::Colour>& channelColourChanged,
                                                  Property_Base<juce::Colour>& colour)
    : tree (syncTree)
    , radio (radioRecord)
    , selectedChannel (channel)
    , microphoneType (type)
    , inputColour (colour)
    , muteBadge (source_setup_pictures::makeRemoteMuteBadge())
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);

    // The handlers capture this, so their connections are kept in a member that the destructor can
    // clear.
    connections.emplace_back (selectedChannel.changed.connect ([this] (int c)
                                                               { bindChannel (c); }));
    connections.emplace_back (channelColourChanged.connect ([this] (juce::Colour)
                                                            { refresh(); }));
    connections.emplace_back (inputColour.changed.connect ([this] (juce::Colour)
                                                           { refresh(); }));
    connections.emplace_back (microphoneType.changed.connect ([this] (int)
                                                              { refresh(); }));
    connections.emplace_back (connected.changed.connect ([this] (bool)
                                                         { updateBlink(); }));
    connections.emplace_back (pairing.changed.connect ([this] (bool)
                                                       { updateBlink(); }));
    connections.emplace_back (batteryLevel.changed.connect ([this] (float)
                                                            {
        resized();
        repaint(); }));
    connections.emplace_back (signalLevel.changed.connect ([this] (float s)
                                                           {
        linkSignal.pickSignal (s);
        resized();
        repaint(); }));
    connections.emplace_back (recording.changed.connect ([this] (bool)
                                                         { repaint(); }));
    connections.emplace_back (remoteMuted.changed.connect ([this] (bool)
                                                           { repaint(); }));

    // The signals report later changes, so the present values are pulled in once here. A channel
    // of -1 makes bindChannel return early, which is why refresh is also called directly below.
    bindChannel (selectedChannel.get());
    // A level that equals the property's starting value raises no change, so the mark is chosen
    // explicitly.
    linkSignal.pickSignal (signalLevel.get());
    resized();
    updateBlink();
    refresh();
}

QuelbySourceIconDisplay::~QuelbySourceIconDisplay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The handlers, the watch and the timer all call into this object, so they are cut off before
    // its members go.
    connections.clear();
    watch.clear();
    stopTimer();
}

void QuelbySourceIconDisplay::bindChannel (int channel)
{
    // With -1 the previous watch and picture stay as they are.
    if (channel == -1)
        return;

    // The recording mark follows at the next refresh: no listener of its own.
    watch.bind (tree, channel, radio, false);
    refresh();
}

// One overload serves several int properties, so the paired event is recognised by its address.
// The overloads for other value types refresh without a filter.
void QuelbySourceIconDisplay::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    // The paired event while a pairing runs changes nothing shown.
    if (&property == &radio.radioPaired && radio.radioPair.get() != 0)
        return;

    refresh();
}

void QuelbySourceIconDisplay::showIcon (int kind, int model, juce::Colour colour)
{
    // Transmitter reports come often: the picture is made again only when it would differ.
    if (sourceIcon != nullptr && kind == iconKind && model == iconModel && colour == iconColour)
        return;

    // The picture is made afresh rather than recoloured, because replaceColour looks for the
    // drawing's original colour, which is gone after the first swap.
    sourceIcon.reset();
    iconKind = kind;
    iconModel = model;
    iconColour = colour;

    switch (kind)
    {
    case jackIcon:
        sourceIcon = source_setup_pictures::makeInstrumentJack();
        if (sourceIcon != nullptr)
            sourceIcon->replaceColour (AppColours::get (1), instrumentColour);
        break;
    case microphoneIcon:
        sourceIcon = source_setup_pictures::makeMicrophone();
        if (sourceIcon != nullptr)
            sourceIcon->replaceColour (AppColours::get (0), colour);
        break;
    case headsetIcon:
        sourceIcon = source_setup_pictures::makeHeadset();
        if (sourceIcon != nullptr)
            sourceIcon->replaceColour (AppColours::get (0), colour);
        break;
    case transmitterIcon:
        sourceIcon = source_setup_pictures::makeWirelessModel (model);
        break;
    default:
        break;
    }

    // A picture that could not be made is reported as none. As sourceIcon stays null, the early
    // return above does not apply and the next call tries again.
    if (sourceIcon == nullptr)
        iconKind = noIcon;
}

void QuelbySourceIconDisplay::refresh()
{
    const int channel = selectedChannel.get();

    if (channel == 0)
    {
        showIcon (microphoneType.get() == 1 ? jackIcon : microphoneIcon, 0, inputColour.get());
    }
    else if (channel == 1)
    {
        showIcon (headsetIcon, 0, inputColour.get());
    }
    else if (channel == 2 && watch.channel != nullptr && watch.source != nullptr)
    {
        const auto serial = watch.source->inputWirelessSN.get();
        auto* match = findConnectedTransmitter (radio, serial);

        // Three cases: a connected transmitter gives its type, an empty serial resets the type to
        // -1, and a serial without a connected match keeps the last type, so the picture stays
        // while the transmitter is away.
        if (match != nullptr)
            transmitterType = (int)match->txDeviceType.get();
        else if (serial.isEmpty())
            transmitterType = -1;

        showIcon (transmitterIcon, transmitterType, {});

        // Each written only when it changes.
        const auto marks = TransmitterMarks::of (match);
        batteryLevel.set (marks.battery);
        signalLevel.set (marks.signal);
        recording.set (marks.recording);
        remoteMuted.set (marks.remoteMuted);
        connected.set (marks.connected);
        pairing.set (radio.radioPair.get() > 0);
    }
    else
    {
        // Channel 2 also ends here while the watch has no channel or source record.
        showIcon (noIcon, 0, {});
    }

    // Listeners may have laid out above while only some marks were updated, so a last layout uses
    // the complete set.
    resized();
    repaint();
}

void QuelbySourceIconDisplay::updateBlink()
{
    linkSignal.updateBlink (connected.get(), pairing.get(), *this);
    resized();
    repaint();
}

void QuelbySourceIconDisplay::timerCallback()
{
    linkSignal.step();
    repaint();
}

void QuelbySourceIconDisplay::resized()
{
    // Example for 240 x 200: t = 20, a = 160 and d = 32, so content starts at 52 and a2 = 128. The
    // mark row is e = 28 high and its band runs from 60 to 180 in thirds of 40. With a gap of 5,
    // the picture fills 85 to 180.
    const int width = getWidth();
    const int height = getHeight();
    const int t = (int)(0.1 * height);
    const int a = juce::jmax (0, height - 2 * t);
    const int d = juce::jmin (a, (int)(0.2 * a));

    // Cleared before the early return, so that no marks of an earlier wireless layout remain.
    batteryOutline.clear();
    batteryLevelPath.clear();
    signalArea = {};
    recordArea = {};

    if (microphoneType.get() != wirelessMicrophoneType)
    {
        // A strip 75 high is centred in the remaining space: at height 200 it starts at 52 + (128
        // - 75) / 2 = 78.
        iconArea = juce::Rectangle<int> (0, t + d + (a - d - 75) / 2, width, 75).toFloat();
        return;
    }

    const int a2 = a - d;
    const int e = juce::jmin (a2, (int)(0.22 * a2));
    const int y0 = t + d;
    const int m = (int)(0.25 * width);
    const int band = width - 2 * m;
    const int l = band / 3;

    // The battery, left third.
    const float k = juce::jmin ((float)l, 0.7f * (float)l);
    // The battery is 0.6 k wide and starts 0.8 k left of the third's right edge, which leaves a
    // gap of 0.2 k before the signal.
    const float x0 = (float)(m + l) - 0.8f * k;
    const float w = 0.6f * k;
    const float h = 0.6f * (float)e;
    const float y = (float)y0 + 0.2f * (float)e;
    const float body = w < 2.0f ? 0.0f : w - 2.0f;
    // The last 2 pixels of the width form the terminal, which spans the middle half of the height.
    batteryOutline.startNewSubPath (x0, y + h);
    batteryOutline.lineTo (x0, y);
    batteryOutline.lineTo (x0 + w - 2.0f, y);
    batteryOutline.lineTo (x0 + w - 2.0f, y + 0.25f * h);
    batteryOutline.lineTo (x0 + w, y + 0.25f * h);
    batteryOutline.lineTo (x0 + w, y + 0.75f * h);
    batteryOutline.lineTo (x0 + w - 2.0f, y + 0.75f * h);
    batteryOutline.lineTo (x0 + w - 2.0f, y + h);
    batteryOutline.closeSubPath();

    // The level is a fraction: 0.5 fills 45 % of the body's width, and anything above 1 is held at
    // the full 90 %. At 0 the path stays empty and paint leaves out the outline too.
    if (batteryLevel.get() > 0.0f)
        batteryLevelPath.addRectangle (x0 + 0.05f * body, y + 0.1f * h, juce::jmin (0.9f * body, 0.9f * body * batteryLevel.get()), 0.8f * h);

    // The signal, middle third.
    auto signal = juce::Rectangle<int> (m + l, y0, band - 2 * l, e).toFloat();
    signal = signal.reduced (signal.getWidth() * 0.1f, signal.getHeight() * 0.1f);

    // Outside pairing, a linked signal loses part of its top according to the level. The bottom
    // edge stays put.
    if (connected.get() && !pairing.get())
        signal = signal.withTrimmedTop (signal.getHeight() * LinkSignal::topCutFor (signalLevel.get()));

    signalArea = signal;

    // The recording mark, right third.
    const int side = e > 4 ? e - 4 : 0;
    // A square 4 smaller than the row, centred in its third: in the 240 x 200 example it spans 148
    // to 172 within 140 to 180.
    recordArea = juce::Rectangle<int> (m + (band - l) + (l - e) / 2 + 2, y0 + 2, side, side).toFloat();

    const int g = (int)(0.05 * (a2 - e));
    iconArea = juce::Rectangle<int> (0, y0 + e + g, width, juce::jmax (0, a2 - e - g)).toFloat();
}

void QuelbySourceIconDisplay::paint (juce::Graphics& g)
{
    if (sourceIcon != nullptr && !iconArea.isEmpty())
        sourceIcon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);

    // The layout depends on the type alone, so the channel has to be tested here to keep the marks
    // off other channels.
    if (selectedChannel.get() != 2 || microphoneType.get() != wirelessMicrophoneType)
        return;

    if (batteryLevel.get() > 0.0f)
    {
        g.setColour (juce::Colour (0xffc4c4c4u));
        g.strokePath (batteryOutline, juce::PathStrokeType (1.0f));
        g.setColour (juce::Colour (0xff00f89au));
        g.fillPath (batteryLevelPath);
    }

    linkSignal.draw (g, signalArea, connected.get());

    if (connected.get() && recording.get())
        LinkSignal::drawRecordingRing (g, recordArea);

    // Drawn last and over the picture's own area, so the badge lies on top of it.
    if (connected.get() && remoteMuted.get() && muteBadge != nullptr)
        muteBadge->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);
}
