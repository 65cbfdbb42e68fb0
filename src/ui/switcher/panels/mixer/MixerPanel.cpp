/*
 * Lays out one strip per audio source under a row of mix selectors, master buttons and the master
 * meter, and opens the processing pages over them. Connections in `lifetime` last as long as the
 * panel; those in `binding` belong to the current device and are made by connectToDevice() once
 * `active` is on. Model changes flow into the update methods, and a timer fetches the meter
 * levels. While a strip is dragged, the new order lives in the strips alone and reaches the model
 * on release. Two flags, `dragging` and `showingDeviceSelection`, keep the panel from reacting to
 * its own changes.
 */
#include "ui/switcher/panels/mixer/MixerPanel.h"

#include "core/Session.h"
#include "switcher/ZantorFrameRates.h"
#include "switcher/ZantorMetersClient.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioProcessingComponent.h"

#include <cmath>
#include <map>

namespace
{
namespace mixerLayout
{
/** Rounds to the nearest integer, halves to even. */
int roundEven (double v)
{
    // Follows the default floating-point rounding mode: 1.5 gives 2 and 2.5 gives 2 as well.
    return (int)std::nearbyint (v);
}

bool isPlacedPosition (int p)
{
    return p >= 0 && p < MixerPanel::maxStrips;
}
} // namespace mixerLayout

namespace mixerOutputMix
{
/** The model's entry that says how `mix` is fed, or none for the live mix. The switcher
    numbers the output mixes like the mix types (HEADPHONE 1 is its mix 1) and the bridges
    keep its mix n in entry n - 1. */
Property_Base<ZantorInfo::OutputMixSelection>* entryFor (ZantorInfo& info, int mix)
{
    if (mix < 1 || mix > ZantorInfo::AudioSettings::numOutputMixSelections)
        return nullptr;
    return &info.audioSettings.outputMixSelections[(size_t)mix - 1];
}
} // namespace mixerOutputMix
} // namespace

