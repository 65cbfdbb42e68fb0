/*
 * Turns the selection held in the contents model into an editable name and colour, an export run
 * or a set of folder deletions. A selected index of -1 means nothing is selected, -2 means the
 * ticked indices apply, and zero or above is one entry. Model and player signals drive the
 * handlers that refresh the controls, while user edits are written back to the model. An export
 * goes from the button through the folder chooser to exportTo, which fills the exporter's settings
 * before starting it, and completions come back to markCompleted. Delete only emits a request; the
 * folders go when the confirming signal arrives.
 */
#include "ui/recordings/ExportPanel.h"

#include "audio/export/ExportPresets.h"
#include "audio/players/FilePlayer.h"
#include "sync/RegularFile.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/common/RecordingsArtwork.h"
#include "ui/recordings/ColourFilter.h"

#include <cmath>
#include <map>

namespace
{

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

/** Returns the folder when it is named and exists, else the Documents folder. */
juce::File usableFolder (const juce::File& folder)
{
    // The check runs both before the chooser opens and on its answer, so a folder that has
    // vanished in between, such as one on a removed drive, gives way to Documents.
    return folder.getFullPathName().isNotEmpty() && folder.isDirectory() ? folder : documentsFolder();
}
} // namespace

juce::String legalExportName (const juce::String& name)
{
    // Show recordings are named by the console's own text, which must not lead elsewhere.
    auto cleaned = name.removeCharacters ("/\\:").trim();
    // Trimming comes before this test, so " .. " is caught as well. "a/b:c" becomes "abc", while
    // "/" shrinks to nothing and yields "Recording".
    if (cleaned.isEmpty() || cleaned == "." || cleaned == "..")
        return "Recording";
    return cleaned;
}

