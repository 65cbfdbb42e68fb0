/*
 * Draws and runs the playback controls: play and pause, skips, jumps to the previous or next
 * marker, and the switch between marker and dropout search. Clicks go to the player or to shared
 * properties, and the buttons' looks are then updated by the change handlers rather than by the
 * click itself. The jump targets come in through two properties, while markerSet holds the
 * selected recording's markers at the player's sample rate. That set decides whether the jumps are
 * enabled and how far a dropout selection reaches.
 */
#include "ui/recordings/TransportPanel.h"

#include "audio/players/FilePlayer.h"
#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/RecordingsArtwork.h"

#include <algorithm>

namespace
{
/** Gives a jump button its four images: as drawn, pressed a shade darker, disabled at half alpha. */
void setJumpImages (juce::DrawableButton& button, bool previous, juce::Colour flag)
{
    using namespace RecordingsArtwork;
    auto normal = jumpIcon (previous, flag, iconWhite);
    auto over = jumpIcon (previous, flag, iconWhite);
    auto down = jumpIcon (previous, flag, juce::Colour (0xffcfcfcf));
    auto disabled = jumpIcon (previous, flag, iconWhite.withAlpha ((juce::uint8)0x80));
    // JUCE's setImages copies the drawables, so the local ones may go when the function returns.
    button.setImages (normal.get(), over.get(), down.get(), disabled.get());
}
} // namespace

TransportPanel::PlayPauseButton::PlayPauseButton()
    : juce::Button ({})
{
    setDescription (juce::translate ("Play recording"));
}

void TransportPanel::PlayPauseButton::paintButton (juce::Graphics& g, bool, bool)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    g.setColour (AppColours::get (1));
    g.fillEllipse (getLocalBounds().toFloat());
    g.setColour (AppColours::get (0));
    // The icon sits 10 pixels inside the button, and its size stops at zero when the button is
    // under 20 pixels. At 45 by 45, W and H are both 25.
    const float W = std::max (0.0f, w - 20.0f), H = std::max (0.0f, h - 20.0f);
    if (getToggleState())
    {
        // The width is split in sevenths: margin 1, bar 2, gap 1, bar 2, margin 1. With W at 25
        // the bars start at about 13.6 and 24.3 and are 7.1 wide.
        g.fillRect (10.0f + W / 7.0f, 10.0f + W / 14.0f, W / 3.5f, H - W / 7.0f);
        g.fillRect (10.0f + 2.0f * W / 7.0f + W / 3.5f, 10.0f + W / 14.0f, W / 3.5f, H - W / 7.0f);
        return;
    }
    juce::Path triangle;
    // The left edge is at 16 rather than 10 so that the triangle looks centred: at 45 pixels wide
    // its centroid is (16 + 16 + 35) / 3, about 22.3.
    triangle.addTriangle (16.0f, 10.0f, 16.0f, h - 10.0f, w - 10.0f, h / 2.0f);
    g.fillPath (triangle);
}

