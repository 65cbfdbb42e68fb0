/*
 * Shows and edits the bound pad's choice between two censor sounds and previews the custom one
 * through a player shared with other pages. A click writes a value to the pad or calls the
 * assigner, and the look of the controls then follows from the pad's property callbacks, not from
 * the click handler. Control enters through four signals connected in the constructor and two
 * listeners that bindPad moves from pad to pad. The player's state comes back the same way, so the
 * play button and scrubber show what the player does. previewFile records which file this page
 * loaded, and the clean-up steps compare it with the player's file before emptying anything.
 */
#include "ui/console/pads/CensorPage.h"

#include "audio/players/FilePlayer.h"
#include "core/Session.h"
#include "media/PadAssigner.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/PadArtwork.h"

namespace
{
juce::File censorStartFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::Colour censorHeldDown (juce::Colour c)
{
    return ColourShading::scaled (c, ColourShading::slight);
}
} // namespace

//==============================================================================
CensorPage::CensorButton::CensorButton (int kind)
    : juce::Button (juce::String())
{
    setUpPadCaption (caption, juce::translate (kind == 0 ? "Beep Tone" : "Custom"), 15.0f, 0, false);
    addAndMakeVisible (caption);
    setDescription (caption.getText());
    // Gives the button its background and caption colours before the first paint, since neither
    // has a useful value until setSelected runs.
    setSelected (false);
}

void CensorPage::CensorButton::setSelected (bool s)
{
    selected = s;
    background = AppColours::get (s ? 112 : 111);
    caption.setColour (juce::Label::textColourId, AppColours::get (s ? 65 : 64));
    repaint();
}

// Ignores the hover and pressed flags: the face shows the selection, whose colour setSelected
// stored.
void CensorPage::CensorButton::paintButton (juce::Graphics& g, bool, bool)
{
    PadArtwork::paintLightenedFace (g, getLocalBounds().toFloat(), background, 3.5f);
}

void CensorPage::CensorButton::resized()
{
    caption.setBounds (getLocalBounds());
}

//==============================================================================
CensorPage::ActionButton::ActionButton (int k)
    : juce::Button (juce::String())
    , kind (k)
{
    setUpPadCaption (caption, juce::translate ("Clear"), 15.0f, 0, false);
    background = AppColours::get (111);
    if (kind == 2)
    {
        addAndMakeVisible (caption);
        setDescription (juce::translate ("Clear sound file."));
    }
    else if (kind == 0)
    {
        icon = PadArtwork::make (PadArtwork::Icon::smallFolder);
        // Fixes the size here; resized supplies the position once the button has bounds.
        iconBox = {0, 0, 22, 19};
        setDescription (juce::translate ("Load sound file."));
    }
    else
    {
        iconBox = {0, 0, 21, 22};
        setPlaying (false);
    }
}

// Rebuilds the icon on each change, because replaceColour alters the drawable itself and the two
// states need different shapes. The constructor calls this with false to set up icon, colour and
// description in one place.
void CensorPage::ActionButton::setPlaying (bool p)
{
    if (kind != 1)
        return;
    playing = p;
    icon = PadArtwork::make (p ? PadArtwork::Icon::stopSquare : PadArtwork::Icon::playTriangle);
    if (icon != nullptr)
    {
        if (p)
            icon->replaceColour (AppColours::get (1), AppColours::get (0));
        else
            icon->replaceColour (AppColours::get (0), AppColours::get (1));
    }
    background = AppColours::get (p ? 112 : 111);
    setDescription (juce::translate (p ? "Stop" : "Play"));
    // Comes after setDescription so that the new state is what is spoken. A button that is not on
    // screen, as during construction, stays silent.
    if (isShowing())
        AccessibilityAnnouncer::announce (getDescription());
    repaint();
}

// Centres the icon with integer halves. A 118 by 40 button puts the 22 by 19 folder at x = 59 - 11
// = 48 and y = 20 - 9 = 11.
void CensorPage::ActionButton::resized()
{
    if (kind == 2)
        caption.setBounds (getLocalBounds());
    else
        iconBox.setPosition (getWidth() / 2 - iconBox.getWidth() / 2, getHeight() / 2 - iconBox.getHeight() / 2);
}