// The controls are filled before any signal is connected, and the current model state is pulled in
// at the end, because the signals report later changes only.
ExportPanel::ExportPanel (AudioExporter& audioExporter, FilePlayer& filePlayer, CorvaneContents& model, sigslot::signal<>& request,
                          sigslot::signal<>& confirmed, DirectoryChooser& folderChooser)
    : exporter (audioExporter)
    , player (filePlayer)
    , contents (model)
    , deleteRequest (request)
    , chooser (folderChooser)
    , nameFilter (std::make_unique<RecordingNameFilter>())
    , colourLookAndFeel (makeColorsSliderLookAndFeel())
    , exportDirectory (documentsFolder())
{
    nameLabel.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.addListener (this);

    auto pencil = RecordingsArtwork::pencil();
    editNameButton.setImages (pencil.get());
    editNameButton.onClick = [this]
    { nameLabel.showEditor(); };

    colourLabel.setText (juce::translate ("Color"), juce::dontSendNotification);
    formatLabel.setText (juce::translate ("Format"), juce::dontSendNotification);
    sampleRateLabel.setText (juce::translate ("Sample Rate"), juce::dontSendNotification);
    depthLabel.setText (juce::translate ("Bit Depth"), juce::dontSendNotification);
    loudnessLabel.setText (juce::translate ("Loudness"), juce::dontSendNotification);
    for (auto* label : {&colourLabel, &formatLabel, &sampleRateLabel, &depthLabel, &loudnessLabel})
    {
        label->setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
        label->setColour (juce::Label::textColourId, AppColours::get (41));
        label->setJustificationType (juce::Justification::centredRight);
        // The row captions are kept out of the accessibility tree; the controls beside them carry
        // their own descriptions.
        label->setAccessible (false);
    }

    // Twelve whole steps, 0 to 11, so the slider value can be cast directly to the model's colour
    // number.
    colourSlider.setRange (0.0, 11.0, 1.0);
    colourSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    colourSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    colourSlider.setDescription (juce::translate ("Color selector."));
    colourSlider.setLookAndFeel (colourLookAndFeel.get());
    colourSlider.addListener (this);

    // JUCE reserves item id 0 for "nothing selected", so ids start at 1. applyOptions and exportTo
    // depend on these numbers: 1 is 32-bit float, 2 is custom and 3 onwards are the platform
    // presets, so id 5 is exportPresets[2].
    presetBox.addItem (juce::translate ("32-bit Float"), 1);
    presetBox.addItem (juce::translate ("CUSTOM"), 2);
    for (size_t i = 0; i < exportPresets.size(); ++i)
        presetBox.addItem (exportPresets[i].name, 3 + (int)i);
    formatBox.addItem (juce::translate ("WAV"), 1);
    formatBox.addItem (juce::translate ("MP3"), 2);
    // For sample rate, bit rate and bit depth the item id is the value itself, which lets exportTo
    // copy the selected id straight into the settings.
    sampleRateBox.addItem ("48 kHz", 48000);
    sampleRateBox.addItem ("44.1 kHz", 44100);
    for (int rate : {128, 192, 256, 320})
        bitRateBox.addItem (juce::String (rate) + " kbps", rate);
    bitDepthBox.addItem ("24 bit PCM", 24);
    bitDepthBox.addItem ("32 bit float", 32);
    loudnessBox.addItem (juce::translate ("OFF"), 1);
    // The ids follow on from OFF at 1: -12 gets -10 + 12 = 2 and -25 gets 15. The same formula
    // inverts itself, -10 - 2 = -12, and exportTo uses it that way.
    for (int lufs = -12; lufs >= -25; --lufs)
        loudnessBox.addItem (juce::String::formatted ("%d LuFs", lufs), -10 - lufs);

    presetBox.setDescription (juce::translate ("Select Platform"));
    formatBox.setDescription (juce::translate ("Select file format"));
    sampleRateBox.setDescription (juce::translate ("Select sample rate"));
    bitRateBox.setDescription (juce::translate ("Set bit rate"));
    bitDepthBox.setDescription (juce::translate ("Set bit depth"));
    loudnessBox.setDescription (juce::translate ("Select loudness"));
    for (auto* box : {&presetBox, &formatBox, &sampleRateBox, &bitRateBox, &bitDepthBox, &loudnessBox})
    {
        box->setComponentID ("TandrelStyle");
        box->setJustificationType (juce::Justification::centred);
        box->addListener (this);
        if (box != &presetBox)
            box->setColour (juce::ComboBox::outlineColourId, AppColours::get (2));
    }

    exportButton.setComponentID ("diagnosticsStyle");
    exportButton.setColour (juce::TextButton::textColourOffId, AppColours::get (1));
    exportButton.setColour (juce::TextButton::textColourOnId, AppColours::get (1));
    exportButton.addListener (this);
    deleteButton.setButtonText (juce::translate ("Delete"));
    deleteButton.setColour (juce::TextButton::buttonColourId, AppColours::get (115));
    deleteButton.setColour (juce::TextButton::buttonOnColourId, AppColours::get (115));
    deleteButton.setColour (juce::TextButton::textColourOffId, AppColours::get (1));
    deleteButton.setColour (juce::TextButton::textColourOnId, AppColours::get (1));
    deleteButton.addListener (this);

    for (juce::Component* c : std::initializer_list<juce::Component*>{&nameLabel, &colourLabel, &colourSlider, &presetBox, &formatLabel,
                                                                      &formatBox, &sampleRateLabel, &sampleRateBox, &depthLabel, &bitRateBox,
                                                                      &bitDepthBox, &loudnessLabel, &loudnessBox, &exportButton, &deleteButton})
        addAndMakeVisible (*c);
    // Added hidden, unlike the others; onNameChanged shows it once the selection has a name that
    // can be edited.
    addChildComponent (editNameButton);

    // Asynchronous notifications reach comboBoxChanged from the message loop, after the
    // constructor has returned.
    presetBox.setSelectedId (1, juce::sendNotificationAsync);
    formatBox.setSelectedId (1, juce::sendNotificationAsync);
    sampleRateBox.setSelectedId (48000, juce::sendNotificationAsync);
    bitRateBox.setSelectedId (256, juce::sendNotificationAsync);
    bitDepthBox.setSelectedId (24, juce::sendNotificationAsync);
    loudnessBox.setSelectedId (1, juce::sendNotificationAsync);
    // The first notification applies the "32-bit Float" preset; until then the options
    // already read as that preset does.
    applyOptions();

    connections.emplace_back (exporter.itemsCompleted.connect ([this] (const std::vector<size_t>& items)
                                                               { markCompleted (items); }));
    // Once the keys are cleared, a late completion finds no recording to mark, because
    // markCompleted ignores indices beyond the list.
    connections.emplace_back (exporter.finished.connect ([this] (AudioExporter::State)
                                                         { exportingKeys.clear(); }));
    connections.emplace_back (contents.location.changed.connect ([this] (const juce::String& p)
                                                                 { onLocationChanged (p); }));
    connections.emplace_back (contents.selectedIndex.changed.connect ([this] (int32_t i)
                                                                      { onSelectedIndexChanged (i); }));
    connections.emplace_back (contents.selectedColour.changed.connect ([this] (int32_t c)
                                                                       { onColourChanged (c); }));
    connections.emplace_back (contents.selectedName.changed.connect ([this] (const juce::String& n)
                                                                     { onNameChanged (n); }));
    // The button's text depends on the selection's two ends and on the player's length, so a
    // change of either end, of the file path or of the file list has to refresh it.
    connections.emplace_back (contents.selectionStart.changed.connect ([this] (uint64_t)
                                                                       { updateExportButton(); }));
    connections.emplace_back (contents.selectionEnd.changed.connect ([this] (uint64_t)
                                                                     { updateExportButton(); }));
    connections.emplace_back (player.filePath.changed.connect ([this] (const juce::String&)
                                                               { updateExportButton(); }));
    connections.emplace_back (player.files.changed.connect ([this] (const juce::StringArray&)
                                                            { updateExportButton(); }));
    connections.emplace_back (confirmed.connect ([this]
                                                 { deleteSelected(); }));
    // Also applies the current colour and name, since the index handler calls both of theirs.
    onSelectedIndexChanged (contents.selectedIndex.get());
    updateExportButton();
    lookAndFeelChanged();
}