MixerPanel::MixerPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, ZantorDialogues& d)
    : session (s)
    , deviceKey (key)
    , dialogues (d)
{
    mixSelector = std::make_unique<MixSelector> (mixType);
    outputMixSelector = std::make_unique<OutputMixSelector>();
    masterLevorantButton = std::make_unique<Button> (makeMasterCompressorIcon());
    delayButton = std::make_unique<Button> (makeMasterDelayIcon());
    newStripButton = std::make_unique<NewStripButton> (session, deviceKey);

    delayLabel.setColour (juce::Label::textColourId, juce::Colour (0xffb7b7b7));
    delayLabel.setFont (getZantorFontWithPointHeight (18.0f));
    delayLabel.setJustificationType (juce::Justification::centredLeft);
    // Clicks on the label arrive in this panel's mouseDown(), which opens the delay page just as
    // the button does.
    delayLabel.addMouseListener (this, false);

    MeterComponent::ColoursInfo scheme;
    scheme.background = juce::Colour (0xff000000);
    scheme.track = juce::Colour (0xff282828);
    scheme.low = juce::Colour (0xff24ff00);
    scheme.high = juce::Colour (0xffff0000);
    scheme.stops = {{0.69f, juce::Colour (0xff24ff00)}, {0.76f, juce::Colour (0xffffe600)}, {0.9f, juce::Colour (0xffffe600)}};
    masterMeter.colours.set (scheme);
    masterMeter.stereo.set (true);
    masterMeter.channelGap.set (4);
    masterMeter.range.set ({-60.0f, 6.0f});

    for (auto* label : {&leftLabel, &rightLabel})
    {
        label->setFont (getZantorFontWithPointHeight (9.0f));
        label->setJustificationType (juce::Justification::centred);
        label->setBorderSize (juce::BorderSize<int> (0));
        label->setColour (juce::Label::textColourId, juce::Colour (0xffb7b7b7));
    }
    leftLabel.setText ("L", juce::dontSendNotification);
    rightLabel.setText ("R", juce::dontSendNotification);

    processingOverlay = std::make_unique<ZantorAudioProcessingOverlay> (session, deviceKey, mixType, dialogues);

    addAndMakeVisible (*mixSelector);
    addChildComponent (*outputMixSelector);
    addAndMakeVisible (*masterLevorantButton);
    addAndMakeVisible (*delayButton);
    addAndMakeVisible (delayLabel);
    addAndMakeVisible (masterMeter);
    addAndMakeVisible (leftLabel);
    addAndMakeVisible (rightLabel);
    addAndMakeVisible (*newStripButton);
    addAndMakeVisible (stripContainer);
    addChildComponent (lockCover);
    addChildComponent (*processingOverlay);
    // The cover lies over the strips, the overlay over everything.
    lockCover.toFront (false);
    processingOverlay->toFront (false);

    // Strip i stands for audioSources[i] throughout; reordering changes a strip's `position`,
    // never its place in this array.
    for (int i = 0; i < numStrips; ++i)
    {
        auto strip = std::make_unique<Strip> (session, mixType, mixLocked, stripConstrainer, i);
        stripContainer.addChildComponent (*strip);
        // The panel learns of a dragged strip's movement through componentMovedOrResized().
        strip->addComponentListener (this);
        // The lambdas need a pointer that survives the move into `strips` below; moving the
        // unique_ptr leaves the strip itself where it is.
        auto* raw = strip.get();
        lifetime.connect (strip->sourceButtonClicked, [this, raw]
                          {
                                                                             // The source is set before the page is opened, so
                                                                             // the overlay already has it when its mode changes.
                                                                             processingOverlay->source.set (ZantorInfo::AudioSourceType (raw->type));
                                                                             openPage (ZantorAudioProcessingComponent::sourcePage); });
        lifetime.connect (strip->dragging.changed, [this, raw] (bool on)
                          { stripDraggingChanged (*raw, on); });
        strips[(size_t)i] = std::move (strip);
    }

    // Also fires when mixChanged() sets the selector, which outputMixChosen() tells apart by
    // `showingDeviceSelection`.
    lifetime.connect (outputMixSelector->selection.changed, [this] (ZantorInfo::OutputMixSelection sel)
                      { outputMixChosen (sel); });
    lifetime.connect (mixLocked.changed, [this] (bool locked)
                      { lockCover.setVisible (locked); });
    lifetime.connect (masterLevorantButton->pressed, [this]
                      { openPage (ZantorAudioProcessingComponent::levorantPage); });
    lifetime.connect (masterLevorantButton->held, [this]
                      {
                                                                         // The model is looked up at the moment of the press,
                                                                         // because this connection outlives a change of
                                                                         // device.
                                                                         auto& on = model().masterComp.on;
                                                                         on.set (!on.get()); });
    lifetime.connect (delayButton->pressed, [this]
                      { openPage (ZantorAudioProcessingComponent::delayPage); });
    lifetime.connect (delayButton->held, [this]
                      {
                                                                auto& on = model().masterDelay.on;
                                                                on.set (!on.get()); });
    lifetime.connect (active.changed, [this] (bool on)
                      { activeChanged (on); });
}

MixerPanel::~MixerPanel()
{
    // Like a deactivation: the meters client must not go on polling for a closed mixer.
    stopTimer();
    binding.stopFollowing();
    disconnectFromDevice();
    // No signal may reach the panel once its members start to go.
    lifetime.clear();
    delayLabel.removeMouseListener (this);
    // The strips hold a plain pointer to this panel as their listener.
    for (auto& strip : strips)
        strip->removeComponentListener (this);
    // The overlay was given this panel's mixType, so it goes while that still exists.
    processingOverlay.reset();
}

ZantorInfo& MixerPanel::model()
{
    // Looked up anew on each call so that it follows the device key; the reference should not be
    // kept across a change of key.
    return session.getZantorInfo (deviceKey.get());
}

void MixerPanel::activeChanged (bool on)
{
    // Everything is taken down first in both directions, so switching on twice leaves one timer
    // and one set of connections.
    stopTimer();
    binding.stopFollowing();
    disconnectFromDevice();
    if (!on)
        return;
    // disconnectFromDevice() reads deviceKey itself, so the leaving callback has to run while the
    // key still names the old device; otherwise metering would stay on there.
    binding.followKeyLeaving (
        deviceKey, [this]
        { disconnectFromDevice(); },
        [this] (BaseSessionInfo::UID)
        { connectToDevice(); });
    startTimer (meterIntervalMs);
}

