/*
 * Shows the sound options of the selected pad and turns clicks and file drops into property writes
 * or calls on the PadAssigner. The page and its mode buttons each connect to selectedPad.changed;
 * on a change, each fetches the pad and moves its own property listeners to it. A mode button's
 * click writes to the pad, and the listeners then refresh the look and the enabled states. Import
 * and export finish in callbacks that check a weak token to the page first. The dragging property
 * switches between two layouts that share iconArea.
 */
#include "ui/console/pads/PadsSoundPage.h"

#include "core/Session.h"
#include "media/PadAssigner.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadFileDrops.h"

namespace
{
using Icon = PadArtwork::Icon;

// What a mode button shows for one property value. The text points at string literals, so copies
// of the struct stay valid without owning anything.
struct ModeLook
{
    const char* text;
    Icon icon;
    bool recoloured;
};

// Mode 1 and every value other than 0 and 2 take the default branch, so a mode of 7 would also
// show as Hold.
ModeLook holdLook (int mode)
{
    switch (mode)
    {
    case 0:
        return {"Toggle", Icon::toggleMode, true};
    case 2:
        return {"One Shot", Icon::oneShotMode, true};
    default:
        return {"Hold", Icon::holdMode, false};
    }
}

std::unique_ptr<juce::Drawable> makeLook (const ModeLook& look)
{
    return look.recoloured ? PadArtwork::makeRecoloured (look.icon, AppColours::get (0), AppColours::get (1)) : PadArtwork::make (look.icon);
}

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
} // namespace

//==============================================================================
PadsSoundPage::FileButton::FileButton (std::unique_ptr<juce::Drawable> d, const juce::String& t, bool dims)
    : juce::Button (juce::String())
    , icon (std::move (d))
    , text (t)
    , dimsWhenDisabled (dims)
{
}

void PadsSoundPage::FileButton::resized()
{
    auto area = getLocalBounds();
    // The steps of 34, 30 and 17 match those in PadsSoundPage::resized(), which keeps both file
    // buttons level with the drop icon between them; change them together.
    area.removeFromTop (34);
    // Insets both sides to centre a slot about 37 wide. The halved inset rounds down: a width of
    // 166 gives (166 - 37) / 2 = 64, leaving 166 - 128 = 38.
    iconArea = area.removeFromTop (30).reduced ((getWidth() - 37) / 2, 0);
    area.removeFromTop (17);
    textArea = area.removeFromTop (juce::roundToInt (AppFonts::getFontWithPointHeight (14.0f, 0).getHeight()));
}

void PadsSoundPage::FileButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // The disabled look wins over the pressed one, but only for a button built with
    // dimsWhenDisabled. The same opacity goes to icon and caption so that they fade together.
    const float opacity = (dimsWhenDisabled && !isEnabled()) ? 0.3f : down ? 0.5f
                                                                           : 1.0f;
    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, opacity);
    g.setColour (AppColours::get (64).withMultipliedAlpha (opacity));
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.drawText (text, textArea, juce::Justification::centred, true);
}