ExportPanel::~ExportPanel()
{
    // The slots capture this, so they are disconnected before anything they touch is torn down.
    connections.clear();
    // A JUCE component keeps only a plain pointer to its look and feel. It must let go of it
    // before the object is deleted on the next line.
    colourSlider.setLookAndFeel (nullptr);
    colourLookAndFeel.reset();
    nameFilter.reset();
}

// Brings the option boxes in line with the chosen preset, then works out which of them can be seen
// and edited. Custom (id 2) matches neither branch, so it keeps the values of the preset shown
// before and merely unlocks them.
void ExportPanel::applyOptions()
{
    const auto preset = presetBox.getSelectedId();
    if (preset == 1)
    {
        // A change here notifies and runs this method once more. The second pass selects the same
        // id, for which JUCE sends nothing, so the repetition ends there.
        formatBox.setSelectedId (1, juce::sendNotificationAsync);
        sampleRateBox.setSelectedId (48000, juce::dontSendNotification);
        bitDepthBox.setSelectedId (32, juce::dontSendNotification);
        loudnessBox.setSelectedId (1, juce::dontSendNotification);
    }
    else if (preset >= 3 && preset - 3 < (int)exportPresets.size())
    {
        // Ids from 3 up map to the table by subtracting 3; the range test above keeps the index
        // inside it.
        const auto& p = exportPresets[(size_t)(preset - 3)].settings;
        formatBox.setSelectedId (p.extension == ".wav" ? 1 : 2, juce::dontSendNotification);
        sampleRateBox.setSelectedId ((int)p.sampleRate, juce::dontSendNotification);
        // Zero means the preset gives no value for this option, so the box keeps its earlier
        // choice. The same holds for the bit depth.
        if (p.bitRate != 0)
            bitRateBox.setSelectedId (p.bitRate, juce::dontSendNotification);
        if (p.bitDepth != 0)
            bitDepthBox.setSelectedId (p.bitDepth, juce::dontSendNotification);
        // Inverse of the export's conversion: a target of -14 selects id -10 + 14 = 4.
        loudnessBox.setSelectedId (-10 - p.loudnessTarget, juce::sendNotificationAsync);
    }
    const bool custom = preset == 2;
    const bool wav = formatBox.getSelectedId() == 1;
    formatBox.setEnabled (custom);
    sampleRateBox.setEnabled (custom);
    loudnessBox.setEnabled (custom);
    // Bit depth and bit rate share one row, so exactly one of the two boxes is visible, and the
    // caption is switched to match.
    bitDepthBox.setVisible (wav);
    bitDepthBox.setEnabled (custom && wav);
    bitRateBox.setVisible (!wav);
    bitRateBox.setEnabled (custom && !wav);
    depthLabel.setText (juce::translate (wav ? "Bit Depth" : "Bit Rate"), juce::dontSendNotification);
    updateExportButton();
}