void MixerPanel::connectToDevice()
{
    const auto key = deviceKey.get();
    if (key == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (key);

    // The label shows the delay in milliseconds or frames, so the value, the frame rate and the
    // unit can each change it.
    for (auto* p : {&info.masterDelay.valueMs, &info.frameRate})
        binding.connect (p->changed, [this] (int)
                         { updateDelayLabel(); });
    binding.connect (info.masterDelay.displayUnit.changed, [this] (ZantorInfo::AudioDelayUnit)
                     { updateDelayLabel(); });
    for (auto& source : info.audioSources)
    {
        binding.connect (source.enabled.changed, [this] (bool)
                         { updateStrips(); });
        binding.connect (source.position.changed, [this] (int)
                         { updateStrips(); });
    }

    // Switched off again in disconnectFromDevice(), so the two calls have to stay paired.
    session.findZantorMetersClient (key).meteringEnabled.set (true);

    binding.connect (mixType.changed, [this] (ZantorInfo::MixType m)
                     { mixChanged (m); });
    binding.connect (info.masterComp.on.changed, [this] (bool on)
                     { masterLevorantButton->setToggleState (on, juce::dontSendNotification); });
    // Editing is locked while a recording or a stream runs, not while one is merely possible.
    for (auto* p : {&info.record, &info.live})
        binding.connect (p->changed, [this] (bool)
                         { updateEditLock(); });

    // The connections above report later changes, so every part is filled once with the current
    // state.
    mixChanged (mixType.get());
    masterLevorantButton->setToggleState (info.masterComp.on.get(), juce::dontSendNotification);
    updateStrips();
    updateDelayLabel();
    updateEditLock();
}

void MixerPanel::disconnectFromDevice()
{
    const auto key = deviceKey.get();
    if (key != emptySessionKey)
    {
        auto& metering = session.findZantorMetersClient (key).meteringEnabled;
        if (metering.get())
            metering.set (false);
    }
    for (auto& strip : strips)
    {
        // An empty uid detaches the strip from the device. Hidden strips are also passed over by
        // refreshMeters(), reorder() and resized().
        strip->deviceUid.set (emptySessionKey);
        strip->setVisible (false);
    }
}

void MixerPanel::updateStrips()
{
    // During a drag the strips hold an order the model does not have yet; reading the model now
    // would undo it. stripDraggingChanged() calls this again after the release.
    if (dragging)
        return;
    const auto key = deviceKey.get();
    auto& info = session.getZantorInfo (key);
    int enabledCount = 0;
    for (int i = 0; i < numStrips; ++i)
    {
        auto& source = info.audioSources[(size_t)i];
        auto& strip = *strips[(size_t)i];
        const bool enabled = source.enabled.get();
        strip.deviceUid.set (enabled ? key : emptySessionKey);
        strip.position.set (source.position.get());
        // A position outside the nine columns has no place: the strip is not shown rather
        // than left where it last was.
        strip.setVisible (enabled && mixerLayout::isPlacedPosition (source.position.get()));
        // Counts enabled sources even when their position has no column, so such a source still
        // uses up one of the maxStrips places.
        enabledCount += enabled ? 1 : 0;
    }
    newStripButton->setVisible (enabledCount < maxStrips);
    // Strips that became visible or changed position get their bounds here.
    resized();
}

void MixerPanel::updateEditLock()
{
    auto& info = model();
    const bool editable = !info.record.get() && !info.live.get();
    newStripButton->setEnabled (editable);
    for (auto& strip : strips)
        strip->editable.set (editable);
}

void MixerPanel::updateDelayLabel()
{
    auto& info = model();
    int v = info.masterDelay.valueMs.get();
    // Button and brightness are decided on the milliseconds, before the conversion below, so a
    // delay shorter than one frame still shows as on.
    delayButton->setToggleState (v > 0, juce::dontSendNotification);
    delayLabel.setAlpha (v >= 1 ? 1.0f : 0.5f);
    // Any unit but frames reads as milliseconds, the model's default.
    const bool frames = (int)info.masterDelay.displayUnit.get() == 0;
    if (frames)
        v = delayMsToFrames (v, info.frameRate.get());
    delayLabel.setText (juce::String (v) + " " + TRANS (frames ? "FRAMES" : "MS").toUpperCase(), juce::dontSendNotification);
}

void MixerPanel::mixChanged (ZantorInfo::MixType m)
{
    const int mix = (int)m;
    // The live mix has no entry to choose for, so its selector is hidden.
    if (mix == ZantorInfo::mixStream)
        outputMixSelector->setVisible (false);
    else
    {
        outputMixSelector->mixMinusAvailable.set (mix >= 5 && mix <= 8);
        auto selection = ZantorInfo::OutputMixSelection (0);
        // Mix 6, for example, reads entry 5. A mix without an entry keeps the default of 0.
        if (auto* entry = mixerOutputMix::entryFor (model(), mix))
            selection = entry->get();
        // A value the selector has no button for shows as LIVE MIX; it is never written back.
        if ((int)selection < 0 || (int)selection > 2)
            selection = ZantorInfo::OutputMixSelection (0);
        // Setting the selector calls outputMixChosen() at once; the flag stops it from storing a
        // value that was merely shown, such as the 0 put in place of an unknown one.
        const juce::ScopedValueSetter<bool> showing (showingDeviceSelection, true);
        outputMixSelector->selection.set (selection);
        outputMixSelector->setVisible (true);
    }
    // outputMixChosen() returned early above, so the lock has to be worked out here.
    updateMixLocked();
    resized();
    // paint() draws the line between the two selectors only while the second is visible.
    repaint();
}

void MixerPanel::outputMixChosen (ZantorInfo::OutputMixSelection s)
{
    if (showingDeviceSelection)
        return;
    // A mix without an entry stores nothing, but the lock is still updated below.
    if (auto* entry = mixerOutputMix::entryFor (model(), (int)mixType.get()))
        entry->set (s);
    updateMixLocked();
}

void MixerPanel::updateMixLocked()
{
    // The strips are open to editing in the live mix, or in another mix whose selection is 2. The
    // lambda on mixLocked.changed shows the cover for every other case.
    mixLocked.set ((int)mixType.get() != ZantorInfo::mixStream && (int)outputMixSelector->selection.get() != 2);
}

void MixerPanel::openPage (int mode)
{
    // The page constants and the overlay's ModeType are matched by number alone, so both must keep
    // the same values.
    processingOverlay->mode.set (ZantorAudioProcessingOverlay::ModeType (mode));
}

void MixerPanel::stripDraggingChanged (Strip& strip, bool on)
{
    if (on)
    {
        // The starting x lets the first movement tell its direction in reorder().
        dragLastX = strip.getX();
        dragging = true;
        return;
    }
    dragLastX = -1;
    auto& info = model();
    // Writes the order to the model, and only where it differs. `dragging` is still true here
    // because every write calls updateStrips(), which would otherwise read a half-written order
    // back into the strips.
    for (auto& s : strips)
        if (s->isVisible())
        {
            auto& position = info.audioSources[(size_t)s->type].position;
            if (position.get() != s->position.get())
                position.set (s->position.get());
        }
    dragging = false;
    // Puts the released strip into its column and picks up model changes that were skipped during
    // the drag.
    updateStrips();
}

void MixerPanel::componentMovedOrResized (juce::Component& component, bool wasMoved, bool)
{
    if (!wasMoved)
        return;
    // resized() moves the other strips during a drag; their `dragging` is off, so those moves are
    // ignored and do not start another reorder.
    for (auto& s : strips)
        if (s.get() == &component && s->dragging.get())
        {
            reorder (*s);
            return;
        }
}

// Sorts the visible strips by an edge and numbers them from the left. The dragged strip is
// compared by its leading edge and the others by the edge it meets first, so places change as soon
// as they overlap. With strips 100 wide, one dragged left to x 95 has key 95 and its neighbour at
// 0 has key 100, so the dragged one comes first.
void MixerPanel::reorder (Strip& dragged)
{
    const int x = dragged.getX();
    const bool movingLeft = x < dragLastX;
    std::map<int, int> order;
    for (int i = 0; i < numStrips; ++i)
    {
        auto& s = *strips[(size_t)i];
        if (!s.isVisible())
            continue;
        int key;
        if (movingLeft)
        {
            key = &s == &dragged ? s.getRight() - stripWidth : s.getRight();
            // Two strips with the same edge would share a map key and one would be lost, so the
            // later one steps aside by 1.
            if (order.count (key) != 0)
                --key;
        }
        else
        {
            key = &s == &dragged ? s.getX() + stripWidth : s.getX();
            if (order.count (key) != 0)
                ++key;
        }
        order[key] = i;
    }
    // Positions become consecutive from 0: strips at 0, 2 and 5 end up at 0, 1 and 2. Only the
    // strips change here, not the model.
    int p = 0;
    for (const auto& [key, index] : order)
        strips[(size_t)index]->position.set (p++);
    dragLastX = x;
    // Moves the other strips to their new columns and leaves the dragged one under the mouse.
    resized();
}

void MixerPanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &delayLabel)
        openPage (ZantorAudioProcessingComponent::delayPage);
}