//==============================================================================
PadsSoundPage::ModeButton::ModeButton (Kind k, TdSyncTypes::SoundPads& p, Property_Base<int>& selectedPad)
    : juce::Button (juce::String())
    , kind (k)
    , pads (p)
{
    label.setFont (AppFonts::getFontWithPointHeight (19.0f, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setAccessible (false);
    addAndMakeVisible (label);
    icon = kind == hold ? makeLook (holdLook (1)) : kind == loop ? PadArtwork::make (Icon::loopOn)
                                                                 : PadArtwork::make (Icon::replayOn);
    onClick = [this]
    { clickAction(); };
    // This only covers later changes. The first setPad() has to come from the owner once the
    // button is fully built, because setPad() calls bindTo(), which is pure virtual while this
    // constructor runs.
    selection = selectedPad.changed.connect ([this] (int index)
                                             { setPad (index); });
}

PadsSoundPage::ModeButton::~ModeButton()
{
    selection.disconnect();
}

void PadsSoundPage::ModeButton::setPad (int padIndex)
{
    // Holds a share of the pad's record, so the properties that the listener and clickAction() use
    // live at least as long as the button follows them.
    pad = pads.get (padIndex);
    bindTo (pad.get());
    // Changes are reported only from now on, so the value the pad already has must be loaded here.
    if (pad != nullptr)
        refresh();
}

// Rebuilds icon, text and description from the pad's current value. It runs both when another pad
// is selected and when the followed property changes.
void PadsSoundPage::ModeButton::refresh()
{
    if (pad == nullptr)
        return;

    ModeLook look{};
    const char* suffix = " mode set.";
    const char* prefix = "";
    if (kind == hold)
    {
        look = holdLook ((int)pad->padPlayMode.get());
        suffix = " mode set";
        prefix = "Pad Play Mode: ";
    }
    else if (kind == loop)
    {
        look = pad->padLoop.get() ? ModeLook{"Loop", Icon::loopOn, false} : ModeLook{"Loop Off", Icon::loopOff, true};
        prefix = "Loop mode: ";
    }
    else
    {
        look = pad->padReplay.get() ? ModeLook{"Replay", Icon::replayOn, false} : ModeLook{"Continue", Icon::replayOff, true};
        prefix = "Replay mode: ";
    }

    icon = makeLook (look);
    label.setText (look.text, juce::dontSendNotification);
    // A button that is not on screen stays silent, though its text and description are still
    // brought up to date.
    if (isShowing())
        AccessibilityAnnouncer::announce (juce::translate (look.text) + suffix);
    setDescription (juce::translate (prefix) + look.text);
    // The icon area can depend on the new icon's proportions and on the loop flag, so it is worked
    // out again even though the button's size is unchanged.
    resized();
    repaint();
}

// Writes to the pad only. The button's own look follows when its listener reports the change and
// calls refresh(), the same path as for a change made elsewhere.
void PadsSoundPage::ModeButton::clickAction()
{
    if (pad == nullptr)
        return;
    if (kind == hold)
    {
        const int mode = (int)pad->padPlayMode.get();
        // Cycles 0, 1, 2 and back to 0. A value outside that range also restarts at 0, so the cast
        // below receives only 0, 1 or 2.
        const int next = (mode >= 0 && mode < 2) ? mode + 1 : 0;
        pad->padPlayMode.setAsync ((TdSyncTypes::Pad::PlayModeIds)next);
        // Replay can be switched off only in mode 0, since updateButtons() disables its button in
        // the others. Going from 0 to 1 with replay off therefore turns it on here; otherwise it
        // would stay off with no way to change it on this page.
        if (next != 0 && !pad->padReplay.get())
            pad->padReplay.setAsync (true);
    }
    else if (kind == loop)
    {
        pad->padLoop.toggle();
    }
    else
    {
        pad->padReplay.toggle();
    }
}

void PadsSoundPage::ModeButton::resized()
{
    auto area = getLocalBounds();
    // The caption takes its strip first, rounded up so the text is not cut; the icon gets what is
    // left above it.
    label.setBounds (area.removeFromBottom ((int)std::ceil (label.getFont().getHeight())));
    const int side = juce::jmin (area.getWidth(), area.getHeight());
    if (kind == hold)
        iconArea = area.reduced ((int)std::floor (0.175 * side));
    else if (kind == replay)
        iconArea = area.reduced ((int)std::floor (0.25 * side));
    else
    {
        // The side inset is 15% of the width, and the vertical one is divided by the icon's
        // width-to-height ratio. With a width of 87, e is 13; an icon twice as wide as high then
        // gets a vertical inset of 6.
        const int e = (int)(0.15 * area.getWidth());
        double r = 1.0;
        if (icon != nullptr)
        {
            const auto b = icon->getDrawableBounds();
            // An icon without height keeps the ratio at 1, which avoids a division by zero.
            if (b.getHeight() > 0.0f)
                r = b.getWidth() / b.getHeight();
        }
        iconArea = area.reduced (e, (int)(e / r));
        // The loop-on icon is drawn 6 pixels smaller on each side than the loop-off one.
        if (pad != nullptr && pad->padLoop.get())
            iconArea = iconArea.reduced (6);
    }
}

void PadsSoundPage::ModeButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The opacity applies to the icon alone; the label is a child component and paints itself.
    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.4f);
}

PadsSoundPage::HoldButton::HoldButton (TdSyncTypes::SoundPads& p, Property_Base<int>& selectedPad)
    : ModeButton (hold, p, selectedPad)
{
}