void ExportPanel::comboBoxChanged (juce::ComboBox* box)
{
    // Bit rate, bit depth and loudness change no other control, so they are simply read when the
    // export starts.
    if (box == &presetBox || box == &formatBox || box == &sampleRateBox)
        applyOptions();
}

void ExportPanel::updateExportButton()
{
    const auto start = contents.selectionStart.get(), end = contents.selectionEnd.get();
    const auto index = contents.selectedIndex.get();
    // A range counts only for a single recording with nothing ticked. With -2 selected or any
    // ticks present, the button offers a plain export.
    const bool partial = start != end && index != -2 && contents.tickedIndices.empty();
    // A range over the full length is treated as no range: 0 to 480000 in a file of 480000 samples
    // reads "Export", or "Export 32-bit Float" with that preset.
    const bool whole = start == 0 && end == player.getLengthInSamples();
    const bool preset32 = presetBox.getSelectedId() == 1;
    if (partial && !whole)
        exportButton.setButtonText (juce::translate ("Export Selection"));
    else
        exportButton.setButtonText (juce::translate (preset32 ? "Export 32-bit Float" : "Export"));
    // The || binds tighter than the ?:, so colour 43 marks the float preset as well as a partial
    // range, and 44 is left for the rest.
    const auto colour = AppColours::get (preset32 || (partial && !whole) ? 43 : 44);
    exportButton.setColour (juce::TextButton::buttonColourId, colour);
    exportButton.setColour (juce::TextButton::buttonOnColourId, colour);
    exportButton.setEnabled (index != -1);
}

void ExportPanel::onSelectedIndexChanged (int32_t index)
{
    deleteButton.setEnabled (index != -1);
    // The colour and name handlers also read the selected index. They are run here because moving
    // between two recordings with equal colour or name changes neither of those values, yet the
    // controls may need enabling or disabling.
    onColourChanged (contents.selectedColour.get());
    onNameChanged (contents.selectedName.get());
    updateExportButton();
}

void ExportPanel::onColourChanged (int32_t colour)
{
    const bool none = contents.selectedIndex.get() == -1;
    colourSlider.setEnabled (!none);
    colourSlider.setAlpha (none ? 0.5f : 1.0f);
    // Set without notification, so a colour coming from the model is not sent back to it through
    // sliderValueChanged.
    colourSlider.setValue (none ? 0.0 : (double)colour, juce::dontSendNotification);
}

void ExportPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &colourSlider)
        return;
    const auto value = (int32_t)colourSlider.getValue();
    // Writes only real changes, which spares the model's listeners a repeated value.
    if (value != contents.selectedColour.get())
        contents.selectedColour.set (value);
}

void ExportPanel::onNameChanged (const juce::String& name)
{
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setDescription (juce::translate ("Recording name: ") + name);
    const auto index = contents.selectedIndex.get();
    // In ticked mode a name can be edited only while at most one recording is ticked, as one text
    // cannot name several. Otherwise any index but -1 will do.
    const bool editable = index == -2 ? contents.tickedIndices.size() <= 1 : index != -1;
    editNameButton.setVisible (editable);
    editNameButton.setDescription (juce::translate ("Edit recording name: ") + name);
    nameLabel.setEditable (editable, false, false);
}

void ExportPanel::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // The true argument hands the new filter over to the editor, which deletes it. Each time the
    // label opens an editor, that editor needs its own filter.
    editor.setInputFilter (new RecordingNameEditorFilter (*nameFilter, maxRecordingNameLength), true);
    editor.setJustification (juce::Justification::centred);
}

void ExportPanel::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    // The edited text enters the model here, as the editor closes; labelTextChanged does nothing.
    contents.selectedName.set (editor.getText());
}

void ExportPanel::onLocationChanged (const juce::String& path)
{
    // JUCE returns the whole string when the separator is absent, so the two cuts can be chained
    // and handle either path style. "/media/Tandrel.1" gives "Tandrel.1", and dropping the part
    // after the last dot leaves "Tandrel", which shows the Delete button.
    const auto last = path.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
    const auto base = last.contains (".") ? last.upToLastOccurrenceOf (".", false, false) : last;
    deleteButton.setVisible (base == "Tandrel");
}

void ExportPanel::buttonClicked (juce::Button* button)
{
    if (button == &exportButton)
        startExport();
    else if (button == &deleteButton)
        deleteRequest();
}

void ExportPanel::startExport()
{
    const auto start = usableFolder (exportDirectory);
    // The answer may arrive after the panel has been closed, so the callback holds a SafePointer
    // that turns null instead of a bare this.
    juce::Component::SafePointer<ExportPanel> self (this);
    chooser.chooseDirectory (juce::translate ("EXPORT_DIRECTORY_CHOOSER"), start, [self] (const juce::File& chosen)
                             {
                                 if (self != nullptr && chosen != juce::File())
                                     self->exportTo (chosen); });
}

// Gives export and delete one view of the selection. With nothing selected the result is {-1}, not
// an empty list, so callers must skip negative indices, as both loops do.
std::vector<int32_t> ExportPanel::selectedIndices (bool& several) const
{
    const auto index = contents.selectedIndex.get();
    several = index == -2;
    if (several)
        return contents.tickedIndices;
    return {index};
}

