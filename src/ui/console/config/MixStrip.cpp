/*
 * Shows and edits one channel's source in the selected mix. Activation starts the listeners; a
 * change of source repoints the input source record and rebuilds icon, button and fader, and a
 * change of mix swaps the listeners on the send. currentSend() is the shared lookup behind
 * binding, drawing and writing, and its null result means there is nothing to edit. User moves
 * travel from the slider through movedByUser to faderMoved, while console values enter through the
 * level property, which moves the slider silently, so they are not echoed back.
 */
#include "ui/console/config/MixStrip.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/console/config/MixType.h"
#include "ui/console/config/RoutingIcons.h"

#include <array>
#include <cmath>

juce::String sourceDisplayName (int source)
{
    // The position in the array is the source number, so the order must not change: 4 is "Stereo 1
    // and 2". Sources 12 to 15 pass hasSource() but have no name here and yield the single space.
    static const std::array<const char*, 12> names{"Combo 1", "Combo 2", "Combo 3", "Combo 4", "Stereo 1 and 2", "Stereo 2 and 3",
                                                   "Stereo 3 and 4", "USB 1 Main", "USB 1 Comms", "USB 2 Main", "Bluetooth", "Soundpads"};

    if (source < 0 || source >= (int)names.size())
        return " ";

    return juce::translate (names[(size_t)source]) + " ";
}

//==============================================================================
MixStripFader::MixStripFader()
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (0.0, 1.0, 0.01);
    slider.setLookAndFeel (&lookAndFeel);
    slider.addListener (this);
    addAndMakeVisible (slider);

    // Setting the slider without notification keeps sliderValueChanged, and with it movedByUser,
    // from running for a level that came from code.
    connections.emplace_back (level.changed.connect ([this] (float v)
                                                     { slider.setValue (v, juce::dontSendNotification);
                                                       repaint(); }));
    connections.emplace_back (anchor.changed.connect ([this] (float)
                                                      { repaint(); slider.repaint(); }));
    connections.emplace_back (linked.changed.connect ([this] (bool)
                                                      { repaint(); slider.repaint(); }));
    connections.emplace_back (muted.changed.connect ([this] (bool v)
                                                     { mutedChanged (v); }));
    // Gives the thumb its first colour; the connection above acts on later changes.
    mutedChanged (false);
}

MixStripFader::~MixStripFader()
{
    // The lambdas touch the slider, so they are disconnected first. The slider then lets go of the
    // look-and-feel, which a component must not use once it is destroyed.
    connections.clear();
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
}

bool MixStripFader::showsReferenceMarks() const noexcept
{
    // The tolerance matches one slider step: 0.70 and 0.71 lie within 0.01 of 0.709 and show the
    // triangles, 0.69 and 0.72 do not.
    return std::abs (referenceLevel - level.get()) <= 0.01f;
}

void MixStripFader::sliderValueChanged (juce::Slider*)
{
    const auto v = (float)slider.getValue();
    // The level is stored before the signal goes out, so a receiver that reads it sees the new
    // value.
    level.set (v);
    movedByUser (v);
}

void MixStripFader::mutedChanged (bool isMuted)
{
    slider.setColour (juce::Slider::thumbColourId, AppColours::get (isMuted ? 80 : 1));
    repaint();
}

void MixStripFader::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, 25);
    // The slider keeps its size and is centred on the space below the top 25 pixels, reaching 3
    // pixels past a 95 pixel track at both ends. A height of 120 gives y = 22; at 100 the y moves
    // up to 12 and the slider overhangs equally above and below.
    slider.setBounds ((w - 27) / 2, top - 3 + (juce::jmin (h - top, 95) - 95) / 2, 27, 101);
}

