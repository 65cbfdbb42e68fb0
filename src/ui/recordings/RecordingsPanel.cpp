/*
 * Switches the recordings page between its states: waiting for a device, loading, a message, or
 * one recording ready in the waveform. A change of the device key drops the old location and picks
 * up the new device's storage path, which goes to the list panel. Path, scan, selection and prompt
 * changes then all end in `updateStatus()`, which works the whole picture out again from current
 * values instead of patching it. Consoles add a Transfer Mode overlay that covers the page until
 * their mode is 1. Deleting is only asked about here: the confirmed answer leaves as a signal
 * shared with the export panel.
 */
#include "ui/recordings/RecordingsPanel.h"

#include "audio/players/FilePlayer.h"
#include "core/ApplicationSettings.h"
#include "core/DeviceClasses.h"
#include "core/DeviceDefaultRecords.h"
#include "core/Session.h"
#include "media/CorvaneContents.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/RecordingsArtwork.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/recordings/RecordingListPanel.h"
#include "ui/recordings/WaveformPanel.h"

namespace
{
// One row per console family, searched in order by `updateText()`; a family without a row leaves
// the overlay's text as it was.
struct TransferText
{
    ConsoleFamily family;
    const char* description;
    // Carries its own spaces because it is joined directly between "Your" and "will be". Null
    // means that the sentence starts from the single phrase "Your Quelby" instead.
    const char* model;
};

/** The consoles' Transfer Mode texts by console family. */
const TransferText transferTexts[] = {
    {ConsoleFamily::halvex, "Continue: Your Halvex will be placed into Transfer Mode.", " Halvex "},
    {ConsoleFamily::quelby, "Continue: Your Quelby will be placed into Transfer Mode.", nullptr},
    {ConsoleFamily::brisko, "Continue: Your Brisko will be placed into Transfer Mode.", " Brisko "},
};
} // namespace

// The button's handler keeps references to the session, the key and the prompt flag, so all three
// must outlive the overlay.
RecordingsPanel::TransferModeOverlay::TransferModeOverlay (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey,
                                                           HidDevices& devices, Property_Base<bool>& promptShown)
    : icon (RecordingsArtwork::transferArrows())
    , hidDevices (devices)
{
    continueButton.setButtonText (juce::translate ("Continue"));
    continueButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd6d6d6u));
    continueButton.setColour (juce::TextButton::textColourOffId, AppColours::get (0));
    continueButton.setColour (juce::TextButton::textColourOnId, AppColours::get (0));
    // The handler looks the console up at click time, so it acts on the device that is current
    // then, not on the one present at construction. It does not hide the overlay itself: that
    // happens when the mode change reaches `transferModeChanged()`.
    continueButton.onClick = [&session, &deviceKey, &promptShown]
    {
        promptShown.set (false);
        auto& mode = session.getConsoleState (deviceKey.get()).transferMode;
        if (mode.get() != 1)
            mode.set ((TransferModeType)1);
    };
    addAndMakeVisible (continueButton);
    // Clicks beside the button stop at the overlay and do not reach the panels under it, while the
    // button still gets its own.
    setInterceptsMouseClicks (true, true);
    keyBinding.followKey (deviceKey, [this] (BaseSessionInfo::UID key)
                          { updateText (key); });
}

RecordingsPanel::TransferModeOverlay::~TransferModeOverlay()
{
    // The followed callback uses `this`, so it is cut off before any member goes.
    keyBinding.stopFollowing();
}

// Builds the sentence when the key changes, so that `paint()` only draws it. For the Brisko row,
// untranslated, "Your" + " Brisko " + "will be\n placed into Transfer Mode" gives two lines broken
// after "be". A device that `hidDevices` has no information on keeps the previous text.
void RecordingsPanel::TransferModeOverlay::updateText (BaseSessionInfo::UID key)
{
    const auto info = hidDevices.getDeviceInfo (key.id);
    if (!info)
        return;
    const auto family = consoleFamilyOf (info->productId);
    for (const auto& row : transferTexts)
        if (row.family == family)
        {
            continueButton.setDescription (juce::translate (row.description));
            message = row.model != nullptr ? juce::translate ("Your") + row.model + juce::translate ("will be\n placed into Transfer Mode")
                                           : juce::translate ("Your Quelby") + " " + juce::translate ("will be\n placed into Transfer Mode");
            repaint();
            return;
        }
}