TransportPanel::TransportPanel (FilePlayer& filePlayer, CorvaneContents& model, Property_Base<BaseSessionInfo::UID>& deviceKey,
                                Property_Base<uint64_t>& next, Property_Base<uint64_t>& previous, Property_Base<MarkerSearch>& search)
    : player (filePlayer)
    , contents (model)
    , nextTarget (next)
    , previousTarget (previous)
    , markerSearch (search)
    , playPauseButton (std::make_unique<PlayPauseButton>())
{
    using namespace RecordingsArtwork;
    setJumpImages (nextMarkerButton, false, jumpGreen);
    setJumpImages (previousMarkerButton, true, jumpGreen);
    auto flag = searchFlag (searchGreen);
    markerSearchButton.setImages (flag.get());
    markerSearchButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0xff292929));
    auto back = skipIcon (false);
    backButton.setImages (back.get());
    auto forward = skipIcon (true);
    forwardButton.setImages (forward.get());

    nextMarkerButton.setDescription (juce::translate ("Jump to next marker"));
    previousMarkerButton.setDescription (juce::translate ("Jump to previous marker"));
    markerSearchButton.setDescription (juce::translate ("Marker Search"));
    backButton.setDescription (juce::translate ("Jump back 15 seconds"));
    forwardButton.setDescription (juce::translate ("Jump forwards 30 seconds"));

    noticeLabel.setFont (AppFonts::getFont (13.0f, 0));
    noticeLabel.setColour (juce::Label::textColourId, AppColours::get (1));
    noticeLabel.setJustificationType (juce::Justification::centredLeft);
    // The notice lets mouse clicks through to whatever is beneath it.
    noticeLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (noticeLabel);
    addChildComponent (*playPauseButton);
    addChildComponent (nextMarkerButton);
    addChildComponent (previousMarkerButton);
    addChildComponent (markerSearchButton);
    addAndMakeVisible (backButton);
    addAndMakeVisible (forwardButton);
    // These four share buttonClicked, which tells them apart by address; the two skip buttons use
    // onClick instead.
    for (juce::Button* b : {(juce::Button*)playPauseButton.get(), (juce::Button*)&nextMarkerButton, (juce::Button*)&previousMarkerButton,
                            (juce::Button*)&markerSearchButton})
        b->addListener (this);
    backButton.onClick = [this]
    { player.skipBackward(); };
    forwardButton.onClick = [this]
    { player.skipForward(); };

    connections.emplace_back (contents.selectedIndex.changed.connect ([this] (int32_t index)
                                                                      { onSelectedIndexChanged (index); }));
    connections.emplace_back (player.files.changed.connect ([this] (const juce::StringArray& files)
                                                            { onFilesChanged (files); }));
    // A new player rate makes the scaled positions in markerSet stale, so the current selection is
    // run through again.
    connections.emplace_back (player.sampleRate.changed.connect ([this] (double)
                                                                 { onSelectedIndexChanged (contents.selectedIndex.get()); }));
    connections.emplace_back (player.isPlaying.changed.connect ([this] (bool playing)
                                                                { onPlayingChanged (playing); }));
    // An output turning up removes the reason for the notice; losing one shows nothing until Play
    // is pressed.
    connections.emplace_back (player.outputAvailable.changed.connect ([this] (bool available)
                                                                      {
                                                                          if (available)
                                                                              setNotice ({}); }));
    connections.emplace_back (nextTarget.changed.connect ([this] (uint64_t v)
                                                          { onNextTargetChanged (v); }));
    connections.emplace_back (previousTarget.changed.connect ([this] (uint64_t v)
                                                              { onPreviousTargetChanged (v); }));
    connections.emplace_back (markerSearch.changed.connect ([this] (MarkerSearch m)
                                                            { onMarkerSearchChanged (m); }));
    deviceBinding.followKeyChanges (deviceKey, [this] (BaseSessionInfo::UID k)
                                    { onDeviceChanged (k); });
    // Applies the present selection and files, since the connections bring later changes. The play
    // and jump buttons were added hidden and appear here if a file is already loaded.
    onSelectedIndexChanged (contents.selectedIndex.get());
    onFilesChanged (player.files.get());
}

TransportPanel::~TransportPanel()
{
    // Handlers use playPauseButton through its pointer, so both the binding and the connections
    // end before it is reset.
    deviceBinding.stopFollowing();
    connections.clear();
    playPauseButton.reset();
}

void TransportPanel::buttonClicked (juce::Button* button)
{
    if (button == &previousMarkerButton || button == &nextMarkerButton)
    {
        const auto target = (button == &nextMarkerButton ? nextTarget : previousTarget).get();
        player.setPosition (target);
        // In dropout search a jump also selects the audio around the target; in marker search it
        // just moves the playhead.
        if (markerSearch.get() == searchDropouts)
            selectAroundTarget (target);
    }
    else if (button == &markerSearchButton)
        markerSearch.set ((MarkerSearch)((markerSearch.get() + 1) % 2));
    else if (button == playPauseButton.get())
    {
        if (player.isPlaying.get())
            player.pause();
        // Played to no device, the button would turn to Pause with nothing heard and the
        // playhead still: it stays Play and says why.
        else if (!player.outputAvailable.get())
            setNotice (juce::translate (noOutputText));
        else
            player.play();
    }
}

// Selects from ten seconds before the target to ten seconds after it, or after the dropout's end
// if a dropout starts there. At 48000 Hz, ten is 480000: a target of 1000000 in a long file gives
// 520000 to 1480000, and a dropout ending at 1200000 moves the end to 1680000.
void TransportPanel::selectAroundTarget (uint64_t a)
{
    const auto ten = (uint64_t)(player.sampleRate.get() * 10.0);
    const auto len = player.getLengthInSamples();
    // The very start and end of the file get no selection, though the playhead has already moved
    // there.
    if (a == 0 || a == len)
        return;
    // The test comes before the subtraction because a - ten is unsigned and would wrap for a
    // target in the first ten seconds.
    const bool cut = a < ten + 1;
    const uint64_t start = cut ? 0 : a - ten;
    auto end = std::min (a + ten, len);
    for (const auto& range : markerSet.dropoutRanges)
        if ((uint64_t)range.start == a)
        {
            end = std::min ((uint64_t)range.end + ten, len);
            break;
        }
    // A selection starting at 0 never reaches the full length: with len 400000 and a target of
    // 100000 it runs from 0 to 399999.
    if (cut && end == len && len > 0)
        end = len - 1;
    contents.selectionStart.set (start);
    contents.selectionEnd.set (end);
}