void ExportPanel::exportTo (const juce::File& chosen)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    player.stop();
    // Converts the sample positions of the selection into milliseconds further down. A rate of
    // zero leaves start and end unset.
    const double r = player.sampleRate.get();
    exportDirectory = usableFolder (chosen);

    AudioExporter::ExportSettings settings;
    settings.extension = formatBox.getSelectedId() == 1 ? ".wav" : ".mp3";
    settings.sampleRate = sampleRateBox.getSelectedId();
    settings.bitRate = bitRateBox.getSelectedId();
    settings.bitDepth = bitDepthBox.getSelectedId();
    // Id 1 (OFF) becomes 0; id 2 becomes -12 and id 15 becomes -25.
    settings.loudnessTarget = loudnessBox.getSelectedId() == 1 ? 0 : -10 - loudnessBox.getSelectedId();
    settings.gainMode = 1;
    settings.fixedGain = 0;
    // The settings are in place before startExport is called, since that call passes the items
    // alone.
    exporter.settings.set (settings);

    bool several = false;
    std::vector<AudioExporter::ExportItem> items;
    // Runs parallel to items: keys[i] belongs to items[i]. Each push to one needs a push to the
    // other, or markCompleted would credit the wrong recording.
    std::vector<std::string> keys; // the recording of each item
    for (auto index : selectedIndices (several))
    {
        // Drops the -1 of an empty selection and any index the current list no longer reaches.
        if (index < 0 || index >= (int)contents.getEntries().size())
            continue;
        const auto entry = contents.getEntry (index);
        const auto name = legalExportName (contents.getName (entry));
        // An empty selection (a right-click without a drag) is no selection: the whole
        // recording goes, as the button says, and the exporter counts its length itself.
        std::optional<uint64_t> startMs, endMs;
        const auto selectionStart = contents.selectionStart.get(), selectionEnd = contents.selectionEnd.get();
        if (several)
        {
            startMs = 0;
            // An entry of 12.5 seconds ends at 12500 - 1 = 12499 ms. The floor of 0 keeps an entry
            // of zero length from turning negative before the cast to unsigned.
            endMs = (uint64_t)std::max (0.0, std::trunc (entry.length * 1000.0) - 1.0);
        }
        else if (r > 0.0 && selectionStart != selectionEnd)
        {
            // At 48000 Hz a selection starting at sample 96000 begins at 2000 ms. Fractions of a
            // millisecond are cut off.
            startMs = (uint64_t)((double)selectionStart * 1000.0 / r);
            endMs = (uint64_t)((double)selectionEnd * 1000.0 / r);
        }
        if (entry.showRecording)
        {
            // A show recording becomes a folder of that name with one output per track. The tracks
            // are collected from the directory of the entry's first file rather than from the
            // entry's own list.
            const auto folder = exportDirectory.getChildFile (name);
            folder.createDirectory();
            const auto first = juce::File (entry.files[0]);
            auto tracks = first.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.WAV;*.MP3;*.wav;*.mp3");
            tracks.sort();
            for (const auto& file : tracks)
            {
                if (!isRegularFile (file))
                    continue; // a pipe or a device is no track
                AudioExporter::ExportItem item;
                item.files = {file.getFullPathName()};
                item.outputPath = folder.getChildFile (file.getFileName()).getFullPathName();
                // Loudness processing is requested for the entry's first file alone; the remaining
                // tracks are exported without it.
                item.applyLoudness = file == first;
                item.startMs = startMs;
                item.endMs = endMs;
                item.copyMetadata = false;
                items.push_back (item);
                keys.push_back (entry.key);
            }
        }
        else
        {
            AudioExporter::ExportItem item;
            // An ordinary recording is a single item however many files it has, so it also has a
            // single key.
            item.files = entry.files;
            item.outputPath = exportDirectory.getChildFile (name).getFullPathName();
            item.applyLoudness = true;
            item.startMs = startMs;
            item.endMs = endMs;
            item.copyMetadata = entry.timeReference != -1;
            items.push_back (item);
            keys.push_back (entry.key);
        }
    }
    // A recording counts as exported only once its files are written (markCompleted).
    exportingKeys = std::move (keys);
    exporter.startExport (items);
}

void ExportPanel::markCompleted (const std::vector<size_t>& completedItems)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A show recording's tracks are its items: it is exported when every one of them is.
    std::map<std::string, int> missing;
    // Counts each recording's items afresh on every call, so the list passed in has to name all
    // items completed so far. With keys {A, A, B} and items 0 and 2 done, A still misses one and
    // only B is marked.
    for (const auto& key : exportingKeys)
        ++missing[key];
    for (const auto i : completedItems)
        if (i < exportingKeys.size())
            --missing[exportingKeys[i]];
    // A show's key appears once per track; the isExported test keeps it from being marked again
    // for each.
    for (const auto& key : exportingKeys)
        if (missing[key] == 0 && !contents.isExported (key))
            contents.markExported (key);
}

