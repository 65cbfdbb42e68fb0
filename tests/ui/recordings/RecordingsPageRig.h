#pragma once

// The recordings page's parts over the real contents model, file player and exporter, on
// fixture folders in a temporary directory. Tests click through the component API.

#include "audio/export/AudioExporter.h"
#include "audio/players/FilePlayer.h"
#include "media/CorvaneContents.h"
#include "sync/RegularFile.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/DirectoryChooser.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace recordings_rig
{
namespace rec = emulators::recordings;

/** A format of last resort that holds the scan at one recording while the test wants it
    held, as a slow drive does, and reads nothing. */
struct HeldRead final : juce::AudioFormat
{
    explicit HeldRead (juce::String heldName)
        : juce::AudioFormat ("Held read", ".wav")
        , name (std::move (heldName))
    {
    }
    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return false; }
    bool canDoMono() override { return false; }
    juce::AudioFormatReader* createReaderFor (juce::InputStream* in, bool deleteStream) override
    {
        const bool hold = armed.load() && fileOfStream (in).getFullPathName().contains (name);
        if (deleteStream)
            delete in;
        if (hold)
        {
            held.signal();
            released.wait (20000);
        }
        return nullptr;
    }
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }

    const juce::String name;
    std::atomic<bool> armed{false};
    juce::WaitableEvent held, released{true};
};
/** Answers every question with the folder it holds (an empty file cancels), later, as the
    system chooser does. */
struct AnsweringChooser final : DirectoryChooser
{
    juce::File answer;
    int asked = 0;
    juce::String lastTitle;

    void chooseDirectory (const juce::String& title, const juce::File&, Answer reply) override
    {
        ++asked;
        lastTitle = title;
        juce::MessageManager::callAsync ([reply, a = answer]
                                         { reply (a); });
    }

    void chooseFile (const juce::String&, const juce::File&, const juce::String&, Answer) override { ADD_FAILURE() << "no file is asked for"; }
};

/** A left-button press and release at a point of a component, with optional modifiers. */
inline void click (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent down (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    c.mouseDown (down);
    const juce::MouseEvent up (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    c.mouseUp (up);
}

/** Builds a mouse event on `c` at `at`, pressed at `downAt`. */
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, juce::Component* origin = nullptr)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto now = juce::Time::getCurrentTime();
    auto* o = origin != nullptr ? origin : &c;
    return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, o, now, downAt, now, 1, false);
}

/** A mono 16-bit WAV of silence with cue markers at the given offsets; a dropout marker
    carries an identifier with the top bit set, as the transmitters write them. */
inline juce::File cueWav (const juce::File& file, double rate, int samples, const std::vector<std::pair<int, bool>>& cues)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::StringPairArray metadata;
    metadata.set ("NumCuePoints", juce::String ((int)cues.size()));
    for (size_t i = 0; i < cues.size(); ++i)
    {
        const auto n = juce::String ((int)i);
        metadata.set ("Cue" + n + "Identifier", juce::String (cues[i].second ? -2147483647 + (int)i : (int)i + 1));
        metadata.set ("Cue" + n + "Offset", juce::String (cues[i].first));
    }
    juce::WavAudioFormat format;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 1, 16, metadata, 0));
    stream.release();
    juce::AudioBuffer<float> silence (1, samples);
    silence.clear();
    writer->writeFromAudioSampleBuffer (silence, 0, samples);
    return file;
}

/** The model, player and exporter of the page, over a fixture folder. */
struct RecordingsParts
{
    RecordingsParts()
    {
        rec::registerEngineFormats (formats);
        contents.setRecordingNamesFile (store.dir.getChildFile ("names.settings"));
        thread.startThread();
        lists = contents.listChanged.connect ([this] (int32_t n)
                                              {
                                                  if (n >= 0)
                                                      ++listed; });
        opens = player->openSettled.connect ([this]
                                             { ++opened; });
    }

    ~RecordingsParts()
    {
        lists.disconnect();
        opens.disconnect();
        contents.stop();
        exporter.reset();
        player.reset();
        thread.stopThread (2000);
    }

    /** Lists a folder in the model and waits for the scan's result. */
    void scan (const juce::File& folder)
    {
        const int before = listed;
        contents.location.forceSet (folder.getFullPathName());
        ASSERT_TRUE (waitForList (before));
    }

    /** Waits for the next list after something that rescans. */
    bool waitForList (int before)
    {
        // The rows found so far are listed while the pass runs: the list is whole once the
        // pass has ended.
        return testing_support::runMessageLoopUntil ([&]
                                                     { return listed > before && !contents.scanning.get(); },
                                                     10000);
    }

    /** Waits until the player tells of a settled open after `before` (its files open on
        the background thread). */
    bool waitForOpen (int before)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return opened > before; },
                                                     10000);
    }

    /** Gives the player its files and waits until they have opened (or failed to). */
    void load (const juce::StringArray& files)
    {
        const int before = opened;
        const bool toOpen = player->files.get() != files && !files.isEmpty();
        player->files.set (files);
        if (toOpen)
        {
            ASSERT_TRUE (waitForOpen (before)) << files.joinIntoString (",");
        }
    }

    /** Returns the index of the entry with that name, -1 when none. */
    int indexNamed (const juce::String& name)
    {
        const auto& entries = contents.getEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                return (int)i;
        return -1;
    }

    testing_support::TempDirectory temp;
    testing_support::TempDirectory store;
    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    juce::AudioFormatManager& formats = *sharedFormats;
    CorvaneContents contents{sharedFormats};
    juce::TimeSliceThread thread{"Corvane Background"};
    std::unique_ptr<FilePlayer> player = std::make_unique<FilePlayer> (thread, formats);
    std::unique_ptr<AudioExporter> exporter = std::make_unique<AudioExporter> (thread, formats);
    AnsweringChooser chooser;
    juce::StringArray announced;
    AccessibilityAnnouncer::ScopedSink sink{[this] (const juce::String& text, AccessibilityAnnouncer::Priority)
                                            { announced.add (text); }};
    int listed = 0;
    sigslot::scoped_connection lists;
    int opened = 0;
    sigslot::scoped_connection opens;
};

/** A test over the page's parts. */
struct RecordingsRig : ::testing::Test,
                       RecordingsParts
{
};
} // namespace recordings_rig
