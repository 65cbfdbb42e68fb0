// An export that copies a recording's metadata reads it on the exporter's thread: a read held
// by a stalled drive (or a file slow to parse) leaves the window answering, and once the file
// answers the export carries the recording's time reference as before.
#include "audio/export/AudioExporter.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/RecordingFileMetadata.h"
#include "sync/RegularFile.h"

#include "MessageLoop.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
/** The program's WAV format, whose second reader of the held file (the first is the
    export's source; the second reads its metadata) waits until the test lets it go. */
struct SecondOpenHeldWav final : velk::CheckedWavAudioFormat
{
    explicit SecondOpenHeldWav (juce::File file)
        : held (std::move (file))
    {
    }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStream) override
    {
        holdTheSecondOpen (stream);
        return velk::CheckedWavAudioFormat::createReaderFor (stream, deleteStream);
    }

    std::unique_ptr<juce::AudioFormatReader> createReaderWithMetadata (juce::InputStream* stream, Metadata wanted) override
    {
        holdTheSecondOpen (stream);
        return velk::CheckedWavAudioFormat::createReaderWithMetadata (stream, wanted);
    }

    void holdTheSecondOpen (const juce::InputStream* stream)
    {
        // The file is compared first, so opens of other files are not counted. The counter equals
        // 2 just once, which lets the first open and those after the second straight through.
        if (fileOfStream (stream) == held && ++opens == 2)
        {
            // Stored before entered is signalled, so the test reads a settled value once its wait
            // returns.
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            entered.signal();
            // If the read ran on the test's own thread, nobody could signal released; the time
            // limit then ends the wait and the test can go on to fail its check.
            released.wait (20000); // the test lets it go; never for good
        }
    }

    const juce::File held;
    std::atomic<int> opens{0};
    std::atomic<bool> onMessageThread{false};
    // Both events are manual-reset: once signalled they stay so, and a signal that comes before
    // the wait is not lost.
    juce::WaitableEvent entered{true}, released{true};
};

// Writes one second of stereo 24-bit tone whose broadcast metadata carries the given time
// reference, and returns false if the file, the writer or the writing fails.
bool writeStampedTone (const juce::File& file, const juce::String& timeReference)
{
    juce::StringPairArray meta;
    meta.set ("bwav description", "take");
    meta.set ("bwav time reference", timeReference);
    juce::AudioBuffer<float> tone (2, 48000);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            tone.setSample (c, i, 0.25f * std::sin ((float)i * 0.1f));
    auto out = std::make_unique<juce::FileOutputStream> (file);
    if (!out->openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), 48000.0, 2, 24, meta, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream only once it has been created. Releasing it after the null check
    // means a failed creation still frees the stream through out, and a successful one does not
    // delete it twice.
    out.release();
    return writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples()) && writer->flush();
}
} // namespace

TEST (ExportMetadata, IsReadOnTheExportersThreadWhileTheWindowAnswers)
{
    testing_support::TempDirectory temp;
    const auto source = temp.dir.getChildFile ("stamped.wav");
    ASSERT_TRUE (writeStampedTone (source, "96000"));

    juce::AudioFormatManager formats;
    auto* held = new SecondOpenHeldWav (source);
    // The manager takes ownership, so the raw pointer is good for as long as formats lives.
    // Registering this format ahead of the program's own puts it first in line for .wav files.
    formats.registerFormat (held, true);
    registerProgramAudioFormats (formats);
    juce::TimeSliceThread thread ("Corvane Background");
    auto exporter = std::make_unique<AudioExporter> (thread, formats);
    std::vector<AudioExporter::State> results;
    sigslot::scoped_connection finished = exporter->finished.connect ([&] (AudioExporter::State s)
                                                                      { results.push_back (s); });
    thread.startThread();

    AudioExporter::ExportSettings s;
    s.extension = ".wav";
    s.sampleRate = 48000;
    s.bitDepth = 24;
    exporter->settings.set (s);
    AudioExporter::ExportItem item;
    item.files = {source.getFullPathName()};
    // No extension here: the export adds the one from the settings, which is why the result is
    // looked up as export.wav.
    item.outputPath = temp.dir.getChildFile ("export").getFullPathName();
    item.copyMetadata = true;
    exporter->startExport ({item});

    // Once this returns, the reading thread is parked inside the format and stays there until
    // released is signalled or 20 seconds pass.
    ASSERT_TRUE (held->entered.wait (10000)) << "the export reached the metadata";
    EXPECT_FALSE (held->onMessageThread.load()) << "the metadata is read off the message thread";
    bool delivered = false;
    // The callback runs only if the message loop is turning. The 5 seconds allowed are well under
    // the 20 second hold, so a delivery in time happens while the read is still blocked.
    juce::MessageManager::callAsync ([&delivered]
                                     { delivered = true; });
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return delivered; },
                                                       5000))
        << "the window answers while the read is held";

    held->released.signal();
    // The loop keeps running here so that a result delivered through it can arrive.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !results.empty(); },
                                                       30000));
    EXPECT_EQ (results.front(), AudioExporter::Done);
    juce::StringPairArray values;
    const auto written = temp.dir.getChildFile ("export.wav");
    ASSERT_TRUE (written.existsAsFile());
    // This reads through the same formats, but export.wav is not the held file, so the open is
    // neither counted nor delayed.
    ASSERT_GT (readBroadcastWaveMetadata (written.getFullPathName(), values, formats), 0);
    EXPECT_EQ (values.getValue ("bwav time reference", {}), "96000") << "the recording's stamp is carried as before";

    // The order matters. Disconnecting first keeps a late signal from touching results, and
    // removing the client waits out a time slice in progress, so the thread cannot call into the
    // exporter once it is destroyed. The thread is stopped last, while formats is still alive.
    finished.disconnect();
    thread.removeTimeSliceClient (exporter.get());
    exporter.reset();
    thread.stopThread (5000);
}