void MixStripFader::paint (juce::Graphics& g)
{
    const auto b = slider.getBounds().toFloat();
    const float hh = juce::jmax (0.0f, b.getHeight() - 6.0f);
    // Turns the reference level into a y position, measured up from the track's bottom. With the
    // slider at y = 22 and 101 high, hh is 95 and yRef is 22 + 3 + 95 - 67.4 + 2, about 54.6.
    const float yRef = b.getY() + 3.0f + hh - hh * referenceLevel + 2.0f;

    g.setColour (juce::Colour (0xff949494));
    g.fillRect (juce::Rectangle<float> (12.0f, yRef - 1.0f, 11.0f, 2.0f));

    if (!showsReferenceMarks())
        return;

    const float w = (float)getWidth();
    g.setColour (AppColours::get (1));

    auto triangle = [&g] (juce::Point<float> a, juce::Point<float> b2, juce::Point<float> c)
    {
        juce::Path p;
        p.addTriangle (a, b2, c);
        g.fillPath (p.createPathWithRoundedCorners (2.0f));
    };
    // The two triangles point inwards at the reference height, from the left and the right of the
    // track.
    triangle ({11.0f, yRef - 5.0f}, {11.0f, yRef + 5.0f}, {20.0f, yRef});
    triangle ({w - 13.0f, yRef - 5.0f}, {w - 13.0f, yRef + 5.0f}, {w - 22.0f, yRef});
}

//==============================================================================
MixStrip::MixStrip (SyncTree& tree, Property_Base<int>& mix, Property_Base<bool>& isActive, int channelIndex,
                    Property_Base<UID>& selectedDevice, HidDevices& devices)
    : selectedMix (mix)
    , active (isActive)
    , channel (tree, channelIndex)
    , inputSource (tree, 0)
    , hidDevices (devices)
{
    const auto face = AppColours::get (118);
    linkButton.setColours (face, face, AppColours::get (2), AppColours::get (2));
    linkButton.setOpaque (false);
    linkButton.repaint();
    linkButton.addListener (this);

    addAndMakeVisible (fader);
    addAndMakeVisible (linkButton);

    // The console already selected decides the icons too, not only a later selection.
    if (const auto info = hidDevices.getDeviceInfo (selectedDevice.get().id))
        isBrisko = consoleFamilyOf (info->productId) == ConsoleFamily::brisko;

    activeConnection = active.changed.connect ([this] (bool v)
                                               { activeChanged (v); });
    deviceBinding.followKeyChanges (selectedDevice, [this] (UID key)
                                    { selectedDeviceChanged (key); });
}

MixStrip::~MixStrip()
{
    // The mix connections go first, so that no change of mix can bind a send again while the
    // listeners are being cleared.
    activeConnections.clear();
    activeConnection.disconnect();
    deviceBinding.stopFollowing();
    unbindMix();
    sourceListener.clear();
    channelListener.clear();
    linkButton.removeListener (this);
}

int MixStrip::getSource() const
{
    return (int)channel.channelInputSource.get();
}

bool MixStrip::hasSource() const
{
    // A source outside the sixteen (the console's mistake) has no records to bind to.
    const int s = getSource();
    return s >= 0 && s <= 15;
}

// Depends on inputSource already pointing at the channel's source, which sourceChanged() sees to
// with setIndex(). Null means the channel has no source or the selected mix is not a valid one,
// and callers must check for it.
TdSyncTypes::SourceMixSend* MixStrip::currentSend() const
{
    const int mix = selectedMix.get();

    if (!hasSource() || !isMixType (mix))
        return nullptr;

    return inputSource.mixSends[(size_t)mix].get();
}

std::size_t MixStrip::listenerCount() const noexcept
{
    return sourceListener.size() + channelListener.size() + sendListener.size() + levelListener.size();
}

void MixStrip::activeChanged (bool isActive)
{
    if (isActive)
    {
        sourceListener.listen (channel.channelInputSource, *this);
        channelListener.listen (channel.channelOutputMute, *this);
        // The values may have changed while the strip was not listening, so the handlers are run
        // by hand to catch up.
        syncPropertyChanged (channel.channelInputSource);
        syncPropertyChanged (channel.channelOutputMute);

        activeConnections.emplace_back (selectedMix.changed.connect ([this] (int m)
                                                                     { bindMix (m); }));
        // Releases the old send's listeners before the mix changes; the connection above binds the
        // new send afterwards.
        activeConnections.emplace_back (selectedMix.aboutToChange.connect ([this] (int)
                                                                           { unbindMix(); }));
        activeConnections.emplace_back (fader.movedByUser.connect ([this] (float v)
                                                                   { faderMoved (v); }));
        bindMix (selectedMix.get());
    }
    else
    {
        // Ends mix following and fader writes before the listeners are removed, so a later mix
        // change cannot bind an inactive strip.
        activeConnections.clear();
        unbindMix();
        sourceListener.clear();
        channelListener.clear();
    }
}