void CensorPage::ActionButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    // The play button keeps the colour that setPlaying chose, even while pressed; the other two
    // shade their face and fade their content to 0.4 instead.
    const auto face = kind == 1 ? background : (down ? censorHeldDown (AppColours::get (111)) : AppColours::get (111));
    g.setColour (face);
    g.fillRoundedRectangle (bounds, 3.0f);
    if (kind == 2)
        caption.setAlpha (down ? 0.4f : 1.0f);
    else
        PadArtwork::drawCentred (g, icon.get(), iconBox, kind == 0 && down ? 0.4f : 1.0f);
}

//==============================================================================
CensorPage::CensorScrubber::CensorScrubber()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

// Calls resized by hand because the bar and knob paths are built there from the progress, and JUCE
// would not call it when the size stays the same.
void CensorPage::CensorScrubber::setProgress (float p)
{
    progress = juce::jlimit (0.0f, 1.0f, p);
    resized();
    repaint();
}

void CensorPage::CensorScrubber::resized()
{
    // Centres the 355 by 5 track through its half sizes. At the full width of 373 this leaves 9
    // pixels on either side, enough for the knob, which reaches 7 pixels past the track's ends at
    // progress 0 and 1.
    track.setPosition ((float)getWidth() * 0.5f - 177.5f, (float)getHeight() * 0.5f - 2.5f);
    bar.clear();
    // Rounds the left corners alone; the square right end lies under the knob. At progress 0.5 the
    // bar is 177.5 pixels long and the knob is centred on its end.
    bar.addRoundedRectangle (track.getX(), track.getY(), progress * track.getWidth(), track.getHeight(), cornerSize, cornerSize, true, false,
                             true, false);
    knob.clear();
    knob.addEllipse (track.getX() + progress * track.getWidth() - 7.0f, track.getY() + 2.5f - 7.0f, 14.0f, 14.0f);
}

void CensorPage::CensorScrubber::paint (juce::Graphics& g)
{
    g.setColour (AppColours::get (86));
    g.fillRoundedRectangle (track, cornerSize);
    g.setColour (AppColours::get (87));
    g.fillPath (bar);
    g.fillPath (knob);
}

//==============================================================================
CensorPage::CensorPage (TdSyncTypes::SoundPads& p, Property_Base<int>& selected, juce::AudioFormatManager& f, Session& s,
                        Property_Base<UID>& device, PadAssigner& a, Property_Base<int>& assigned, FilePlayer& fp,
                        sigslot::signal<>& stopPreview, DirectoryChooser& c)
    : pads (p)
    , selectedPad (selected)
    , formats (f)
    , deviceSession (s)
    , currentDevice (device)
    , assigner (a)
    , assignedPad (assigned)
    , player (fp)
    , chooser (c)
    , lastLocation (censorStartFolder())
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setUpPadCaption (description, juce::translate ("While pressed, a sound will play and all channels will be muted."), 15.0f);
    addAndMakeVisible (description);
    for (juce::Button* b : std::initializer_list<juce::Button*>{&beepToneButton, &customButton, &loadButton, &playButton, &clearButton})
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }
    addAndMakeVisible (scrubber);
    setOpaque (false);

    selection = selectedPad.changed.connect ([this] (int index)
                                             { bindPad (index); });
    playingConnection = player.isPlaying.changed.connect ([this] (bool playing)
                                                          { onPlayingChanged (playing); });
    positionConnection = player.positionProportion.changed.connect ([this] (float position)
                                                                    { scrubber.setProgress (position); });
    stopConnection = stopPreview.connect ([this]
                                          { stopOwnPreview(); });
    // The signal reports later changes, so the pad that is already selected has to be bound here.
    bindPad (selectedPad.get());
}