// Draws a 336 x 236 card centred over the dimmed page. In an 800 x 600 overlay its corner is at
// (232, 182). `resized()` repeats the same origin sums to put the button on the card, so a change
// of the card's size has to be made in both.
void RecordingsPanel::TransferModeOverlay::paint (juce::Graphics& g)
{
    const int x0 = (getWidth() - 336) / 2, y0 = (getHeight() - 236) / 2;
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x80));
    g.setColour (AppColours::get (31));
    g.fillRoundedRectangle (juce::Rectangle<float> ((float)x0, (float)y0, 336.0f, 236.0f), 12.0f);
    // The offsets centre each part by hand: 145 + 46 + 145 = 336 for the icon, and 13 + 310 + 13 =
    // 336 for the text below.
    icon->drawWithin (g, juce::Rectangle<float> ((float)x0 + 145.0f, (float)y0 + 16.0f, 46.0f, 39.0f), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colour (0xff2b2b2bu));
    g.fillRect (x0, y0 + 71, 336, 1);
    g.setColour (juce::Colour (0xff505050u));
    g.fillRect (x0, y0 + 72, 336, 1);
    g.setColour (AppColours::get (41));
    g.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    g.drawMultiLineText (message, x0 + 13, y0 + 110, 310, juce::Justification::centred);
}

void RecordingsPanel::TransferModeOverlay::resized()
{
    const int x0 = (getWidth() - 336) / 2, y0 = (getHeight() - 236) / 2;
    // 29 + 278 + 29 = 336 keeps the button centred on the card.
    continueButton.setBounds (x0 + 29, y0 + 186, 278, 34);
}

// ---------------------------------------------------------------------------------------

RecordingsPanel::RecordingsPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, HidDevices& hidDevices, FilePlayer& player,
                                  std::shared_ptr<juce::AudioFormatManager> formatManager, AudioExporter& exporter, Property_Base<uint64_t>& nextTarget,
                                  Property_Base<uint64_t>& previousTarget, Property_Base<MarkerSearch>& markerSearch, CorvaneContents& model,
                                  sigslot::signal<>& clearSelection, ApplicationSettings& applicationSettings, DirectoryChooser& chooser,
                                  Property_Base<bool>& interfaceEnabled)
    : session (s)
    , deviceKey (key)
    , contents (model)
    , settings (applicationSettings)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    spinner.setColour (juce::ProgressBar::backgroundColourId, AppColours::get (1));
    spinner.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff545454u));
    spinner.setInterceptsMouseClicks (false, false);
    messageLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setInterceptsMouseClicks (false, false);

    waveformPanel = std::make_unique<WaveformPanel> (player, std::move (formatManager), deviceKey, nextTarget, previousTarget, markerSearch, contents);
    listPanel = std::make_unique<RecordingListPanel> (contents, player, clearSelection, deviceKey);
    // The export panel shares both delete signals: `deleteRequested` opens the dialog here, and
    // the dialog's first button emits `deleteConfirmed`.
    exportPanel = std::make_unique<ExportPanel> (exporter, player, contents, deleteRequested, deleteConfirmed, chooser);
    transferOverlay = std::make_unique<TransferModeOverlay> (session, deviceKey, hidDevices, transferPromptShown);
    deleteDialog = std::make_unique<TDDialogPopup> (1, &interfaceEnabled);
    namesNotice = std::make_unique<TDDialogPopup> (2, &interfaceEnabled);

    // Children are added hidden, and the later ones lie on top: the overlay above the working
    // panels, the two dialogs above the overlay. Changing this order changes what covers what.
    addChildComponent (spinner);
    addChildComponent (messageLabel);
    addChildComponent (*waveformPanel);
    addChildComponent (*listPanel);
    addChildComponent (*exportPanel);
    addChildComponent (*transferOverlay);
    addChildComponent (*deleteDialog);
    addChildComponent (*namesNotice);

    auto& card = *deleteDialog->content;
    card.setIcon (RecordingsArtwork::warningIcon());
    card.setButton1Text (juce::translate ("Delete"));
    card.setButton2Text (juce::translate ("Cancel"));
    card.setButton1Colour (AppColours::get (115));
    card.setButton2Colour (AppColours::get (110));
    card.setTitle (juce::translate ("Are you sure you want to delete selected recordings?\nThis cannot be undone."));
    card.onButton1 ([this]
                    { deleteConfirmed(); });

    namesNotice->content->setButtonCount (1);
    namesNotice->content->setButton1Text (juce::translate ("OK"));
    namesNotice->content->setButton1Colour (AppColours::get (43));
    namesNotice->content->setTitle (juce::translate ("The recording names file could not be read."));
    connections.emplace_back (contents.recordingNamesDamaged.connect ([this] (const juce::File& keptAs)
                                                                      {
        namesNotice->content->setMessage (juce::translate ("The recordings show their file names. What the file held is kept as") + " \""
                                          + keptAs.getFullPathName() + "\" " + juce::translate ("when the names are next saved."));
        // Raised without taking the keyboard focus, so that it also lies above a delete dialog
        // that is already open.
        namesNotice->toFront (false);
        namesNotice->visibility (true); }));

    deviceBinding.followKeyChanges (deviceKey, [this] (BaseSessionInfo::UID k)
                                    { deviceChanged (k); });
    // The signals' arguments are ignored, since `updateStatus()` reads every value it needs
    // itself.
    connections.emplace_back (contents.listChanged.connect ([this] (int32_t)
                                                            { updateStatus(); }));
    connections.emplace_back (contents.scanning.changed.connect ([this] (bool)
                                                                 { updateStatus(); }));
    connections.emplace_back (contents.selectedIndex.changed.connect ([this] (int32_t)
                                                                      { updateStatus(); }));
    connections.emplace_back (transferPromptShown.changed.connect ([this] (bool)
                                                                   { updateStatus(); }));
    connections.emplace_back (interfaceEnabled.changed.connect ([this] (bool on)
                                                                { setChildrenAccessible (on); }));
    // The connection above reports later changes only, so the present value is applied once by
    // hand.
    setChildrenAccessible (interfaceEnabled.get());
}