// The argument is ignored: currentSend() reads the selected mix itself. Without a send nothing is
// bound and the display stays as it is.
void MixStrip::bindMix (int)
{
    auto* send = currentSend();

    if (send == nullptr)
        return;

    sendListener.listen (send->mixLink, *this);
    sendListener.listen (send->mixDisabled, *this);
    levelListener.listen (send->mixLevelWithAnchor, *this);
    // Running the handlers shows the new send's state at once, without waiting for its next
    // change.
    syncPropertyChanged (send->mixDisabled);
    syncPropertyChanged (send->mixLink);
    syncPropertyChanged (send->mixLevelWithAnchor);
}

void MixStrip::unbindMix()
{
    sendListener.clear();
    levelListener.clear();
    // The pending state belongs to the send being left; kept, it would show the next one as
    // linked.
    pendingLink = false;
}

void MixStrip::sourceChanged()
{
    // Must come before setIndex(), since the listeners belong to the previous source's send.
    unbindMix();

    const int s = getSource();
    // Source 2, "Combo 3", gets its own icon on this family, and its black parts are turned white.
    const bool dedicated = isBrisko && s == 2;
    icon.reset();

    if (hasSource())
    {
        inputSource.setIndex (s);
        icon = makeSourceIcon (s, (int)inputSource.inputType.get(), dedicated);

        if (dedicated && icon != nullptr)
            icon->replaceColour (juce::Colours::black, juce::Colours::white);
    }

    setEnabled (hasSource());
    setAlpha (hasSource() ? 1.0f : 0.3f);
    linkButton.setVisible (hasSource());

    updateFader();
    updateLinkButton();
    repaint();

    // A device change can arrive while the page is inactive; the strip then refreshes its look but
    // binds nothing.
    if (active.get())
        bindMix (selectedMix.get());
}

void MixStrip::syncPropertyChanged (SyncPropertyBase<InputSourceType>&)
{
    sourceChanged();
}

void MixStrip::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    // Several bool properties share this handler and are told apart by address. The output mute
    // concerns the channel, not the send, so it just updates the fader.
    if (&property == &channel.channelOutputMute)
    {
        fader.muted.set (channel.channelOutputMute.get());
        return;
    }

    // Just the link property ends the pending state. A change of mixDisabled leaves it set, so the
    // button goes on showing linked.
    if (auto* send = currentSend(); send != nullptr && &property == &send->mixLink)
        pendingLink = false; // the console has answered

    updateLinkButton();
    updateFader();
    repaint();
}

void MixStrip::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Mix::LevelWithAnchorT>& property)
{
    // The cast relies on this handler being registered for SyncProperty objects alone, as
    // bindMix() does. Level 0 is the fader position and level 1 the anchor.
    const auto v = static_cast<SyncProperty<TdSyncTypes::Mix::LevelWithAnchorT>&> (property).get();
    fader.anchor.set (v.getLevel (1));

    if (hasSource())
        fader.level.set (v.getLevel (0));
}

void MixStrip::faderMoved (float newLevel)
{
    auto* send = currentSend();

    if (send == nullptr)
        return;

    // Only the level is the user's; the anchor goes back as the console sent it.
    auto value = send->mixLevelWithAnchor.get();
    value.level = newLevel;
    send->mixLevelWithAnchor.setAsync (value);
}

void MixStrip::selectedDeviceChanged (UID key)
{
    // A key the device list does not know keeps the previous family, and the strip is still
    // refreshed.
    if (const auto info = hidDevices.getDeviceInfo (key.id))
        isBrisko = consoleFamilyOf (info->productId) == ConsoleFamily::brisko;

    sourceChanged();
}