void MixerPanel::refreshMeters()
{
    for (auto& strip : strips)
        if (strip->isVisible())
            strip->updateMeter();
    processingOverlay->getProcessingComponent().refreshMeters();
    const auto key = deviceKey.get();
    if (key != emptySessionKey)
    {
        // Values 0 and 2 form one pair for the stereo meter and 1 and 3 the other, and each pair
        // goes through its own conversion.
        const auto& entry = session.findZantorMetersClient (key).masterMeter();
        masterMeter.levelsToPositionsWithOffset ({entry.value (0), entry.value (2)});
        masterMeter.levelsToPositions ({entry.value (1), entry.value (3)});
    }
}

void MixerPanel::timerCallback()
{
    refreshMeters();
}

void MixerPanel::paint (juce::Graphics& g)
{
    if (!outputMixSelector->isVisible())
        return;
    const auto from = mixSelector->getBounds();
    // A 1 px line at mid-height joins the two selectors.
    const float y = (float)from.getCentreY() - 0.5f;
    g.setColour (juce::Colour (0xffb7b7b7));
    g.fillRect (juce::Rectangle<float> ((float)from.getRight(), y, (float)(outputMixSelector->getX() - from.getRight()), 1.0f));
}

void MixerPanel::resized()
{
    using mixerLayout::roundEven;
    const int W = getWidth(), H = getHeight();
    // The width beyond 1080 is shared among ten gaps: 1200 gives 12, and 1105 gives 2.5, rounded
    // to 2. The outer two become the side margins.
    const int gap = roundEven ((W - 1080) / 10.0);
    const int C = juce::jmax (0, W - 2 * gap);
    // 38 px from a height of 58 upwards; at 50 the row shrinks to 30 to keep 10 px above and
    // below.
    const int row = juce::jmin (38, juce::jmax (0, H - 20));

    processingOverlay->setBounds (getLocalBounds());

    const int slot = juce::jmin (C, 253);
    // A row of 38 puts the selector at y 10 + 2 = 12, as 1.5 rounds to 2. If the content is
    // narrower than 253 px, the selector hangs over equally on both sides.
    mixSelector->setBounds (gap + roundEven ((slot - 253) / 2.0), 10 + roundEven ((row - 35) / 2.0), 253, 35);
    outputMixSelector->setTopLeftPosition (gap + 253 + 37, mixSelector->getY());
    masterLevorantButton->setBounds (gap + 253 + 37 + 327, 10, 38, row);
    delayButton->setBounds (masterLevorantButton->getRight() + 11, 10, 38, row);
    delayLabel.setBounds (delayButton->getRight() + 9, 10, juce::jmax (0, gap + C - (delayButton->getRight() + 9)), row);
    masterMeter.setBounds (gap + C - 14 - 205, 10 + roundEven ((row - 20) / 2.0), 205, 20);
    leftLabel.setBounds (masterMeter.getX() - 15, masterMeter.getY(), 15, 8);
    rightLabel.setBounds (masterMeter.getX() - 15, masterMeter.getY() + 12, 15, 8);

    const int top = 10 + row + 10;
    const int stripHeight = juce::jmax (0, H - top - 10);
    lockCover.setBounds (gap, top, C, stripHeight);
    stripContainer.setTopLeftPosition (gap, top);

    int right = 0;
    bool placed = false;
    for (auto& strip : strips)
    {
        const int p = strip->position.get();
        if (!strip->isVisible() || !mixerLayout::isPlacedPosition (p))
            continue;
        placed = true;
        // A dragged strip keeps the bounds the mouse gave it, yet its column still counts towards
        // `right`.
        if (strip->dragging.get())
            dragging = true;
        else
            strip->setBounds (p * (stripWidth + gap), 0, stripWidth, stripHeight);
        right = juce::jmax (right, p * (stripWidth + gap) + stripWidth);
    }
    // The container and the drag limits stay fixed during a drag, so the strip keeps moving within
    // the same area.
    if (dragging)
        return;
    stripContainer.setSize (right, stripHeight);
    // Required amounts as large as the container keep a dragged strip wholly inside it.
    stripConstrainer.setMinimumOnscreenAmounts (stripHeight, right, stripHeight, right);
    // Follows the last strip. With none placed the container is 0 wide, and the button starts at
    // the left margin without a further gap.
    newStripButton->setBounds (stripContainer.getRight() + (placed ? gap : 0), top, stripWidth, stripHeight);
}