void ExportPanel::deleteSelected()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Playback stops first, as the player may have a file open in one of the folders about to go.
    player.stop();
    const juce::File location (contents.location.get());
    bool several = false;
    std::vector<juce::File> folders;
    for (auto index : selectedIndices (several))
    {
        if (index < 0 || index >= (int)contents.getEntries().size())
            continue;
        for (const auto& path : contents.getEntry (index).files)
        {
            const auto folder = juce::File (path).getParentDirectory();
            // Only a recording's own folder inside the listed storage goes, never the storage itself.
            if (location.getFullPathName().isNotEmpty() && folder.isAChildOf (location))
                if (std::find (folders.begin(), folders.end(), folder) == folders.end())
                    folders.push_back (folder);
        }
    }
    // A recording's folder on a USB stick may take seconds to go: the deletes run on the
    // panel's own thread, one request after the other, and the list is read again after.
    deletions.add ([folders, safe = juce::Component::SafePointer<ExportPanel> (this)]
                      {
                          for (const auto& folder : folders)
                          {
                              // For a link only the link itself is removed. The false below
                              // likewise keeps the recursive delete from following links out of
                              // the folder.
                              if (folder.isSymbolicLink())
                                  folder.deleteFile();
                              else
                                  folder.deleteRecursively (false);
                          }
                          // The model and the panel belong to the message thread, so the rescan is
                          // posted there. The pointer is tested there too, since the panel may
                          // have closed while the files were being deleted.
                          juce::MessageManager::callAsync ([safe]
                                                           {
                                                               if (auto* panel = safe.getComponent())
                                                               {
                                                                   panel->contents.rescan();
                                                                   panel->repaint();
                                                               } }); });
}

void ExportPanel::lookAndFeelChanged()
{
    for (auto* box : {&presetBox, &formatBox, &sampleRateBox, &bitRateBox, &bitDepthBox, &loudnessBox})
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff424242u));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff747474u));
    }
}

void ExportPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
}

void ExportPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int W = w - 25;
    const auto bounds = getLocalBounds();
    // Clips each control to the panel and raises negative sizes to zero, so a very small panel
    // gives empty bounds rather than controls hanging outside.
    auto place = [&bounds] (juce::Component& c, int x, int y, int cw, int ch)
    { c.setBounds (juce::Rectangle<int> (x, y, std::max (cw, 0), std::max (ch, 0)).getIntersection (bounds)); };
    place (editNameButton, w - 53, 10, 23, 23);
    place (nameLabel, 53, 9, w - 106, 25);
    place (colourLabel, 0, 34, 121, 40);
    place (colourSlider, 129, 34, W - 121, 40);
    place (presetBox, 137, 74, W - 137, 27);
    const std::pair<juce::Label*, juce::ComboBox*> rows[] = {{&formatLabel, &formatBox}, {&sampleRateLabel, &sampleRateBox}, {&depthLabel, &bitDepthBox}, {&loudnessLabel, &loudnessBox}};
    int y = 113;
    for (const auto& [label, box] : rows)
    {
        place (*label, 0, y, 121, 27);
        place (*box, 137, y, W - 137, 27);
        // The bit rate box lies exactly over the bit depth box; applyOptions decides which one
        // shows.
        if (box == &bitDepthBox)
            place (bitRateBox, 137, y, W - 137, 27);
        y += 39;
    }
    // The last row starts at 113 + 3 * 39 = 230 and is 27 high, so the space for the buttons
    // begins at 263 after a gap of 6. Changing the row positions means changing this sum.
    const int top = 230 + 27 + 6;
    // Centres the buttons in what is left: a height of 400 gives 263 + (400 - 263 - 31) / 2 = 316.
    // In a short panel they stay at 263 and are clipped instead of sliding over the rows.
    const int buttonsY = top + std::max (0, (h - top - 31) / 2);
    place (deleteButton, 106, buttonsY, 129, 31);
    place (exportButton, 249, buttonsY, 160, 31);
}