void MixStrip::buttonClicked (juce::Button*)
{
    auto* send = currentSend();

    if (send == nullptr)
        return;

    // One click moves one step round the cycle: linked asks for an unlink, unlinked becomes
    // disabled, and disabled asks for a link and is enabled again.
    if (send->mixLink.get())
    {
        send->mixUnlinkRequest.setAsync (true);
    }
    else if (!send->mixDisabled.get())
    {
        send->mixDisabled.setAsync (true);
    }
    else
    {
        send->mixLinkRequest.setAsync (true);
        send->mixDisabled.setAsync (false);
        // Shown linked until the console answers with its link state.
        pendingLink = true;
        updateLinkButton();
    }
}

void MixStrip::updateLinkButton()
{
    auto* send = currentSend();
    // The pending flag overrides both console values: with mixDisabled true, mixLink false and a
    // link pending, disabled is false and linked is true. Without a send both are false, which
    // selects the unlinked text.
    const bool disabled = send != nullptr && send->mixDisabled.get() && !pendingLink;
    const bool linked = send != nullptr && (send->mixLink.get() || pendingLink);

    MixLinkIcon image;

    if (disabled)
    {
        linkText = juce::translate ("Disabled. Click to enable linked.");
        image = MixLinkIcon::disabled;
    }
    else if (linked)
    {
        linkText = juce::translate ("Linked. Click to unlink.");
        image = MixLinkIcon::linked;
    }
    else
    {
        linkText = juce::translate ("Unlinked. Click to disable.");
        image = MixLinkIcon::unlinked;
    }

    // Parsing the picture is most of a refresh; a mix switch mostly keeps the link state.
    if (image != shownLinkIcon)
        if (auto drawable = makeMixLinkIcon (image))
        {
            linkButton.setImages (drawable.get());
            // Recorded only once a picture was made, so a failed attempt is repeated at the next
            // refresh.
            shownLinkIcon = image;
        }

    linkButton.imageIndent.set (0.2f);
    linkButton.setEnabled (linkEnabled);
    linkButton.setDescription (sourceDisplayName (getSource()) + " " + linkText);
}

void MixStrip::updateFader()
{
    auto* send = currentSend();
    // The fader follows the console's own link value, not the pending one, so it can lag behind
    // the button after a click.
    fader.linked.set (send != nullptr && send->mixLink.get());
    fader.setVisible (hasSource() && !(send != nullptr && send->mixDisabled.get()));

    const auto description = sourceDisplayName (getSource()) + " " + juce::translate ("Fader");
    fader.setDescription (description);
    fader.getSlider().setDescription (description);
}

float MixStrip::paintAlpha() const
{
    // Without a send this gives full strength, because sourceChanged() already dims the whole
    // component to 0.3 when there is no source.
    auto* send = currentSend();
    return send != nullptr && send->mixDisabled.get() ? 0.3f : 1.0f;
}

void MixStrip::resized()
{
    const int w = getWidth(), h = getHeight();
    const int faderHeight = juce::jmin (h, 120);
    fader.setBounds (0, 0, w, faderHeight);
    // The button sits at the bottom and yields to the fader: a height of 178 gives it 41 pixels
    // from y = 137, a height of 140 just the 20 below the fader.
    const int buttonHeight = juce::jmin (41, h - faderHeight);
    linkButton.setBounds (0, h - buttonHeight, w, buttonHeight);
}

void MixStrip::paint (juce::Graphics& g)
{
    const float a = paintAlpha();
    const auto colour = AppColours::get (118).withAlpha ((juce::uint8)juce::roundToInt (a * 255.0f));
    const int w = getWidth();
    const int boxHeight = juce::jmin (getHeight(), 178);

    g.setColour (colour);
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, w, boxHeight).toFloat(), 6.0f);

    if (icon != nullptr)
    {
        // The icon is centred in the box's lowest 55 pixels with a 12 pixel inset: a box of 178
        // gives an area from y = 135, 31 high.
        const int band = juce::jmin (boxHeight, 55);
        const juce::Rectangle<float> area (12.0f, (float)(boxHeight - band + 12), (float)juce::jmax (0, w - 24), (float)juce::jmax (0, band - 24));
        icon->drawWithin (g, area, juce::RectanglePlacement::centred, a);
    }

    // With no source the button is hidden, so a plain block fills its place and the strip keeps
    // its shape.
    if (!linkButton.isVisible())
    {
        g.setColour (colour);
        g.fillRoundedRectangle (linkButton.getBounds().toFloat(), 6.0f);
    }
}