// Cuts the callbacks before any member they use is destroyed. A file chooser that is still open is
// not cut here; its callback checks the alive token instead.
CensorPage::~CensorPage()
{
    selection.disconnect();
    playingConnection.disconnect();
    positionConnection.disconnect();
    stopConnection.disconnect();
    customListener.clear();
    fileListener.clear();
}

// Drops both listeners before the pad pointer is replaced, while the old record is still held by
// it. With no record the controls keep their last look, and the null checks in the other methods
// turn clicks and refreshes into no-ops.
void CensorPage::bindPad (int padIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    customListener.clear();
    fileListener.clear();
    pad = pads.get (padIndex);
    if (pad == nullptr)
        return;
    customListener.listen (pad->padMixerCensorCustom, *this);
    fileListener.listen (pad->padFilePath, *this);
    // Runs the first refresh by hand. The cast selects the bool overload over the string one; the
    // argument itself is not read.
    syncPropertyChanged (static_cast<SyncPropertyBase<bool>&> (pad->padMixerCensorCustom));
}

void CensorPage::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    if (pad == nullptr)
        return;
    const bool custom = pad->padMixerCensorCustom.get();
    beepToneButton.setSelected (!custom);
    customButton.setSelected (custom);
    refreshControls();
}

void CensorPage::syncPropertyChanged (SyncPropertyBase<juce::String>&)
{
    if (pad != nullptr)
        refreshControls();
}

// Loading needs custom mode, while playing and clearing need a file as well. A custom pad without
// a file thus offers Load alone, and a beep pad that still has a file offers none of the three and
// dims the scrubber.
void CensorPage::refreshControls()
{
    if (pad == nullptr)
        return;
    const bool custom = pad->padMixerCensorCustom.get();
    const bool hasFile = pad->padFilePath.get().isNotEmpty();
    loadButton.setEnabled (custom);
    playButton.setEnabled (custom && hasFile);
    clearButton.setEnabled (custom && hasFile);
    for (juce::Button* b : std::initializer_list<juce::Button*>{&loadButton, &playButton, &clearButton})
        b->setAlpha (b->isEnabled() ? 1.0f : 0.4f);
    scrubber.setAlpha (custom && hasFile ? 1.0f : 0.4f);
    repaint();
}

void CensorPage::buttonClicked (juce::Button* button)
{
    if (pad == nullptr || selectedPad.get() == -1)
        return;
    const bool custom = pad->padMixerCensorCustom.get();
    if (button == &beepToneButton)
    {
        // Writes when the value differs, so pressing the button that is already selected sends
        // nothing.
        if (custom)
            pad->padMixerCensorCustom.setAsync (false);
    }
    else if (button == &customButton)
    {
        if (!custom)
            pad->padMixerCensorCustom.setAsync (true);
    }
    else if (button == &loadButton)
    {
        load();
    }
    else if (button == &playButton)
    {
        togglePreview();
    }
    else if (button == &clearButton)
    {
        const int index = selectedPad.get();
        assigner.clearPadSound (currentDevice.get().toUint64(), index);
        // Gives the pad its default name back, counted from one: index 4 becomes "Mixer5". The
        // custom setting is not written here.
        pad->padName.setAsync (juce::translate ("Mixer") + juce::String (index + 1));
    }
}

void CensorPage::load()
{
    // The last file may have been deleted or its drive removed since it was chosen, in which case
    // the documents folder is used.
    const auto start = lastLocation.exists() ? lastLocation : censorStartFolder();
    chooser.chooseFile (juce::translate ("Please select a file to import"), start, formats.getWildcardForAllFormats(),
                        [this, token = std::weak_ptr<bool> (alive)] (const juce::File& chosen)
                        {
                            // A cancel, a folder or a file that is gone changes nothing.
                            if (token.expired() || chosen.getFullPathName().isEmpty() || !chosen.existsAsFile())
                                return;
                            // Reads the selection when the answer arrives, not when the chooser
                            // was opened, so the file goes to the pad selected at that moment.
                            const int index = selectedPad.get();
                            if (index < 0)
                                return;
                            lastLocation = chosen;
                            // Set before the assigner is started, so that code which reads the
                            // target while the assigner reports finds this pad.
                            assignedPad.set (index);
                            assigner.assignSoundFile (currentDevice.get().toUint64(), index, chosen.getFullPathName());
                        });
}