PadsSoundPage::HoldButton::~HoldButton()
{
    listener.clear();
}

void PadsSoundPage::HoldButton::bindTo (TdSyncTypes::Pad* p)
{
    // Drops the previous pad's binding first, so the button never follows two pads at once. A null
    // pad leaves it bound to nothing.
    listener.clear();
    if (p != nullptr)
        listener.listen (p->padPlayMode, *this);
}

PadsSoundPage::FlagButton::FlagButton (Kind k, TdSyncTypes::SoundPads& p, Property_Base<int>& selectedPad)
    : ModeButton (k, p, selectedPad)
{
}

PadsSoundPage::FlagButton::~FlagButton()
{
    listener.clear();
}

void PadsSoundPage::FlagButton::bindTo (TdSyncTypes::Pad* p)
{
    listener.clear();
    // Both flags are bool properties, so one listener type serves either kind, and anything but
    // loop follows padReplay.
    if (p != nullptr)
        listener.listen (kind == loop ? p->padLoop : p->padReplay, *this);
}

//==============================================================================
PadsSoundPage::PadsSoundPage (TdSyncTypes::SoundPads& p, Property_Base<int>& selected, juce::AudioFormatManager& f, Session& s,
                              Property_Base<UID>& key, PadAssigner& assigner, sigslot::signal<std::function<void()>>& replace,
                              Property_Base<bool>& drops, Property_Base<int>& target, DirectoryChooser& c)
    : pads (p)
    , selectedPad (selected)
    , formats (f)
    , deviceSession (s)
    , deviceKey (key)
    , padAssigner (assigner)
    , replaceRequest (replace)
    , dropsEnabled (drops)
    , assignTargetPad (target)
    , chooser (c)
    , chooseFileButton (PadArtwork::make (Icon::folder), juce::translate ("Choose File"), false)
    , exportButton (PadArtwork::make (Icon::exportTray), "Export", true)
    , holdButton (p, selected)
    , loopButton (ModeButton::loop, p, selected)
    , replayButton (ModeButton::replay, p, selected)
    , lastExportFolder (documentsFolder())
{
    setOpaque (false);
    chooseFileButton.setDescription ("Choose file");
    exportButton.setDescription ("Export sound");
    for (juce::Button* b : std::initializer_list<juce::Button*>{&chooseFileButton, &exportButton})
        b->addListener (this);
    for (juce::Component* c2 : std::initializer_list<juce::Component*>{&chooseFileButton, &exportButton, &holdButton, &loopButton, &replayButton})
        addAndMakeVisible (c2);

    dropIcon = PadArtwork::make (Icon::dropTray);
    dragDropLabel.setText (juce::translate ("Drag & Drop"), juce::dontSendNotification);
    dragDropLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    dragDropLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    dragDropLabel.setJustificationType (juce::Justification::centred);
    dragDropLabel.setInterceptsMouseClicks (false, false);
    dragDropLabel.setDescription (juce::translate ("Drag and Drop an audio file to the Sound Pad Page or directly to a Sound Pad."));
    addAndMakeVisible (dragDropLabel);

    // Covers the page's own listeners and enabled states only; the mode buttons have their own
    // connections to the same signal.
    selection = selectedPad.changed.connect ([this] (int index)
                                             { setPad (index); });
    draggingConnection = dragging.changed.connect ([this] (bool d)
                                                   { draggingChanged (d); });
    // Connecting does not deliver the current selection, so the page and each mode button are set
    // to it by hand.
    setPad (selectedPad.get());
    holdButton.setPad (selectedPad.get());
    loopButton.setPad (selectedPad.get());
    replayButton.setPad (selectedPad.get());
    // Sets up the normal layout and visibility through the same path that the end of a drag takes.
    draggingChanged (false);
}

PadsSoundPage::~PadsSoundPage()
{
    *alive = false;
    selection.disconnect();
    draggingConnection.disconnect();
    modeListener.clear();
    fileListener.clear();
}

void PadsSoundPage::setPad (int padIndex)
{
    // Both bindings are released before the pad is replaced, so the old record cannot trigger
    // updates for the new one.
    modeListener.clear();
    fileListener.clear();
    pad = pads.get (padIndex);
    if (pad != nullptr)
    {
        modeListener.listen (pad->padPlayMode, *this);
        fileListener.listen (pad->padFilePath, *this);
    }
    updateButtons();
}