void TransportPanel::onSelectedIndexChanged (int32_t index)
{
    // The markers count at the recording's rate, the jumps and the selection at the player's.
    markerSet = index >= 0 ? markersAtRate (contents.getEntry (index).markers, player.sampleRate.get()) : MarkerList{};
    onNextTargetChanged (nextTarget.get());
    onPreviousTargetChanged (previousTarget.get());
}

void TransportPanel::onNextTargetChanged (uint64_t value)
{
    nextMarkerButton.setEnabled (value != noMarkerTarget && !markerSet.markers.empty());
}

void TransportPanel::onPreviousTargetChanged (uint64_t value)
{
    previousMarkerButton.setEnabled (value != noMarkerTarget && !markerSet.markers.empty());
}

void TransportPanel::onFilesChanged (const juce::StringArray& files)
{
    // A list whose first name is empty counts as nothing loaded. The marker search button is not
    // touched here; its visibility follows the device.
    const bool loaded = !files.isEmpty() && files[0].isNotEmpty();
    playPauseButton->setVisible (loaded);
    nextMarkerButton.setVisible (loaded);
    previousMarkerButton.setVisible (loaded);
    repaint();
}

void TransportPanel::onPlayingChanged (bool playing)
{
    if (isShowing())
        AccessibilityAnnouncer::announce (juce::translate (playing ? "Recording playing" : "Recording Paused"));
    // Set without notification, since JUCE would otherwise send a click, and buttonClicked would
    // act on the player again.
    playPauseButton->setToggleState (playing, juce::dontSendNotification);
    playPauseButton->setDescription (juce::translate (playing ? "Pause recording" : "Play recording"));
    playPauseButton->repaint();
}

void TransportPanel::onMarkerSearchChanged (MarkerSearch mode)
{
    using namespace RecordingsArtwork;
    if (mode != searchMarkers && mode != searchDropouts)
    {
        for (auto* b : {&markerSearchButton, &nextMarkerButton, &previousMarkerButton})
            b->setImages (nullptr);
        return;
    }
    const auto jump = mode == searchMarkers ? jumpGreen : dropoutRed;
    auto flag = searchFlag (mode == searchMarkers ? searchGreen : dropoutRed);
    auto next = jumpIcon (false, jump, iconWhite);
    auto previous = jumpIcon (true, jump, iconWhite);
    markerSearchButton.setImages (flag.get());
    nextMarkerButton.setImages (next.get());
    previousMarkerButton.setImages (previous.get());
}

void TransportPanel::onDeviceChanged (BaseSessionInfo::UID key)
{
    const bool recorder = DeviceClass::isTransmitter (key.deviceClass);
    markerSearchButton.setVisible (recorder);
    // With the search button hidden the user could not leave dropout search, so the mode goes back
    // to markers, which also restores the green images.
    if (!recorder && markerSearch.get() != searchMarkers)
        markerSearch.set (searchMarkers);
}

void TransportPanel::setNotice (const juce::String& text)
{
    // An unchanged text stops here, so pressing Play repeatedly without an output announces the
    // notice once.
    if (noticeLabel.getText() == text)
        return;
    noticeLabel.setText (text, juce::dontSendNotification);
    noticeLabel.setVisible (text.isNotEmpty());
    if (text.isNotEmpty() && isShowing())
        AccessibilityAnnouncer::announce (text);
}

void TransportPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (29));
}

void TransportPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto bounds = getLocalBounds();
    // The left edge of the centred play button, from which the other cells are measured with gaps
    // of 15 pixels. At a width of 600, c is 277 and the forward button starts at 337, 15 past the
    // play button's end at 322.
    const int c = (w - 45) / 2;
    // A piece that does not fit shrinks to its share of the room and stays centred in its cell.
    auto place = [&] (juce::Component& comp, int x, int cw, int ch)
    {
        const juce::Rectangle<int> cell (x, (h - ch) / 2, cw, ch);
        // In a height of 30 the play button's cell runs from -7 to 38 and is cut to 0 to 30. A
        // cell wholly outside the panel gives an empty rectangle, so its button takes no space.
        const auto fitted = cell.getIntersection (bounds);
        comp.setBounds (fitted.withSizeKeepingCentre (fitted.getWidth(), juce::jmin (fitted.getHeight(), ch)));
    };
    place (*playPauseButton, c, 45, 45);
    place (forwardButton, c + 60, 33, 36);
    place (nextMarkerButton, c + 108, 24, 24);
    place (backButton, c - 48, 33, 36);
    place (previousMarkerButton, c - 87, 24, 24);
    place (markerSearchButton, c - 134, 32, 32);
    // The notice takes the room left of the marker search button's cell.
    noticeLabel.setBounds (10, 0, std::max (0, c - 134 - 20), h);
}
