#pragma once

// The lower right area of the recordings page: the selected recording's name and colour,
// the export options (a platform preset or custom settings), Export into a folder the user
// picks, and Delete of recordings on a console's own storage (after the page has asked).
// The exporter's listeners show progress and the result; this panel shows neither.
//
// Message thread only, but for the deletes, which run on the panel's own thread and post
// the rescan back.

#include "audio/export/AudioExporter.h"
#include "media/CorvaneContents.h"
#include "sync/JobThread.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FaderLookAndFeels.h"
#include "ui/recordings/ColourFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class DirectoryChooser;
class FilePlayer;

/** Returns a recording name made safe as one file or folder name inside the export folder:
    no path separators or drive colons, and never "", "." or "..". */
juce::String legalExportName (const juce::String& name);

class ExportPanel final : public juce::Component,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener,
                          public juce::Label::Listener,
                          public juce::Slider::Listener
{
public:
    /** `deleteRequest` is emitted by Delete; `deleteConfirmed` (the page's) deletes. The
        folder is asked through `chooser`. None is owned. */
    ExportPanel (AudioExporter& exporter, FilePlayer& player, CorvaneContents& contents, sigslot::signal<>& deleteRequest,
                 sigslot::signal<>& deleteConfirmed, DirectoryChooser& chooser);
    ~ExportPanel() override;

    /** Re-reads the selection state into the export button. */
    void updateExportButton();
    /** Asks for a folder and exports the selection into it. */
    void startExport();
    /** Exports the selection into a chosen folder (the chooser's answer). */
    void exportTo (const juce::File& chosen);
    /** Deletes the selected recordings' folders from the storage on the panel's thread, then
        rescans. */
    void deleteSelected();

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::DrawableButton& getEditNameButton() noexcept { return editNameButton; }
    juce::Slider& getColourSlider() noexcept { return colourSlider; }
    juce::ComboBox& getPresetBox() noexcept { return presetBox; }
    juce::ComboBox& getFormatBox() noexcept { return formatBox; }
    juce::ComboBox& getSampleRateBox() noexcept { return sampleRateBox; }
    juce::ComboBox& getBitRateBox() noexcept { return bitRateBox; }
    juce::ComboBox& getBitDepthBox() noexcept { return bitDepthBox; }
    juce::ComboBox& getLoudnessBox() noexcept { return loudnessBox; }
    juce::Label& getDepthLabel() noexcept { return depthLabel; }
    juce::TextButton& getExportButton() noexcept { return exportButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    const juce::File& getExportDirectory() const noexcept { return exportDirectory; }

private:
    /** How long a closing panel waits for the deletes it was asked for. */
    static constexpr int deletionsStopWaitMs = 1000;
    void onLocationChanged (const juce::String& path);
    void onSelectedIndexChanged (int32_t index);
    void onColourChanged (int32_t colour);
    void onNameChanged (const juce::String& name);
    void applyOptions();
    std::vector<int32_t> selectedIndices (bool& several) const;
    /** Marks the recordings whose every item of the running export is complete. */
    void markCompleted (const std::vector<size_t>& completedItems);

    AudioExporter& exporter;
    FilePlayer& player;
    CorvaneContents& contents;
    sigslot::signal<>& deleteRequest;
    DirectoryChooser& chooser;
    juce::Label nameLabel;
    juce::DrawableButton editNameButton{"edit", juce::DrawableButton::ImageFitted};
    juce::Label colourLabel;
    juce::Slider colourSlider;
    juce::ComboBox presetBox;
    juce::Label formatLabel;
    juce::ComboBox formatBox;
    juce::Label sampleRateLabel;
    juce::ComboBox sampleRateBox;
    juce::Label depthLabel;
    juce::ComboBox bitRateBox;
    juce::ComboBox bitDepthBox;
    juce::Label loudnessLabel;
    juce::ComboBox loudnessBox;
    juce::TextButton exportButton;
    juce::TextButton deleteButton;
    std::unique_ptr<RecordingNameFilter> nameFilter;
    std::unique_ptr<ColorsSliderLookAndFeel> colourLookAndFeel;
    juce::File exportDirectory;
    std::vector<std::string> exportingKeys; // the recording of each item of the running export
    std::vector<sigslot::scoped_connection> connections;
    /** Deletes the user confirmed: they may take seconds on a USB stick, and a closed panel
        lets them finish by themselves. */
    JobThread deletions{"Export deletes", deletionsStopWaitMs};
};