void PadsSoundPage::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::PlayModeIds>&)
{
    updateButtons();
}

void PadsSoundPage::syncPropertyChanged (SyncPropertyBase<juce::String>&)
{
    updateButtons();
}

// Derives every enabled state from the pad's file path and play mode. With a sound loaded, mode 0
// enables all the options, mode 1 disables replay, and mode 2 disables loop and replay. Without a
// pad or a sound, only the file chooser stays usable.
void PadsSoundPage::updateButtons()
{
    const bool hasSound = pad != nullptr && pad->padFilePath.get().isNotEmpty();
    const int mode = pad != nullptr ? (int)pad->padPlayMode.get() : 1;
    exportButton.setEnabled (hasSound);
    holdButton.setEnabled (hasSound);
    loopButton.setEnabled (hasSound && mode != 2);
    replayButton.setEnabled (hasSound && mode == 0);
}

void PadsSoundPage::buttonClicked (juce::Button* button)
{
    if (button == &chooseFileButton)
        chooseFile();
    else if (button == &exportButton)
        exportSound();
}

void PadsSoundPage::chooseFile()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Keeps file drops out while the chooser is open; the callback allows them again.
    dropsEnabled.set (false);
    chooser.chooseFile (juce::translate ("Please select a file to import"), documentsFolder(), formats.getWildcardForAllFormats(),
                        [this, token = std::weak_ptr<bool> (alive)] (const juce::File& chosen)
                        {
                            // The page's alive pointer is the only lasting owner of the token, so
                            // the token expires with the page. This test must come before any use
                            // of a member.
                            if (token.expired())
                                return;
                            // An empty path or a file that no longer exists assigns nothing, but
                            // drops are still enabled again below.
                            if (chosen.getFullPathName().isNotEmpty() && chosen.existsAsFile())
                            {
                                assignTargetPad.set (selectedPad.get());
                                padAssigner.assignSoundFile (deviceKey.get().toUint64(), selectedPad.get(), chosen.getFullPathName());
                            }
                            dropsEnabled.set (true);
                        });
}

void PadsSoundPage::exportSound()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    dropsEnabled.set (false);
    // The last folder may have been removed since the previous export, so it is checked each time
    // and replaced by the documents folder if needed.
    const auto start = lastExportFolder.getFullPathName().isNotEmpty() && lastExportFolder.isDirectory() ? lastExportFolder : documentsFolder();
    chooser.chooseDirectory (juce::translate ("EXPORT_DIRECTORY_CHOOSER"), start,
                             [this, token = std::weak_ptr<bool> (alive)] (const juce::File& chosen)
                             {
                                 if (token.expired())
                                     return;
                                 if (chosen.getFullPathName().isNotEmpty())
                                 {
                                     // Remembered for the next export from this page. A choice
                                     // that is not an existing directory resets the starting point
                                     // to the documents folder.
                                     lastExportFolder = chosen.isDirectory() ? chosen : documentsFolder();
                                     padAssigner.exportPadSound (deviceKey.get().toUint64(), selectedPad.get(), chosen.getFullPathName());
                                 }
                                 dropsEnabled.set (true);
                             });
}

bool PadsSoundPage::isInterestedInFileDrag (const juce::StringArray& files)
{
    // JUCE asks this before it sends the drag and drop calls below, so files refused here never
    // change the page.
    return PadFileDrops::accepts (files, dropsEnabled.get(), deviceSession.getConsoleState (deviceKey.get()), formats);
}

void PadsSoundPage::fileDragEnter (const juce::StringArray& files, int, int)
{
    // The name is stored before dragging turns true, because that change leads to the repaint that
    // draws it. Only the first file counts, as in filesDropped().
    draggedFileName = files.isEmpty() ? juce::String() : PadFileDrops::baseName (files[0]);
    dragging.set (true);
}

void PadsSoundPage::fileDragExit (const juce::StringArray&)
{
    draggedFileName = {};
    dragging.set (false);
}

