#pragma once

#include "media/RecordingEntry.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/** The model of the recordings page: the recordings of one folder, sorted, with the
    selection, names, colours and exported marks. The scan runs on the thread
    "Corvane Contents", one pass per rescan; everything else runs on the message thread.

    This class holds the model's observable state and its thread; the scan itself is not
    built yet, so a started pass ends at once with nothing listed.
*/
class CorvaneContents : public juce::Thread
{
public:
    /** Sort orders; every order first groups by show name. */
    enum SortType : int32_t
    {
        Latest = 0,
        Oldest = 1,
        Longest = 2,
        Shortest = 3
    };

    /** Refers to the engine's format manager (not owned); the thread is not started. */
    explicit CorvaneContents (juce::AudioFormatManager& formatManager);
    /** Stops a running scan. */
    ~CorvaneContents() override;

    /** The folder being listed. */
    Property_Base<juce::String> location;
    /** Appended to every flat-folder key: the device id and "type" + class of the selection. */
    Property_Base<std::recursive_mutex, juce::String> deviceTag;
    /** True while a scan of a folder holding files runs. */
    Property_Base<bool> scanning{false};
    /** -1 nothing, -2 the ticked recordings, else the one selected recording. */
    Property_Base<std::recursive_mutex, int32_t> selectedIndex{-1};
    /** Colour index of the selection. */
    Property_Base<int32_t> selectedColour{-1};
    /** Name of the selection. */
    Property_Base<juce::String> selectedName;
    /** The waveform selection in samples. */
    Property_Base<uint64_t> selectionStart{uint64_t{0}};
    Property_Base<uint64_t> selectionEnd{uint64_t{0}};
    /** Listed recordings not yet exported. */
    Property_Base<int32_t> newCount{0};
    Property_Base<SortType> sortType{Latest};
    /** The list was replaced or reordered: the number of entries, -1 when emptied. */
    sigslot::signal<int32_t> listChanged;
    /** Indices of the ticked recordings, written by the list rows. */
    std::vector<int32_t> tickedIndices;
    /** Keys of recordings that have been exported. */
    std::vector<std::string> exported;

    /** Returns a copy of the listed recordings. */
    std::vector<RecordingEntry> getEntries() const;

    /** One scan pass. */
    void run() override;

private:
    [[maybe_unused]] juce::AudioFormatManager& formatManager; // the scan opens recordings through it
    std::vector<RecordingEntry> entries;
    mutable std::mutex entriesMutex;
    std::unique_ptr<juce::RangedDirectoryIterator> scanIterator;
    std::unique_ptr<juce::AudioFormatReader> scanReader;
    std::map<std::string, std::string> names;
    std::map<std::string, int32_t> colours;
    std::atomic<bool> showStorage{false};
    std::atomic<int32_t> scanSelection{-1};
    const juce::String framesLabel{"TotalFrames: "};
    const juce::String separator{" : "};

    JUCE_DECLARE_NON_COPYABLE (CorvaneContents)
};