// Connections are cut before the children go because their callbacks dereference the child
// pointers. The children are then deleted in the reverse of the order they were made in.
RecordingsPanel::~RecordingsPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    deviceBinding.stopFollowing();
    connections.clear();
    namesNotice.reset();
    deleteDialog.reset();
    transferOverlay.reset();
    exportPanel.reset();
    listPanel.reset();
    waveformPanel.reset();
}

// Starts from a clean state, with no location and no prompt, so nothing of the previous device
// shows while the new one is being read.
void RecordingsPanel::deviceChanged (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    locationKnown = false;
    transferOverlay->setVisible (false);
    transferPromptShown.set (false);

    // Transmitters and consoles are followed live, as their storage may appear or vanish. A
    // console drive or the local folder has its path read just once, here.
    const auto c = key.deviceClass;
    if (DeviceClass::isTransmitter (c))
    {
        auto& wireless = session.getWirelessState (key);
        deviceBinding.connect (wireless.storageState.changed, [this] (MassStorageState)
                               { updateStatus(); });
        deviceBinding.connect (wireless.storagePath.changed, [this] (const juce::String& path)
                               { setLocation (path); });
        // Read after connecting: the signal tells of changes only, and a path that is already
        // known would otherwise go unnoticed.
        setLocation (wireless.storagePath.get());
    }
    else if (DeviceClass::isConsole (c))
    {
        auto& console = session.getConsoleState (key);
        deviceBinding.connect (console.drivePath.changed, [this] (const juce::String& path)
                               { setLocation (path); });
        deviceBinding.connect (console.transferMode.changed, [this] (TransferModeType mode)
                               { transferModeChanged (mode); });
        // This connection goes into `connections`, which lasts as long as the panel, not as long
        // as one device. Without the flag, every further switch to a console would add another one
        // and a single request would open the dialog several times.
        if (!deleteConnected)
        {
            connections.emplace_back (deleteRequested.connect ([this]
                                                               { showDeleteDialog(); }));
            deleteConnected = true;
        }
        setLocation (console.drivePath.get());
        // Comes after the location because mode 0 empties again what the line above has just set.
        transferModeChanged (console.transferMode.get());
    }
    else if (c == DeviceClass::consoleDrive)
        setLocation (session.getStorageDrivePath (key).get());
    else if (key == localFolderKey)
        setLocation (settings.LocalContentsPath.get());
}

// An empty path is valid and means that the storage is not there yet; with nothing selected, the
// status then falls back to waiting. `locationKnown` must be set before `updateStatus()`, which
// reads it.
void RecordingsPanel::setLocation (const juce::String& path)
{
    listPanel->location.set (path);
    locationKnown = path.isNotEmpty();
    updateStatus();
}