void PadsSoundPage::filesDropped (const juce::StringArray& files, int, int)
{
    // Comes before the empty check so that the normal layout returns whatever was dropped.
    dragging.set (false);
    if (files.isEmpty())
        return;

    assignTargetPad.set (selectedPad.get());
    const auto file = files[0];
    if (pad != nullptr && pad->padFilePath.get().isNotEmpty())
    {
        // A pad that already has a sound is not overwritten directly. The assignment is handed
        // over as a function, and nothing is replaced unless a receiver of the signal calls it.
        // That may happen after the page is gone, hence the token.
        replaceRequest ([this, file, token = std::weak_ptr<bool> (alive)]
                        {
            if (!token.expired())
                padAssigner.assignSoundFile (deviceKey.get().toUint64(), selectedPad.get(), file); });
        return;
    }
    padAssigner.assignSoundFile (deviceKey.get().toUint64(), selectedPad.get(), file);
}

void PadsSoundPage::draggingChanged (bool isDragging)
{
    for (juce::Component* c : std::initializer_list<juce::Component*>{&chooseFileButton, &exportButton, &holdButton, &loopButton, &replayButton, &dragDropLabel})
        c->setVisible (!isDragging);
    // Needed although the size is the same: iconArea means the large icon during a drag and the
    // small one otherwise.
    resized();
    repaint();
}

void PadsSoundPage::resized()
{
    const int w = getWidth(), h = getHeight();
    if (dragging.get())
    {
        const int f = (int)AppFonts::getFontWithPointHeight (19.0f, 0).getHeight();
        iconArea = {w / 2 - 30, h / 2 - 111, 60, 74};
        draggedNameArea = {0, h / 2 + f - f / 2, w, f};
        // The child components are hidden during a drag, so their bounds can wait until the drag
        // ends and this method runs again.
        return;
    }

    auto area = getLocalBounds();
    area.removeFromTop (juce::jmin (132, area.getHeight()));
    dropArea = area.removeFromTop (juce::jmin (128, area.getHeight()));
    {
        // Centres a panel about 499 wide. For a page width of 800 the inset is 150 and the panel
        // 500, which splits into 166, 166 and 168; the export button takes the remainder.
        const int inset = (w - 499) / 2;
        dropArea = {dropArea.getX() + inset, dropArea.getY(), dropArea.getWidth() - 2 * inset, dropArea.getHeight()};
    }
    auto panel = dropArea;
    const int third = panel.getWidth() / 3;
    chooseFileButton.setBounds (panel.removeFromLeft (third));
    auto centre = panel.removeFromLeft (third);
    exportButton.setBounds (panel);

    centre.removeFromTop (34);
    iconArea = centre.removeFromTop (30).reduced ((centre.getWidth() - 37) / 2, 0);
    centre.removeFromTop (17);
    dragDropLabel.setBounds (centre.removeFromTop ((int)std::ceil (dragDropLabel.getFont().getHeight())));

    area.removeFromTop (juce::jmin (39, area.getHeight()));
    auto row = area.removeFromTop (juce::jmin (75, area.getHeight())).reduced (174, 0);
    if (row.getWidth() < 0)
        row.setWidth (0);
    // Spreads three 87-wide buttons over the row. A page width of 800 leaves 800 - 348 = 452, so
    // each gap is (452 - 261) / 2 = 95.
    const int gap = (row.getWidth() - 261) / 2;
    // Limits each slice to what the row still has, and treats a negative gap as zero. A row of 200
    // gives a gap of -30, so the buttons touch and get 87, 87 and 26.
    const auto take = [&row] (int n)
    { return row.removeFromLeft (juce::jmax (0, juce::jmin (n, row.getWidth()))); };
    holdButton.setBounds (take (87));
    take (gap);
    loopButton.setBounds (take (87));
    take (gap);
    replayButton.setBounds (take (87));
}

void PadsSoundPage::paint (juce::Graphics& g)
{
    // The tinted background grows from the drop panel to the whole page during a drag, showing
    // that a file can be dropped anywhere on it.
    const auto area = (dragging.get() ? getLocalBounds() : dropArea).toFloat();
    g.setGradientFill (juce::ColourGradient (AppColours::get (132).withAlpha ((juce::uint8)76), 0.0f, area.getY(),
                                             AppColours::get (133).withAlpha ((juce::uint8)76), 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, 4.0f);
    if (dropIcon != nullptr)
        dropIcon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (dragging.get())
    {
        g.setColour (AppColours::get (64));
        g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
        g.drawText (draggedFileName, draggedNameArea, juce::Justification::centred, true);
    }
}