// Builds the path from the drive, the pad's number counted from one and the bare file name. With
// drive "/media/card", selected index 2 and pad path "C:\sounds\horn.wav" the result is
// "/media/card/3/horn.wav".
juce::String CensorPage::previewPath() const
{
    if (pad == nullptr)
        return {};
    const auto path = pad->padFilePath.get();
    // Strips either kind of separator, since the stored path may come from another platform. A
    // name without separators passes through whole.
    const auto fileName = path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    const auto folder = deviceSession.getConsoleState (currentDevice.get()).drivePath.get();
    // Without mounted storage the folder would be the file-system root.
    if (folder.isEmpty() || fileName.isEmpty())
        return {};
    return folder + "/" + juce::String (selectedPad.get() + 1) + "/" + fileName;
}

void CensorPage::togglePreview()
{
    // Stops whatever the player is playing, also a sound that another page started.
    if (player.isPlaying.get())
    {
        player.stop();
        return;
    }
    const auto path = previewPath();
    if (path.isEmpty())
        return;
    // Claims the file as this page's own just when it loads it here. A path that was already in
    // the player is played without being claimed, so it is not emptied afterwards.
    if (juce::File (path).existsAsFile() && player.filePath.get() != path)
    {
        player.filePath.set (path);
        previewFile = path;
    }
    player.setPosition (0);
    if (player.loop.get())
        player.loop.set (false);
    player.fadeInEndProportion = 0.0001;
    player.fadeOutStartProportion = 0.999;
    player.play();
}

void CensorPage::onPlayingChanged (bool playing)
{
    playButton.setPlaying (playing);
    // Emptied so that the next preview loads the file afresh; another page's file stays.
    if (!playing && previewFile.isNotEmpty() && player.filePath.get() == previewFile)
    {
        player.filePath.set ({});
        previewFile = {};
    }
    repaint();
}

// If stop reports the change at once, onPlayingChanged has already emptied both values, and the
// last two lines set them to empty again.
void CensorPage::stopOwnPreview()
{
    if (previewFile.isEmpty() || player.filePath.get() != previewFile)
        return;
    if (player.isPlaying.get())
        player.stop();
    player.filePath.set ({});
    previewFile = {};
}

// Lays out two rows from the right edge inwards. At width 700 the right edge is 675, so Clear
// starts at 557, Play at 431 and Load at 305, with gaps of 8. At width 300 Clear shrinks to the 77
// pixels beside the Custom button, and Play and Load get no width instead of overlapping it.
void CensorPage::resized()
{
    const int w = getWidth();
    const int inner = juce::jmax (0, w - 50);
    description.setBounds (0, 0, w, 76);
    int right = 25 + inner;
    // Moves `right` to the new control's left edge and returns its width. Callers store the width
    // before calling setBounds, because C++ does not fix the order in which arguments are
    // evaluated and `right` must be read after the move.
    const auto fromRight = [&right] (int width, int left)
    {
        const int wd = juce::jmin (width, juce::jmax (0, right - left));
        right -= wd;
        return wd;
    };
    beepToneButton.setBounds (25, 76, juce::jmin (173, inner), 40);
    {
        const int wd = fromRight (373, beepToneButton.getRight());
        scrubber.setBounds (right, 76, wd, 40);
    }
    right = 25 + inner;
    customButton.setBounds (25, 124, juce::jmin (173, inner), 40);
    int wd = fromRight (118, customButton.getRight());
    clearButton.setBounds (right, 124, wd, 40);
    right -= juce::jmin (8, juce::jmax (0, right - customButton.getRight()));
    wd = fromRight (118, customButton.getRight());
    playButton.setBounds (right, 124, wd, 40);
    right -= juce::jmin (8, juce::jmax (0, right - customButton.getRight()));
    wd = fromRight (118, customButton.getRight());
    loadButton.setBounds (right, 124, wd, 40);
}