// The order matters: the prompt flag is taken from the overlay's visibility, and
// `setChildrenAccessible()` looks at that visibility too, so the overlay is switched first.
// Passing `childrenAccessible` back in reapplies the window's last wish under the new cover.
void RecordingsPanel::transferModeChanged (TransferModeType mode)
{
    transferOverlay->setVisible (mode != 1);
    transferPromptShown.set (transferOverlay->isVisible());
    setChildrenAccessible (childrenAccessible);
    const auto key = deviceKey.get();
    if (mode == 0 && DeviceClass::isConsole (key.deviceClass))
    {
        setLocation ({});
        // The stored path is emptied as well, or `deviceChanged()` would read the old one when
        // this console is chosen again.
        session.getConsoleState (key).drivePath.set ({});
    }
}

// Reduces everything to a text, `busy` and `error`, and sets all visibility from those three at
// the end. Index -1 is no selection and -2 a ticked group. With any other index, say 3, the text
// stays empty and both flags stay false, which shows the list and export panels and activates the
// waveform.
void RecordingsPanel::updateStatus()
{
    juce::String text;
    bool busy = false, error = false;
    const auto index = contents.selectedIndex.get();
    const auto key = deviceKey.get();
    if (index == -1)
    {
        if (DeviceClass::isTransmitter (key.deviceClass) && session.getWirelessState (key).storageState.get() == massStorageEnded)
        {
            text = juce::translate ("MOUNTING_MASS_STORAGE_ERROR");
            error = true;
        }
        // The list may be called empty only when there is a place to look in and the scan has
        // ended; before that, no entries just means not loaded yet.
        if (locationKnown && !contents.scanning.get())
            text = juce::translate (contents.getEntries().empty() ? "No recordings available" : "Click a recording to get started");
        else if (!error)
        {
            // While the prompt is up the page waits for the user, so no spinner runs. Once
            // Continue clears the flag, the spinner shows until a path arrives and its scan ends.
            busy = !transferPromptShown.get();
            text = contents.scanning.get() ? juce::translate ("Loading Recordings...") : juce::String();
        }
    }
    else if (index == -2)
    {
        const auto n = (int)contents.tickedIndices.size();
        text = n == 1 ? juce::String ("1 recording selected") : juce::String::formatted ("%d recordings selected", n);
    }
    // An empty status has nothing to say.
    if (isShowing() && text.isNotEmpty())
        AccessibilityAnnouncer::announce (text);
    messageLabel.setText (text, juce::dontSendNotification);
    messageLabel.setVisible (text.isNotEmpty());
    spinner.setVisible (busy);
    listPanel->setVisible (!busy && !error);
    exportPanel->setVisible (!busy && !error);
    // The waveform and the message label share the same bounds, so any text, such as "2 recordings
    // selected", turns the waveform off.
    waveformPanel->active.set (!busy && !error && text.isEmpty());
}

// Both dialogs are left out, so they stay reachable while the rest is switched off. With
// `accessible` true and the overlay visible, only the overlay of the remaining children is
// accessible; with false, none of them is.
void RecordingsPanel::setChildrenAccessible (bool accessible)
{
    childrenAccessible = accessible;
    // The Transfer Mode prompt hides what lies under it, whatever the window says.
    const bool covered = transferOverlay->isVisible();
    for (auto* child : getChildren())
        if (child != deleteDialog.get() && child != namesNotice.get())
            child->setAccessible (accessible && (child == transferOverlay.get() || !covered));
}

void RecordingsPanel::showDeleteDialog()
{
    deleteDialog->visibility (true);
}

// The top strip takes up to 255 pixels and the list up to 450 of the width. At 1000 x 700 the list
// gets 450 x 445 and the export panel 550 x 445. The two `std::min` calls keep sizes from going
// negative: at a width of 400 the list takes it all and the export panel is 0 wide.
void RecordingsPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = std::min (h, 255);
    transferOverlay->setBounds (0, 0, w, h);
    deleteDialog->setBounds (0, 0, w, h);
    namesNotice->setBounds (0, 0, w, h);
    messageLabel.setBounds (0, 0, w, top);
    waveformPanel->setBounds (0, 0, w, top);
    spinner.setBounds ((w - 250) / 2, (top - 20) / 2, 250, 20);
    const int listWidth = std::min (w, 450);
    listPanel->setBounds (0, top, listWidth, h - top);
    exportPanel->setBounds (listWidth, top, w - listWidth, h - top);
}
