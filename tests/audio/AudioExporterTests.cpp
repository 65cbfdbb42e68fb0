/*
 * Runs the exporter on its own background thread against generated recordings and checks the
 * written files with outside tools (sox, ffmpeg, ffprobe) and with the framework's readers.
 * ExporterRig ties this together: it registers test formats that fail, meet a full disk or note
 * their reads, and its run() passes settings and items on, then pumps the message loop until a
 * result has arrived. Tests that step in while an export is under way start the exporter directly
 * and wait for a step or a file. Notes made on the exporter's thread are read from the test's
 * thread, so they lie behind locks.
 */
#include "AudioTestPaths.h"

#include "audio/effects/AutoGainControl.h"
#include "audio/export/AudioExporter.h"
#include "audio/export/ExportPresets.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/Mp3FrameScan.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/RecordingFileMetadata.h"
#include "audio/streams/CheckedFileOutputStream.h"
#include "sync/RegularFile.h"

#include "AudioPeers.h"
#include "FileSizeLimit.h"
#include "MessageLoop.h"
#include "TempDirectory.h"
#include "TestFileWriter.h"
#include "emulators/audio/HostileWavFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace exporter_tests
{
/** A format (".flr") whose reader delivers a quiet tone for its first 10000 samples and
    then fails, as a recording on a failing disk would. */
class FailingReadFormat : public juce::AudioFormat
{
public:
    FailingReadFormat()
        : juce::AudioFormat ("Failing test file", ".flr")
    {
    }

    struct Reader : juce::AudioFormatReader
    {
        explicit Reader (juce::InputStream* in)
            : juce::AudioFormatReader (in, "Failing test file")
        {
            // The reader claims 480000 samples, 10 s at 48 kHz, although reads fail from about 0.2
            // s on. The file therefore opens like a good one, and the failure comes only while its
            // samples are being measured or written.
            sampleRate = 48000.0;
            numChannels = 2;
            lengthInSamples = 480000;
            bitsPerSample = 32;
            usesFloatingPointData = false;
        }

        bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
        {
            // A block that merely crosses the mark fails whole: 4096 samples from 4096 end at 8192
            // and are delivered, while 4096 from 8192 would end at 12288 and nothing of them is
            // written to dest.
            if (start + count > 10000)
                return false;
            // A null entry in dest is a channel the caller does not want. Samples are integers on
            // the full 32-bit scale, because usesFloatingPointData is false; a tenth of 0x7fffffff
            // is a peak of about -20 dBFS.
            for (int c = 0; c < numDest; ++c)
                if (dest[c] != nullptr)
                    for (int i = 0; i < count; ++i)
                        dest[c][offset + i] = (int)(0x7fffffff * 0.1 * std::sin (0.1 * (double)(start + i)));
            return true;
        }
    };

    juce::Array<int> getPossibleSampleRates() override { return {48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {24}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    // No content is looked at, so a file holding the single letter "x" opens. The reader takes the
    // stream over and deletes it when it goes.
    juce::AudioFormatReader* createReaderFor (juce::InputStream* in, bool) override { return new Reader (in); }
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }
    using juce::AudioFormat::createWriterFor;
};

/** A format (".full") that writes WAV into a file whose descriptor is switched over to
    /dev/full: the target of the export lies on a disk that is full. */
class FullDiskFormat : public juce::AudioFormat
{
public:
    FullDiskFormat()
        : juce::AudioFormat ("Full disk test file", ".full")
    {
    }

    juce::Array<int> getPossibleSampleRates() override { return {44100, 48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {24}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    juce::AudioFormatReader* createReaderFor (juce::InputStream*, bool) override { return nullptr; }
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* out, double rate, unsigned int channels, int bits,
                                              const juce::StringPairArray& metadata, int quality) override
    {
        // Only a stream that can name its descriptor can be switched over. Without one no writer
        // is made, and the stream stays the caller's to delete.
        auto* fileStream = dynamic_cast<CheckedFileOutputStream*> (out);
        if (fileStream == nullptr)
            return nullptr;
        // dup2 makes the stream's own descriptor number refer to /dev/full, where every write
        // fails with "no space left on device". The exporter goes on writing to what it takes for
        // its target, so the failure reaches it as it would from a real drive. The spare
        // descriptor can be closed at once, since the duplicate stands on its own.
        const int full = ::open ("/dev/full", O_WRONLY);
        if (full < 0)
            return nullptr;
        ::dup2 (full, fileStream->getDescriptor());
        ::close (full);
        return juce::WavAudioFormat().createWriterFor (out, rate, channels, bits, metadata, quality);
    }
    using juce::AudioFormat::createWriterFor;
};

/** A format whose file holds only its length in samples, as text. Its reader delivers a
    stereo 48 kHz tone of that length, telling `aboutToRead` of each read first. */
class TextLengthToneFormat : public juce::AudioFormat
{
public:
    TextLengthToneFormat (const juce::String& name, const juce::String& extension)
        : juce::AudioFormat (name, extension)
    {
    }

    /** Called on the reading thread before each read of a file's samples. */
    virtual void aboutToRead (const juce::String& fileName, juce::int64 start, int count, juce::int64 length) = 0;

    struct Reader : juce::AudioFormatReader
    {
        // The reader keeps a reference to its format and calls back into it on each read, so the
        // format has to outlive every reader made from it. In the rig that holds because the
        // format manager owns the format and goes after the exporter.
        Reader (juce::InputStream* in, TextLengthToneFormat& f, const juce::String& file, juce::int64 length)
            : juce::AudioFormatReader (in, f.getFormatName())
            , format (f)
            , name (file)
        {
            sampleRate = 48000.0;
            numChannels = 2;
            lengthInSamples = length;
            bitsPerSample = 32;
            usesFloatingPointData = false;
        }

        bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
        {
            // The call comes before any sample is delivered. A format that blocks here therefore
            // holds the whole read back, and one that takes notes sees the request even though the
            // data does not exist yet.
            format.aboutToRead (name, start, count, lengthInSamples);
            // 0.1309 radians a sample is a 1 kHz tone at 48 kHz, at a quarter of full scale.
            // Samples at or past the length are filled with zeros instead of failing the read, so
            // a block that crosses the end is still a success: with a length of 960000, a read of
            // 4096 from 958464 gives 1536 samples of tone and 2560 of silence.
            for (int c = 0; c < numDest; ++c)
                if (dest[c] != nullptr)
                    for (int i = 0; i < count; ++i)
                        dest[c][offset + i] = start + i < lengthInSamples ? (int)(0x7fffffff * 0.25 * std::sin (0.1309 * (double)(start + i))) : 0;
            return true;
        }

        TextLengthToneFormat& format;
        const juce::String name;
    };

    juce::Array<int> getPossibleSampleRates() override { return {48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {24}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    juce::AudioFormatReader* createReaderFor (juce::InputStream* in, bool deleteStreamIfOpeningFails) override
    {
        const auto file = fileOfStream (in);
        // The extension is checked before the stream is touched, so a file that belongs to another
        // format keeps its read position. For its own files the text is the length: "960000"
        // becomes 960000 samples, which is 20 s at 48 kHz.
        const auto length = file.hasFileExtension (getFileExtensions()[0]) ? in->readEntireStreamAsString().getLargeIntValue() : 0;
        // One test covers a foreign extension, an empty file and text that is no number, since all
        // of them give 0; a negative length is refused with them.
        if (length <= 0)
        {
            // The flag says who owns the stream after a refusal. When it is false the caller keeps
            // the stream, perhaps to offer it to another format, so deleting it here would leave
            // the caller with a dangling pointer.
            if (deleteStreamIfOpeningFails)
                delete in;
            return nullptr;
        }
        return new Reader (in, *this, file.getFileName(), length);
    }
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override { return nullptr; }
    using juce::AudioFormat::createWriterFor;
};

/** The tone format of ".trk" files, noting how far each file has been read, and where every
    file stood when one of them was read to its end: the order in which an export drew on its
    recordings. */
class TrackedToneFormat : public TextLengthToneFormat
{
public:
    TrackedToneFormat()
        : TextLengthToneFormat ("Tracked test tone", ".trk")
    {
    }

    struct Progress
    {
        // Guards both maps. They are filled during an export's reads and looked at from the test's
        // own thread.
        std::mutex lock;
        std::map<juce::String, juce::int64> furthest;                            ///< file name: samples read
        std::map<juce::String, std::map<juce::String, juce::int64>> othersAtEnd; ///< file name: `furthest` when it was read to its end
    };

    void aboutToRead (const juce::String& fileName, juce::int64 start, int count, juce::int64 length) override
    {
        std::lock_guard<std::mutex> guard (progress.lock);
        auto& reached = progress.furthest[fileName];
        // The mark only moves forward, so a source that is read again from its start does not lose
        // what it had reached. The request is cut to the length: 4096 samples from 958464 in a
        // file of 960000 count as 960000, not 962560, and so the end can be recognised by equality
        // below.
        reached = std::max (reached, std::min (start + count, length));
        // Only the first arrival at the end takes a snapshot. Reads past the end or a second pass
        // would otherwise replace it with later positions, and the comparison between two
        // recordings would no longer tell how far the other one was at that moment.
        if (reached == length && progress.othersAtEnd.count (fileName) == 0)
            progress.othersAtEnd[fileName] = progress.furthest;
    }

    Progress progress;
};

/** The exporter, noting the steps its slices work in (in order, repeats and Idle left out). */
struct StepRecordingExporter : AudioExporter
{
    using AudioExporter::AudioExporter;

    // The step is noted before the slice runs, so a note says which step a slice began in. A step
    // that is entered and left within one slice never shows: a cancel seen while measuring is
    // noted as Measuring followed by Done, with no step for the clean-up between them.
    int useTimeSlice() override
    {
        if (const auto s = getStep(); s != Idle)
        {
            // The guard ends with this block, before the slice itself runs. takeSteps is thus
            // never kept waiting for the length of a slice.
            std::lock_guard<std::mutex> guard (stepsLock);
            // Many slices work in one step; only a change is kept. Preparing, Processing,
            // Processing, Finalising is stored as three entries, which makes the list independent
            // of how many slices the machine needed.
            if (steps.empty() || steps.back() != s)
                steps.push_back (s);
        }
        return AudioExporter::useTimeSlice();
    }

    /** Returns the steps noted since the last call and forgets them. */
    std::vector<State> takeSteps()
    {
        // Taking and clearing happen under one lock, so a step noted at the same moment lands
        // either in the returned list or in the next one, and none is lost.
        std::lock_guard<std::mutex> guard (stepsLock);
        return std::exchange (steps, {});
    }

    std::mutex stepsLock;
    std::vector<State> steps;
};

/** An exporter on its own thread with the application's formats, collecting results; its
    side files go through a writer that a test can make fail. A format given first takes
    its extension from the application's. */
struct ExporterRig
{
    explicit ExporterRig (juce::AudioFormat* first = nullptr)
    {
        // Registered ahead of the application's formats, because the manager settles on the first
        // format that fits an extension. That is how a test replaces the ".mp3" writer with one
        // that fails. The manager owns each format it is given, so the caller must not delete
        // `first`.
        if (first != nullptr)
            formats.registerFormat (first, false);
        registerProgramAudioFormats (formats);
        formats.registerFormat (new FailingReadFormat(), false);
        formats.registerFormat (new FullDiskFormat(), false);
        formats.registerFormat (trackedTones = new TrackedToneFormat(), false);
        exporter = std::make_unique<StepRecordingExporter> (thread, formats, writer);
        // Connected before the thread starts, so no result can be sent while nobody listens.
        connection = exporter->finished.connect ([this] (AudioExporter::State s)
                                                 { results.push_back (s); });
        thread.startThread();
    }

    // The order matters here. Disconnecting first keeps a late result from being added to
    // `results` while the rig is coming apart; removing the client waits for a slice that is
    // running; only then can the exporter be destroyed, and the thread is stopped last.
    ~ExporterRig()
    {
        connection.disconnect();
        // Off the thread before the recorder's own members go.
        thread.removeTimeSliceClient (exporter.get());
        exporter.reset();
        thread.stopThread (5000);
    }

    /** Runs one export to its end; returns the result (Idle on a time-out). */
    AudioExporter::State run (const AudioExporter::ExportSettings& s, const std::vector<AudioExporter::ExportItem>& items, int timeoutMs = 60000)
    {
        // What an earlier export or test step left behind is dropped first, or the wait below
        // would end at once with an old result and the steps of two exports would run together.
        results.clear();
        exporter->takeSteps();
        exporter->settings.set (s);
        exporter->startExport (items);
        // The result is collected through the message loop, so the loop has to be pumped; merely
        // sleeping here would run into the time-out. Idle can stand for a time-out because a
        // finished export reports Done, Failed or Cancelled in these tests.
        if (!testing_support::runMessageLoopUntil ([this]
                                                   { return !results.empty(); },
                                                   timeoutMs))
            return AudioExporter::Idle;
        return results.front();
    }

    juce::File file (const juce::String& name) const { return temp.dir.getChildFile (name); }

    // Members go in reverse order of declaration, and the exporter is built from the thread, the
    // formats and the writer, so it has to stay below them. The temporary folder comes first and
    // is removed last, after everything that may still hold a file in it.
    testing_support::TempDirectory temp{"corvane-export"};
    testing_support::FailingFileWriter writer;
    juce::TimeSliceThread thread{"Corvane Background"};
    juce::AudioFormatManager formats;
    TrackedToneFormat* trackedTones = nullptr; // owned by `formats`
    std::unique_ptr<StepRecordingExporter> exporter;
    std::vector<AudioExporter::State> results;
    sigslot::scoped_connection connection;
};

// A loudness of 0 asks for no target, so the export goes from Preparing straight to Processing in
// the step lists below; -16 asks for -16 LUFS and brings in the Measuring step.
AudioExporter::ExportSettings wavSettings (double rate, int bits, int loudness = 0)
{
    AudioExporter::ExportSettings s;
    s.extension = ".wav";
    s.sampleRate = rate;
    s.bitDepth = bits;
    s.loudnessTarget = loudness;
    return s;
}

// Most tests give the output without an extension, and the exporter adds the one from its
// settings: "take" exported as ".wav" becomes "take.wav". Start and end are left unset, which
// means the whole recording.
AudioExporter::ExportItem item (const juce::File& source, const juce::File& output)
{
    AudioExporter::ExportItem i;
    i.files = {source.getFullPathName()};
    i.outputPath = output.getFullPathName();
    i.applyLoudness = true;
    return i;
}

// Despite the name, all three tools have to be there, because tests that make their recordings
// with sox go on to measure or probe them with ffmpeg and ffprobe.
bool soxAvailable()
{
    return testing_support::peerInstalled ("sox") && testing_support::peerInstalled ("ffmpeg") && testing_support::peerInstalled ("ffprobe");
}

/** sox: a stereo 1 kHz tone at 48 kHz of `seconds` with peak `amplitude`, plus, from 5 s, a
    2 ms in-phase burst adding `burst`; 24-bit without dither. */
bool soxTone (const juce::File& out, double seconds, double amplitude, double burst = 0.0)
{
    // The helper files get fixed names in the output's folder. Two calls for one folder overwrite
    // each other's helpers, which is harmless one after the other but rules out running them at
    // the same time, and a test that lists that folder would see them.
    const auto dir = out.getParentDirectory();
    const auto base = dir.getChildFile ("tone-base.wav").getFullPathName();
    if (!testing_support::runPeer ({"sox", "-D", "-n", "-r", "48000", "-c", "2", "-b", "24", base, "synth", juce::String (seconds), "sine", "1000", "vol", juce::String (amplitude, 6)}).ok())
        return false;
    // Without a burst the base tone already is the result, so it is moved rather than copied and
    // no helper file remains.
    if (burst <= 0.0)
        return juce::File (base).moveFileTo (out);
    // The burst is two whole cycles of the same 1 kHz tone and begins after exactly 5000 cycles of
    // the base. Both are therefore in phase, and their peaks add up: a tone of 0.07 with a burst
    // of 0.31 peaks at 0.38. The recording has to be longer than 5 s, since the mix is as long as
    // its longest input.
    const auto pulse = dir.getChildFile ("tone-burst.wav").getFullPathName();
    if (!testing_support::runPeer ({"sox", "-D", "-n", "-r", "48000", "-c", "2", "-b", "24", pulse, "synth", "0.002", "sine", "1000", "vol", juce::String (burst, 6), "pad", "5"}).ok())
        return false;
    // When mixing, sox turns each input down by the number of inputs unless it is given a volume.
    // The explicit 1 for both keeps the tone at its level and the sum of the peaks exact.
    return testing_support::runPeer ({"sox", "-D", "-m", "-v", "1", base, "-v", "1", pulse, "-b", "24", out.getFullPathName()}).ok();
}

/** sox: a 4-channel 48 kHz 24-bit recording of `seconds`, a different tone on each channel. */
bool soxQuad (const juce::File& out, double seconds)
{
    // The four pitches differ, so channels that were swapped, mixed together or dropped show up
    // when the export is compared with its source sample by sample.
    return testing_support::runPeer ({"sox", "-D", "-n", "-r", "48000", "-c", "4", "-b", "24", out.getFullPathName(), "synth", juce::String (seconds),
                                      "sine", "300", "sine", "500", "sine", "700", "sine", "900", "vol", "0.5"})
        .ok();
}

/** ffmpeg's ebur128 summary: integrated loudness (LUFS) and true peak (dBTP). */
struct Loudness
{
    double integrated = 0.0, truePeak = 0.0;
    bool ok = false;
};

Loudness measureWithFfmpeg (const juce::File& file)
{
    Loudness l;
    const auto r = testing_support::runPeer ({"ffmpeg", "-nostats", "-hide_banner", "-i", file.getFullPathName(), "-af", "ebur128=peak=true", "-f", "null", "-"});
    if (!r.ok())
        return l;
    // The filter also prints running values while it works, with labels like those in the summary.
    // Cutting after the last "Summary:" leaves only the figures for the whole file.
    const auto summary = r.output.fromLastOccurrenceOf ("Summary:", false, false);
    for (const auto& line : juce::StringArray::fromLines (summary))
    {
        // Lines are matched by how they begin once trimmed. "Integrated loudness:" and "True
        // peak:" are headings and match neither test; the lines under them, such as "I: -23.0
        // LUFS" and "Peak: -8.3 dBFS", do, and the number is read up to the unit behind it.
        const auto t = line.trim();
        if (t.startsWith ("I:"))
            l.integrated = t.fromFirstOccurrenceOf ("I:", false, false).trim().getDoubleValue();
        else if (t.startsWith ("Peak:"))
            l.truePeak = t.fromFirstOccurrenceOf ("Peak:", false, false).trim().getDoubleValue();
    }
    // Stays false when ffmpeg failed or printed no summary. Both figures are 0.0 then, which could
    // be taken for a real reading, so a caller that relies on them checks this first.
    l.ok = summary.isNotEmpty();
    return l;
}

/** sox stats: the highest sample peak in dBFS over the channels. */
double soxPeakDb (const juce::File& file)
{
    // The line holds one column for the whole file, followed by one for each channel. Taking the
    // text up to the first space after the label picks the overall figure: from "-6.02 -6.02
    // -7.10" it returns -6.02.
    const auto r = testing_support::runPeer ({"sox", file.getFullPathName(), "-n", "stats"});
    for (const auto& line : juce::StringArray::fromLines (r.output))
        if (line.startsWith ("Pk lev dB"))
            return line.fromFirstOccurrenceOf ("dB", false, false).trim().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    // No peak line was found. No recording peaks at 1000 dBFS, so the value marks a reading that
    // failed.
    return 1000.0;
}

/** Reads a whole file through the formats. */
juce::AudioBuffer<float> readAll (juce::AudioFormatManager& formats, const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    juce::AudioBuffer<float> buffer;
    // An unreadable file gives a buffer without channels or samples, so callers compare the sizes
    // before they look at samples.
    if (reader == nullptr)
        return buffer;
    // The length is cut to an int, which is enough for about twelve hours at 48 kHz; the
    // recordings here last seconds.
    buffer.setSize ((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read (&buffer, 0, (int)reader->lengthInSamples, 0, true, true);
    return buffer;
}

/** Writes a float WAV through the framework: a stereo 1 kHz tone of the given peak. */
bool writeFloatTone (const juce::File& file, double seconds, float peak, const juce::StringPairArray& metadata = {}, int bits = 32)
{
    // The framework's file stream opens an existing file at its end, so `file` has to be a new
    // one, or the WAV would be appended to whatever is there.
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, bits, metadata, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream from the moment it exists, and only then may the smart pointer
    // let go. Released before the check above, the stream would leak whenever no writer was made.
    stream.release();
    // 0 seconds gives an empty buffer and with it a valid WAV without any samples, which the
    // refusal tests use. `bits` decides the kind of file: 32 is written as float and can hold
    // peaks above 1.0, while 24 gives integer samples.
    juce::AudioBuffer<float> buffer (2, (int)(seconds * 48000.0));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, peak * (float)std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 48000.0));
    // The header receives its final sizes when the writer is destroyed on return, so the file is
    // complete only once this function has ended.
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

juce::StringArray filesIn (const juce::File& dir)
{
    juce::StringArray names;
    // Looks into the folder itself only, and hidden files count too. The names are sorted because
    // a directory gives them in no fixed order, and the callers compare whole lists.
    for (const auto& f : dir.findChildFiles (juce::File::findFiles, false))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}
} // namespace exporter_tests

//==============================================================================
TEST (ExportNames, ExistingNamesAreNumberedOn)
{
    testing_support::TempDirectory temp;
    // The rows set out the numbering. A free name is used as it is. "take" beside take.wav becomes
    // take2.wav, but a name that ends in a digit gets "_2", since "take12" would read as another
    // number. A number in brackets is counted on instead, "(2)" to "(3)" and past any that exist.
    // The extension asked for is replaced by the export's: "take (2).old" next to (2) and (3)
    // gives "take (4).wav".
    const struct
    {
        juce::StringArray existing;
        const char* asked;
        const char* expected;
    } cases[] = {
        {{}, "take.mp3", "take.wav"},
        {{"take.wav"}, "take", "take2.wav"},
        {{"take.wav", "take2.wav"}, "take", "take3.wav"},
        {{"take1.wav"}, "take1", "take1_2.wav"},
        {{"take (2).wav"}, "take (2)", "take (3).wav"},
        {{"take (2).wav", "take (3).wav"}, "take (2).old", "take (4).wav"},
    };
    for (const auto& c : cases)
    {
        const auto dir = temp.dir.getChildFile (juce::String (c.expected).retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789") + "-case");
        ASSERT_TRUE (dir.createDirectory());
        for (const auto& name : c.existing)
            ASSERT_TRUE (dir.getChildFile (name).create());
        EXPECT_EQ (uniqueExportFile (dir.getChildFile (c.asked).getFullPathName(), ".wav").getFileName(), c.expected) << c.asked;
    }
}

TEST (ExportPresets, SevenPlatformsInPanelOrder)
{
    // A 0 stands in the field that the format has no use for: the WAV rows carry no bit rate and
    // the MP3 rows no bit depth. Row i is compared with preset i, so the order is checked along
    // with the values.
    const struct
    {
        const char* name;
        const char* extension;
        double rate;
        int bitRate, bitDepth, loudness;
    } expected[] = {
        {"Spotify", ".wav", 48000, 0, 24, -14},
        {"iTunes", ".mp3", 44100, 256, 0, -16},
        {"Himalaya", ".mp3", 48000, 256, 0, -14},
        {"SoundCloud", ".wav", 48000, 0, 24, -14},
        {"Buzzsprout", ".mp3", 44100, 192, 0, -16},
        {"Blubrry", ".mp3", 44100, 192, 0, -16},
        {"Libsyn", ".mp3", 44100, 192, 0, -16},
    };
    // Stops the test when the counts differ; the loop runs over the presets and would otherwise
    // read past the end of the expected rows.
    ASSERT_EQ (exportPresets.size(), std::size (expected));
    for (size_t i = 0; i < exportPresets.size(); ++i)
    {
        const auto& p = exportPresets[i];
        EXPECT_EQ (p.name, expected[i].name);
        EXPECT_EQ (p.settings.extension, expected[i].extension);
        EXPECT_EQ (p.settings.sampleRate, expected[i].rate);
        EXPECT_EQ (p.settings.bitRate, expected[i].bitRate);
        EXPECT_EQ (p.settings.bitDepth, expected[i].bitDepth);
        EXPECT_EQ (p.settings.loudnessTarget, expected[i].loudness);
        EXPECT_EQ (p.settings.gainMode, 1);
        EXPECT_EQ (p.settings.fixedGain, 0);
    }
}

TEST (ExportGainDecision, GainAndLimiterFromTheMeasurement)
{
    // With a target, the gain is the target less the measured loudness: -16 - (-23) = 7 dB. The
    // limiter follows from the peak after that gain. In the second row it is -7.5 + 7 = -0.5 dBTP,
    // above -1, so limiting is needed. In the fourth the gain is -14 - (-10) = -4 dB and the peak
    // falls to -4.5, so none is. Without a target only a peak above 0 dBTP brings a gain, and
    // never an upward one.
    const struct
    {
        bool normalise;
        int target;
        double integrated, truePeak, gainDb;
        bool limiter;
    } cases[] = {
        {true, -16, -23.0, -8.0, 7.0, false}, // 7 - 8 = -1 is not above -1
        {true, -16, -23.0, -7.5, 7.0, true},
        {true, -16, -HUGE_VAL, -8.0, 0.0, false}, // silence keeps its level
        {true, -14, -10.0, -0.5, -4.0, false},
        {false, 0, 0.0, 2.0, -2.0, false}, // a float source over 0 dBTP comes down to 0
        {false, 0, 0.0, 0.0, 0.0, false},
        {false, 0, 0.0, -3.0, 0.0, false},
    };
    for (const auto& c : cases)
    {
        const auto g = exportGainFor (c.normalise, c.target, c.integrated, c.truePeak);
        EXPECT_DOUBLE_EQ (g.gainDb, c.gainDb) << c.integrated << " " << c.truePeak;
        EXPECT_EQ (g.limiter, c.limiter) << c.integrated << " " << c.truePeak;
    }
}

//==============================================================================
TEST (ExportSteps, ScenariosEndWithTheRightResultAndNoHalfFiles)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    // The recordings have a folder of their own, so the folders the scenarios export into hold
    // nothing but what the exporter left there.
    const auto sources = rig.temp.dir.getChildFile ("sources");
    ASSERT_TRUE (sources.createDirectory());
    const auto shortTone = sources.getChildFile ("short.wav");
    const auto longTone = sources.getChildFile ("long.wav");
    // Five minutes of audio keep the measuring step busy long enough for the test to see it and
    // cancel while it still runs.
    const auto hourish = sources.getChildFile ("long-measure.wav");
    const auto quad = sources.getChildFile ("quad.wav");
    ASSERT_TRUE (exporter_tests::soxTone (shortTone, 2.0, 0.25));
    ASSERT_TRUE (exporter_tests::soxTone (longTone, 5.0, 0.25));
    ASSERT_TRUE (exporter_tests::soxTone (hourish, 300.0, 0.25));
    ASSERT_TRUE (exporter_tests::soxQuad (quad, 1.0));
    const auto failing = sources.getChildFile ("broken.flr");
    ASSERT_TRUE (failing.replaceWithText ("x"));
    // 20 s and 40 s at 48 kHz, read through the tracked format.
    const auto twentySeconds = sources.getChildFile ("a.trk");
    const auto fortySeconds = sources.getChildFile ("b.trk");
    ASSERT_TRUE (twentySeconds.replaceWithText ("960000"));
    ASSERT_TRUE (fortySeconds.replaceWithText ("1920000"));

    struct Scenario
    {
        const char* name;
        AudioExporter::ExportSettings settings;
        std::vector<AudioExporter::ExportItem> items;
        bool cancelWhileMeasuring;
        AudioExporter::State result;
        juce::StringArray filesLeft;
        std::vector<AudioExporter::State> steps; ///< the steps the slices worked in
    };
    // Makes the scenario's folder as a side effect and returns the output path in it. Each
    // scenario uses a folder of its own, which lets its remaining files be listed without those of
    // the others.
    const auto out = [&rig] (const char* dir, const char* name)
    {
        rig.file (dir).createDirectory();
        return rig.file (dir).getChildFile (name);
    };
    auto fullDisk = exporter_tests::wavSettings (48000, 24);
    fullDisk.extension = ".full";
    AudioExporter::ExportSettings mp3;
    mp3.extension = ".mp3";
    mp3.sampleRate = 44100;
    mp3.bitRate = 192;
    // A range makes the exporter work out a selection before it has samples. With a source that
    // does not exist this has to end as Failed during Preparing, not as an empty export.
    auto missingWithRange = exporter_tests::item (sources.getChildFile ("missing.wav"), out ("missing", "m"));
    missingWithRange.startMs = 1000;
    missingWithRange.endMs = 2000;

    using S = AudioExporter;
    // The step list of an export that runs through without measuring. Even an export of no items
    // at all passes through these four.
    const std::vector<S::State> written{S::Preparing, S::Processing, S::Finalising, S::Done};
    std::vector<Scenario> scenarios{
        {"no items", exporter_tests::wavSettings (48000, 24), {}, false, S::Done, {}, written},
        {"two lengths", exporter_tests::wavSettings (44100, 24), {exporter_tests::item (twentySeconds, out ("two", "a")), exporter_tests::item (fortySeconds, out ("two", "b"))}, false, S::Done, {"a.wav", "b.wav"}, written},
        // A cancel is cleaned up in the slice that sees it, which leaves the step at Done.
        {"cancel measuring", exporter_tests::wavSettings (48000, 24, -16), {exporter_tests::item (hourish, out ("cancel", "c"))}, true, S::Cancelled, {}, {S::Preparing, S::Measuring, S::Done}},
        // No job is written before every measured job is measured through, and the broken
        // one never is: its 2 s companion is always still unwritten when the export fails.
        {"source fails while measuring", exporter_tests::wavSettings (48000, 24, -16), {exporter_tests::item (failing, out ("fail-measuring", "f")), exporter_tests::item (shortTone, out ("fail-measuring", "g"))}, false, S::Failed, {}, {S::Preparing, S::Measuring, S::Failed}},
        {"source fails while writing", exporter_tests::wavSettings (48000, 24), {exporter_tests::item (failing, out ("fail-writing", "f"))}, false, S::Failed, {}, {S::Preparing, S::Processing, S::Failed}},
        {"target full", fullDisk, {exporter_tests::item (longTone, out ("full", "h"))}, false, S::Failed, {}, {S::Preparing, S::Processing, S::Failed}},
        {"four channels as MP3", mp3, {exporter_tests::item (quad, out ("quad-mp3", "q"))}, false, S::Failed, {}, {S::Preparing, S::Failed}},
        {"missing source with a range", exporter_tests::wavSettings (48000, 24), {missingWithRange}, false, S::Failed, {}, {S::Preparing, S::Failed}},
    };

    for (auto& s : scenarios)
    {
        SCOPED_TRACE (s.name);
        rig.results.clear();
        rig.exporter->takeSteps();
        rig.exporter->settings.set (s.settings);
        rig.exporter->startExport (s.items);
        if (s.cancelWhileMeasuring)
        {
            // The cancel has to fall inside the measuring step to test what it claims, so the loop
            // is pumped until that step shows. Cancelling straight after the start could be seen
            // while still preparing.
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&rig]
                                                               { return rig.exporter->getStep() == AudioExporter::Measuring; }));
            rig.exporter->cancel();
        }
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&rig]
                                                           { return !rig.results.empty(); },
                                                           60000));
        // Anything still queued is delivered before the count is taken. A second `finished`
        // waiting in the queue would otherwise arrive later and go unnoticed here.
        testing_support::deliverPostedMessages();
        ASSERT_EQ (rig.results.size(), 1u) << "finished fires once";
        EXPECT_EQ (rig.results.front(), s.result);
        // Progress ends at 1.0 for failed and cancelled exports as well, so whatever watches it
        // can rely on reaching the end.
        EXPECT_DOUBLE_EQ (rig.exporter->progress.get(), 1.0);
        EXPECT_EQ (rig.exporter->takeSteps(), s.steps);
        if (!s.items.empty())
        {
            EXPECT_EQ (exporter_tests::filesIn (juce::File (s.items.front().outputPath).getParentDirectory()), s.filesLeft);
        }
    }

    // The two recordings of different lengths came out whole, each at its own length...
    EXPECT_EQ (testing_support::soxInfo (rig.file ("two").getChildFile ("a.wav")).samples, 882000);
    EXPECT_EQ (testing_support::soxInfo (rig.file ("two").getChildFile ("b.wav")).samples, 1764000);
    // ...and grew side by side: when the 20 s recording had been read to its end, the 40 s
    // one had been read well past what its source reads ahead (about 0.2 M samples), yet
    // not to its end. One job after the other would leave it at one of those two.
    std::lock_guard<std::mutex> guard (rig.trackedTones->progress.lock);
    const auto& atEnd = rig.trackedTones->progress.othersAtEnd;
    ASSERT_EQ (atEnd.count ("a.trk"), 1u);
    // b.trk is missing from the snapshot when nothing of it had been read by then, and at() would
    // throw. The 0 lets the expectation below fail with a figure instead. If both recordings
    // advance at one pace, the value lies near 960000, half the length of b.trk and well inside
    // the two bounds.
    const auto longerAtShortEnd = atEnd.at ("a.trk").count ("b.trk") != 0 ? atEnd.at ("a.trk").at ("b.trk") : 0;
    EXPECT_GT (longerAtShortEnd, 480000);
    EXPECT_LT (longerAtShortEnd, 1920000);
}

TEST (ExportWriting, FixedGainAndFourChannelsComeOutAsAsked)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto stereo = rig.file ("stereo.wav");
    const auto quad = rig.file ("quad.wav");
    ASSERT_TRUE (exporter_tests::soxTone (stereo, 2.0, 0.5));
    ASSERT_TRUE (exporter_tests::soxQuad (quad, 2.0));

    const struct
    {
        const char* name;
        juce::File source;
        int bits, gainMode, fixedGain;
    } cases[] = {
        // 48 kHz 32-bit would be copied as it is, were it not for the gain stage.
        {"fixed -6 dB, 48 kHz 32-bit", stereo, 32, AutoGainControl::Fixed, -6},
        {"four channels", quad, 24, AutoGainControl::Off, 0},
        {"four channels, fixed -6 dB", quad, 32, AutoGainControl::Fixed, -6},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outDir = rig.file ("out" + juce::String (++n));
        ASSERT_TRUE (outDir.createDirectory());
        auto s = exporter_tests::wavSettings (48000, c.bits);
        s.gainMode = c.gainMode;
        s.fixedGain = c.fixedGain;
        ASSERT_EQ (rig.run (s, {exporter_tests::item (c.source, outDir.getChildFile ("take"))}), AudioExporter::Done);
        // No Measuring among the steps: a fixed gain is known beforehand, and there is no loudness
        // target to measure for.
        EXPECT_EQ (rig.exporter->takeSteps(), (std::vector<AudioExporter::State>{AudioExporter::Preparing, AudioExporter::Processing, AudioExporter::Finalising, AudioExporter::Done}));

        const auto written = outDir.getChildFile ("take.wav");
        const auto info = testing_support::soxInfo (written);
        const auto in = exporter_tests::readAll (rig.formats, c.source);
        const auto got = exporter_tests::readAll (rig.formats, written);
        EXPECT_EQ (info.channels, in.getNumChannels());
        ASSERT_EQ (got.getNumChannels(), in.getNumChannels());
        ASSERT_EQ (got.getNumSamples(), in.getNumSamples());
        // Every channel keeps its own tone and takes the same gain, sample for sample.
        const float gain = std::pow (10.0f, (float)c.fixedGain / 20.0f);
        float worst = 0.0f;
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
            for (int i = 0; i < in.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (got.getSample (ch, i) - gain * in.getSample (ch, i)));
        // One step of 24-bit audio is 2^-23, about 1.2e-7, so the bound leaves less than two steps
        // for rounding. A channel in another's place or a gain that is slightly off goes far
        // beyond it.
        EXPECT_LT (worst, 2.0e-7f);
        // The same gain seen by a tool that shares no code with the reader used above, so an error
        // made in both writing and reading back cannot cancel out unseen.
        EXPECT_NEAR (exporter_tests::soxPeakDb (written), exporter_tests::soxPeakDb (c.source) + (double)c.fixedGain, 0.05);
    }
}

//==============================================================================
namespace exporter_tests
{
/** Runs sox with the arguments, without dither and with repeatable noise; true when it
    ended well. */
bool sox (const juce::StringArray& args)
{
    juce::StringArray all{"sox", "-D", "-R"}; // no dither; the same noise every run
    all.addArray (args);
    return testing_support::runPeer (all, 300000).ok();
}

/** sox's reading of a file (or several, one after the other) as raw 32-bit integers,
    with its further effects (a trim); empty when sox fails. */
juce::MemoryBlock soxRaw32 (const juce::StringArray& files, const juce::File& scratch, const juce::StringArray& effects = {})
{
    // Raw 32-bit integers put recordings of different depths on one scale: the 16-bit sample 1 and
    // the 24-bit sample 256 both become 65536. A 16-bit source and its 24-bit export can thus be
    // compared for equality.
    juce::StringArray args (files);
    args.addArray ({"-t", "s32", scratch.getFullPathName()});
    args.addArray (effects);
    juce::MemoryBlock data;
    if (sox (args))
        scratch.loadFileAsData (data);
    // The scratch file goes whether or not sox succeeded, so the next call cannot pick up old
    // samples by mistake.
    scratch.deleteFile();
    return data;
}

/** The phase (radians) of a tone of `frequency` in the seconds [start, start + length) of
    a mono file, as sox reads it; the window holds whole cycles. */
double tonePhase (const juce::File& file, double rate, double frequency, double start, double length, const juce::File& scratch)
{
    juce::MemoryBlock data;
    // The "s" after each number makes sox count samples instead of seconds, so the cut is exact: a
    // start of 1.0 at 44100 Hz is passed on as "44100s".
    if (!sox ({file.getFullPathName(), "-t", "f32", scratch.getFullPathName(), "trim", juce::String ((juce::int64)std::llround (start * rate)) + "s",
               juce::String ((juce::int64)std::llround (length * rate)) + "s"}) ||
        !scratch.loadFileAsData (data))
        return 0.0;
    scratch.deleteFile();
    const auto* samples = static_cast<const float*> (data.getData());
    const auto count = data.getSize() / sizeof (float);
    // The samples are multiplied with a sine and a cosine of the tone's frequency and summed up.
    // For a tone sin(wt + p) the two sums are proportional to cos p and sin p, and atan2 turns
    // them back into p. Over whole cycles the remaining products cancel out; 1 s of a 20 Hz tone
    // holds exactly 20.
    double inPhase = 0.0, quadrature = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        // Time counts from the start of the file, not of the window. Source and export are
        // measured against the same reference even though their sample rates differ, so their
        // phases can be subtracted.
        const double t = start + (double)i / rate;
        inPhase += samples[i] * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * t);
        quadrature += samples[i] * std::cos (2.0 * juce::MathConstants<double>::pi * frequency * t);
    }
    return std::atan2 (quadrature, inPhase);
}
} // namespace exporter_tests

TEST (ExportCopies, APlainExportWritesTheRecordingsOwnSamples)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    // Loud noise: about half of the samples lie at or above half of full scale, where the
    // framework's float conversions lose a step.
    const auto loud24 = rig.file ("loud24.wav");
    const auto mono16 = rig.file ("mono16.wav");
    const auto partA = rig.file ("partA.wav");
    const auto partB = rig.file ("partB.wav");
    ASSERT_TRUE (exporter_tests::sox ({"-n", "-r", "48000", "-c", "2", "-b", "24", loud24.getFullPathName(), "synth", "3", "whitenoise", "vol", "0.99"}));
    ASSERT_TRUE (exporter_tests::sox ({"-n", "-r", "44100", "-c", "1", "-b", "16", mono16.getFullPathName(), "synth", "3", "whitenoise", "vol", "0.99"}));
    ASSERT_TRUE (exporter_tests::sox ({"-n", "-r", "48000", "-c", "2", "-b", "24", partA.getFullPathName(), "synth", "3", "whitenoise", "vol", "0.99"}));
    ASSERT_TRUE (exporter_tests::sox ({"-n", "-r", "48000", "-c", "2", "-b", "24", partB.getFullPathName(), "synth", "3", "pinknoise", "vol", "0.99"}));

    const auto raw = rig.file ("scratch.raw");
    // An unset start or end means the recording's own. In the last case 1500 ms is sample 72000,
    // and the 3000 ms up to 4500 are 144000 samples, half of them from each 3 s file. The trim
    // passed to sox names the same samples after it has joined the two files.
    const struct
    {
        const char* name;
        juce::StringArray files;
        double rate;
        std::optional<uint64_t> startMs, endMs;
        juce::StringArray expectedTrim; ///< sox's trim of the files for the same samples
    } cases[] = {
        {"24-bit stereo, whole", {loud24.getFullPathName()}, 48000, {}, {}, {}},
        {"16-bit mono, whole", {mono16.getFullPathName()}, 44100, {}, {}, {}},
        // From 1.5 s into the first file to 1.5 s into the second.
        {"a selection across two files", {partA.getFullPathName(), partB.getFullPathName()}, 48000, 1500, 4500, {"trim", "72000s", "144000s"}},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outDir = rig.file ("copy" + juce::String (++n));
        ASSERT_TRUE (outDir.createDirectory());
        AudioExporter::ExportItem i;
        i.files = c.files;
        i.outputPath = outDir.getChildFile ("take").getFullPathName();
        i.startMs = c.startMs;
        i.endMs = c.endMs;
        // Rate and channels match the source and no gain is asked for, so there is no reason for
        // any sample to change; the 16-bit recording is only widened to 24 bits.
        ASSERT_EQ (rig.run (exporter_tests::wavSettings (c.rate, 24), {i}), AudioExporter::Done);
        const auto written = outDir.getChildFile ("take.wav");
        EXPECT_EQ (testing_support::probeAudioStream (written)["codec_name"], "pcm_s24le");

        const auto expected = exporter_tests::soxRaw32 (c.files, raw, c.expectedTrim);
        const auto got = exporter_tests::soxRaw32 ({written.getFullPathName()}, raw);
        // soxRaw32 returns an empty block when sox fails, and two empty blocks would compare as
        // equal without a single sample having been looked at.
        ASSERT_GT (expected.getSize(), 0u);
        ASSERT_EQ (got.getSize(), expected.getSize());
        const auto* e = static_cast<const int32_t*> (expected.getData());
        const auto* g = static_cast<const int32_t*> (got.getData());
        size_t differing = 0, highHalf = 0;
        for (size_t k = 0; k < expected.getSize() / 4; ++k)
        {
            differing += e[k] != g[k] ? 1u : 0u;
            // 1 << 30 is half of positive full scale. White noise at 0.99 puts about a quarter of
            // its samples there, counting the positive side only. Requiring more than a tenth
            // leaves room for the case that is half pink noise and still proves that the range
            // where float conversion loses precision was covered.
            highHalf += e[k] >= (1 << 30) ? 1u : 0u;
        }
        EXPECT_EQ (differing, 0u) << "samples that differ from the recording's";
        EXPECT_GT (highHalf, expected.getSize() / 4 / 10) << "the fixture reaches the upper half of the scale";
    }
}

TEST (ExportRateConversion, TenMinutesKeepTheirTimeAtTheExactRatio)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    // A 20 Hz tone: whole cycles at every rate here, and a period (50 ms) far longer than
    // any drift there could be, so its phase says how late the content is.
    constexpr double tone = 20.0, seconds = 600.0;
    const auto raw = rig.file ("window.raw");
    const struct
    {
        double from, to;
    } cases[] = {{48000, 44100}, {44100, 48000}, {96000, 44100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " to " + juce::String (c.to));
        const auto source = rig.file ("tone.wav");
        ASSERT_TRUE (exporter_tests::sox ({"-n", "-r", juce::String ((int)c.from), "-c", "1", "-b", "16", source.getFullPathName(), "synth", juce::String (seconds), "sine",
                                           juce::String (tone), "vol", "0.5"}));
        const auto outDir = rig.file ("converted");
        ASSERT_TRUE (outDir.createDirectory());
        ASSERT_EQ (rig.run (exporter_tests::wavSettings (c.to, 24), {exporter_tests::item (source, outDir.getChildFile ("take"))}, 300000), AudioExporter::Done);
        const auto written = outDir.getChildFile ("take.wav");
        // The length has to be exact to the sample even over ten minutes: 600 s at 44.1 kHz is
        // 26460000 samples. A ratio rounded only a little would already miss it.
        EXPECT_EQ (testing_support::soxInfo (written).samples, (juce::int64) (seconds * c.to));

        // How late the export runs behind the recording, near its start and near its end.
        const auto lagAt = [&] (double start)
        {
            double difference = exporter_tests::tonePhase (source, c.from, tone, start, 1.0, raw) - exporter_tests::tonePhase (written, c.to, tone, start, 1.0, raw);
            // Phases wrap around, so the difference is brought back between -pi and pi. At 20 Hz
            // that covers lags of up to 25 ms either way without ambiguity.
            difference = std::remainder (difference, 2.0 * juce::MathConstants<double>::pi);
            // Turns radians into seconds: 20 Hz runs through about 125.7 radians a second, so a
            // difference of 0.1257 is a lag of 1 ms.
            return difference / (2.0 * juce::MathConstants<double>::pi * tone);
        };
        // The windows are 1 s long. The late one covers 598 s to 599 s and keeps clear of the
        // file's end, just as the early one keeps clear of its start, where a converter's filter
        // runs in or out.
        const double early = 1.0, late = seconds - 2.0;
        const double lagEarly = lagAt (early), lagLate = lagAt (late);
        // A quarter of one sample at the export's rate, which is about 5.7 microseconds at 44.1
        // kHz.
        EXPECT_LT (std::abs (lagEarly), 0.25 / c.to) << "the export starts in time with the recording (s)";
        // The change of lag is divided by the 597 s between the windows. The bound of 0.1
        // millionths allows about 60 microseconds over that time, some two and a half samples at
        // 44.1 kHz.
        EXPECT_LT (std::abs (lagLate - lagEarly) / (late - early), 0.1e-6) << "drift; lags " << lagEarly << " s and " << lagLate << " s";
        // Ten minutes at 96 kHz take over 100 MB, so each round clears up after itself. Emptying
        // the folder also keeps the name free; with take.wav still there, the next export would be
        // numbered take2.wav and the checks would read the old file.
        source.deleteFile();
        outDir.deleteRecursively();
    }
}

//==============================================================================
TEST (ExportLoudness, NormalisesToTheTargetWithTheLimiterOnlyWhenNeeded)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    // A 1 kHz sine on both channels of a stereo file reads the same in LUFS as its peak in dBFS,
    // so a peak of -23 dBFS, about 0.071, makes a tone of -23 LUFS.
    const double tone = std::pow (10.0, -23.0 / 20.0);
    const auto quietPeaks = rig.file ("peaks-8.3.wav"); // -23 LUFS, -8.3 dBTP
    const auto loudPeaks = rig.file ("peaks-7.5.wav");  // -23 LUFS, -7.5 dBTP
    // soxTone adds the burst to the tone, so the tone's amplitude is taken off the wanted peak:
    // -8.3 dB is 0.385, less 0.071 leaves 0.314. Two milliseconds in ten seconds hardly move the
    // loudness, which lets the two recordings differ in peak alone.
    ASSERT_TRUE (exporter_tests::soxTone (quietPeaks, 10.0, tone, std::pow (10.0, -8.3 / 20.0) - tone));
    ASSERT_TRUE (exporter_tests::soxTone (loudPeaks, 10.0, tone, std::pow (10.0, -7.5 / 20.0) - tone));
    const auto measured = exporter_tests::measureWithFfmpeg (quietPeaks);
    ASSERT_TRUE (measured.ok);
    ASSERT_NEAR (measured.integrated, -23.0, 0.2) << "the fixture";
    ASSERT_NEAR (measured.truePeak, -8.3, 0.2) << "the fixture";

    const auto outDir = rig.file ("out");
    ASSERT_TRUE (outDir.createDirectory());
    // Both recordings need +7 dB. The first then peaks at -8.3 + 7 = -1.3 dBTP and stays below the
    // ceiling; the second would reach -0.5 and needs the limiter. Putting both into one export
    // also shows that the decision is made for each item by itself.
    ASSERT_EQ (rig.run (exporter_tests::wavSettings (48000, 24, -16),
                        {exporter_tests::item (quietPeaks, outDir.getChildFile ("plain")), exporter_tests::item (loudPeaks, outDir.getChildFile ("limited"))}),
               AudioExporter::Done);

    const auto plain = outDir.getChildFile ("plain.wav");
    const auto limited = outDir.getChildFile ("limited.wav");
    EXPECT_NEAR (exporter_tests::measureWithFfmpeg (plain).integrated, -16.0, 0.5);
    EXPECT_NEAR (exporter_tests::measureWithFfmpeg (limited).integrated, -16.0, 0.5);

    const auto in = exporter_tests::readAll (rig.formats, quietPeaks);
    const auto plainOut = exporter_tests::readAll (rig.formats, plain);
    ASSERT_EQ (plainOut.getNumSamples(), in.getNumSamples());
    // About +7 dB, the same on every sample: no limiter touched it.
    const int peakIndex = 12; // a crest of the 1 kHz tone
    // The gain is taken from a crest, where the sample is largest and rounding weighs least. At a
    // zero crossing the division would mean nothing.
    const float ratio = plainOut.getSample (0, peakIndex) / in.getSample (0, peakIndex);
    EXPECT_NEAR (20.0 * std::log10 (ratio), 7.0, 0.1);
    float worst = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < in.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (plainOut.getSample (c, i) - ratio * in.getSample (c, i)));
    EXPECT_LT (worst, 1.0e-4f);

    // The limited file: its true peak under -1 dBTP with its sample peaks not far below,
    // the same length, and aligned sample for sample with the unlimited gain wherever the
    // limiter rests (before and after the burst).
    EXPECT_LE (exporter_tests::measureWithFfmpeg (limited).truePeak, -1.0);
    // The ceiling alone would also be met by a file that was simply turned down. A sample peak
    // above -2 dBFS shows that the limiter took away no more than it had to.
    EXPECT_GT (exporter_tests::soxPeakDb (limited), -2.0);
    const auto loudIn = exporter_tests::readAll (rig.formats, loudPeaks);
    const auto limitedOut = exporter_tests::readAll (rig.formats, limited);
    ASSERT_EQ (limitedOut.getNumSamples(), loudIn.getNumSamples());
    const float limitedRatio = limitedOut.getSample (0, peakIndex) / loudIn.getSample (0, peakIndex);
    EXPECT_NEAR (20.0 * std::log10 (limitedRatio), 7.0, 0.1);
    // The burst begins at sample 240000. Sample 200000 lies before it, and the last two positions
    // are seconds after it, when the limiter has let go. A limiter that delayed the signal without
    // making up for it would shift these samples against the source and fail the comparison.
    for (const int i : {100, 1000, 200000, loudIn.getNumSamples() - 100, loudIn.getNumSamples() - 1})
        EXPECT_NEAR (limitedOut.getSample (1, i), limitedRatio * loudIn.getSample (1, i), 1.0e-4f) << i;
}

TEST (ExportLoudness, EveryKindOfMaterialMeetsItsTargetUnderTheTruePeakCeiling)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto dense = rig.file ("dense.wav");
    const auto sparse = rig.file ("sparse.wav");
    const auto percussive = rig.file ("percussive.wav");
    const auto bed = rig.file ("bed.wav");
    const auto hits = rig.file ("hits.wav");
    const juce::StringArray stereo48k{"-r", "48000", "-c", "2", "-b", "24"};
    const auto make = [&] (const juce::File& out, const juce::StringArray& effects)
    {
        juce::StringArray args{"-n"};
        args.addArray (stereo48k);
        args.add (out.getFullPathName());
        args.addArray (effects);
        return exporter_tests::sox (args);
    };
    // Dense: loud pink noise, its peaks over full scale. Sparse-peaked: a quiet bed with
    // ten short square-wave hits. Percussive: bursts of noise that die away, with silence
    // between them; the bursts carry the loudness, and the limiter has to take from them.
    // Eight seconds of each: many gating blocks, and every export measures and limits each
    // file whole, which costs about a second of a core per second of material under the
    // sanitizers.
    ASSERT_TRUE (make (dense, {"synth", "8", "pinknoise", "vol", "0.9"}));
    ASSERT_TRUE (make (bed, {"synth", "8", "pinknoise", "vol", "0.05"}));
    // Each hit lasts 4 ms with 400 ms of silence before and 396 ms after it, 0.8 s in all;
    // repeated nine times more, that makes ten hits in 8 s, the length of the bed.
    ASSERT_TRUE (make (hits, {"synth", "0.004", "square", "1000", "vol", "0.9", "pad", "0.4", "0.396", "repeat", "9"}));
    ASSERT_TRUE (exporter_tests::sox ({"-m", bed.getFullPathName(), hits.getFullPathName(), "-b", "24", sparse.getFullPathName()}));
    // 0.12 s of noise and 0.13 s of silence make 0.25 s, and 32 of these fill the same 8 s.
    ASSERT_TRUE (make (percussive, {"synth", "0.12", "pinknoise", "fade", "q", "0", "0.12", "0.11", "vol", "0.6", "pad", "0", "0.13", "repeat", "31"}));

    AudioExporter::ExportSettings mp3;
    mp3.extension = ".mp3";
    mp3.sampleRate = 44100;
    mp3.bitRate = 192;
    mp3.bitDepth = 0;
    // -14 forces the limiter to work on material with high peaks, while -23 is low enough to need
    // little or none of it.
    for (const int target : {-14, -23})
    {
        auto wav = exporter_tests::wavSettings (48000, 24, target);
        mp3.loudnessTarget = target;
        const auto outDir = rig.file ("out" + juce::String (-target));
        ASSERT_TRUE (outDir.createDirectory());
        const std::vector<AudioExporter::ExportItem> items{exporter_tests::item (dense, outDir.getChildFile ("dense")), exporter_tests::item (sparse, outDir.getChildFile ("sparse")),
                                                           exporter_tests::item (percussive, outDir.getChildFile ("percussive"))};
        // Under the sanitizers on a loaded machine the exports take more than the rig's
        // usual minute.
        ASSERT_EQ (rig.run (wav, items, 300000), AudioExporter::Done);
        // The same items go into the same folder twice. The names do not clash, because the two
        // formats have different extensions.
        ASSERT_EQ (rig.run (mp3, items, 300000), AudioExporter::Done);
        for (const char* name : {"dense", "sparse", "percussive"})
        {
            SCOPED_TRACE (juce::String (name) + " at " + juce::String (target) + " LUFS");
            const auto asWav = exporter_tests::measureWithFfmpeg (outDir.getChildFile (juce::String (name) + ".wav"));
            const auto asMp3 = exporter_tests::measureWithFfmpeg (outDir.getChildFile (juce::String (name) + ".mp3"));
            ASSERT_TRUE (asWav.ok && asMp3.ok);
            EXPECT_NEAR (asWav.integrated, target, 0.5) << "WAV";
            EXPECT_LE (asWav.truePeak, -1.0) << "WAV";
            EXPECT_NEAR (asMp3.integrated, target, 0.5) << "MP3";
            // Each file may miss the target by 0.5, so the two could still lie 1 LU apart. This
            // holds them closer together: a listener should not hear a difference between the
            // formats.
            EXPECT_NEAR (asMp3.integrated, asWav.integrated, 0.5) << "MP3 against WAV";
            // MP3 does not keep the waveform, so decoded peaks can rise above those that went into
            // the encoder. The ceiling is checked on the finished file for that reason, not on the
            // limiter's output.
            EXPECT_LE (asMp3.truePeak, -1.0) << "MP3";
        }
    }
}

TEST (ExportLoudness, FloatSourceOverFullScaleComesDownForTwentyFourBits)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto hot = rig.file ("hot.wav");
    // 2 dB over full scale is a peak of about 1.26. Float samples can hold it, 24-bit integers
    // cannot, so without a gain the crests would be clipped on export.
    ASSERT_TRUE (exporter_tests::writeFloatTone (hot, 3.0, std::pow (10.0f, 2.0f / 20.0f)));
    const auto cool = rig.file ("cool.wav");
    ASSERT_TRUE (exporter_tests::writeFloatTone (cool, 3.0, 0.5f));

    const auto outDir = rig.file ("out");
    ASSERT_TRUE (outDir.createDirectory());
    auto hotItem = exporter_tests::item (hot, outDir.getChildFile ("hot"));
    auto coolItem = exporter_tests::item (cool, outDir.getChildFile ("cool"));
    // No loudness target is set. The gain expected here comes from the true peak alone, and it has
    // to be decided for each item: the hot one comes down by 2 dB while the cool one beside it
    // keeps its level.
    ASSERT_EQ (rig.run (exporter_tests::wavSettings (48000, 24), {hotItem, coolItem}), AudioExporter::Done);

    EXPECT_NEAR (exporter_tests::soxPeakDb (outDir.getChildFile ("hot.wav")), 0.0, 0.1);
    const auto in = exporter_tests::readAll (rig.formats, hot);
    const auto out = exporter_tests::readAll (rig.formats, outDir.getChildFile ("hot.wav"));
    ASSERT_EQ (out.getNumSamples(), in.getNumSamples());
    // Sample 12 is a crest of the tone. A clipped crest would show about the same ratio, but the
    // rest of the wave would then not fit the measured peak and level of a tone that was turned
    // down.
    EXPECT_NEAR (20.0 * std::log10 (out.getSample (0, 12) / in.getSample (0, 12)), -2.0, 0.05);

    // At or below 0 dBTP the float source is written unchanged (to 24-bit precision).
    const auto coolIn = exporter_tests::readAll (rig.formats, cool);
    const auto coolOut = exporter_tests::readAll (rig.formats, outDir.getChildFile ("cool.wav"));
    ASSERT_EQ (coolOut.getNumSamples(), coolIn.getNumSamples());
    for (const int i : {0, 12, 777, 100000})
        EXPECT_NEAR (coolOut.getSample (0, i), coolIn.getSample (0, i), 1.0e-6f);
}

//==============================================================================
TEST (ExportRanges, SelectionIsExactAndMarkersMoveWithIt)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto source = rig.file ("marked.wav");
    ASSERT_TRUE (exporter_tests::soxTone (source, 5.0, 0.25));
    MarkerList markers;
    markers.sampleRate = 48000.0;
    // The selection runs from 1 s to 3 s. The markers at 1.5 s and 2.5 s lie inside and move to
    // 0.5 s and 1.5 s; the ones at 0.5 s and 3.5 s lie outside and must not appear.
    for (double seconds : {0.5, 1.5, 2.5, 3.5})
        markers.markers.push_back ({0, false, seconds * 48000.0});
    writeWavCueMarkers (source.getFullPathName(), markers);

    const struct
    {
        double rate;
        int bits;
        juce::int64 samples;
        std::vector<double> markerSeconds; // after the move, at the export rate
    } cases[] = {
        {44100.0, 24, 88200, {0.5, 1.5}},
        {48000.0, 32, 96000, {0.5, 1.5}}, // the plain copying pass keeps its markers too
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const auto outDir = rig.file ("out" + juce::String ((int)c.rate));
        ASSERT_TRUE (outDir.createDirectory());
        auto selection = exporter_tests::item (source, outDir.getChildFile ("sel"));
        selection.startMs = 1000;
        selection.endMs = 3000;
        ASSERT_EQ (rig.run (exporter_tests::wavSettings (c.rate, c.bits), {selection}), AudioExporter::Done);
        const auto written = outDir.getChildFile ("sel.wav");
        EXPECT_EQ (testing_support::soxInfo (written).samples, c.samples);

        MarkerList back;
        back.sampleRate = c.rate;
        readRecordingMarkers ({written.getFullPathName()}, back, rig.formats, false);
        ASSERT_EQ (back.markers.size(), c.markerSeconds.size());
        // Positions are in samples at the export's rate: 1.5 s at 44.1 kHz is 66150. One sample of
        // tolerance covers the rounding to whole samples in the file.
        for (size_t i = 0; i < back.markers.size(); ++i)
            EXPECT_NEAR (back.markers[i].position, c.markerSeconds[i] * c.rate, 1.0);
        EXPECT_TRUE (testing_support::walkRiffChunks (written)["problems"].size() == 0);
    }
}

TEST (ExportMetadata, TimeReferenceAndIxmlMoveToTheSelectionAndWrapAtMidnight)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    // One second before midnight, counted in samples: 86399 * 48000 = 4147152000. That is beyond a
    // signed 32-bit number but still fits the low word of a high and low pair, so the high words
    // stay 0.
    const juce::int64 lateInTheDay = 86399LL * 48000;
    juce::String ixml = "<?xml version=\"1.0\"?><BWFXML><SPEED><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>0</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
                        "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>0</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></SPEED><BEXT><BWF_TIME_REFERENCE_HIGH>0</BWF_TIME_REFERENCE_HIGH>"
                        "<BWF_TIME_REFERENCE_LOW>0</BWF_TIME_REFERENCE_LOW></BEXT></BWFXML>";
    // The document is written with zeros first and filled in here. It carries the count twice,
    // under SPEED and under BEXT, and both have to move together with the time reference of the
    // bext chunk.
    writeIxmlSampleCounts (ixml, lateInTheDay, lateInTheDay);
    juce::StringPairArray meta;
    meta.set ("bwav description", "take");
    meta.set ("bwav time reference", juce::String (lateInTheDay));
    const auto source = rig.file ("stamped.wav");
    ASSERT_TRUE (exporter_tests::writeFloatTone (source, 4.0, 0.25f, meta, 24));
    writeWavIxmlChunk (source.getFullPathName(), ixml);

    // At 48 kHz the 2 s of the selection bring the count to 4147248000; a day has 4147200000
    // samples, which leaves 48000. At 44.1 kHz the start is 3810195900, plus 88200 is 3810284100,
    // less a day of 3810240000 leaves 44100. Wrapping with the source's day length after
    // converting would give another number.
    const struct
    {
        double rate;
        juce::int64 expected;
    } cases[] = {
        {48000.0, 48000}, // 86399 s + 2 s wraps to 1 s after midnight
        {44100.0, 44100}, // counted again at the export rate first
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const auto outDir = rig.file ("out" + juce::String ((int)c.rate));
        ASSERT_TRUE (outDir.createDirectory());
        auto selection = exporter_tests::item (source, outDir.getChildFile ("stamped"));
        // Only the start is set; an unset end takes the selection to the end of the recording.
        selection.startMs = 2000;
        selection.copyMetadata = true;
        ASSERT_EQ (rig.run (exporter_tests::wavSettings (c.rate, 24), {selection}), AudioExporter::Done);
        const auto written = outDir.getChildFile ("stamped.wav");

        // A reader from outside confirms the bext chunk first: ffprobe shows its description as
        // "comment". The iXML counts are read afterwards with the application's own functions.
        const auto probe = testing_support::runPeer ({"ffprobe", "-v", "error", "-show_entries", "format_tags=time_reference,comment", "-of", "default=nw=1", written.getFullPathName()});
        ASSERT_TRUE (probe.ok());
        EXPECT_TRUE (probe.output.contains ("time_reference=" + juce::String (c.expected))) << probe.output;
        EXPECT_TRUE (probe.output.contains ("comment=take")) << probe.output;

        juce::StringPairArray values;
        ASSERT_GT (readBroadcastWaveMetadata (written.getFullPathName(), values, rig.formats), 0);
        juce::int64 timestamp = 0, reference = 0;
        ASSERT_TRUE (readIxmlSampleCounts (values["IXML"], timestamp, reference));
        EXPECT_EQ (timestamp, c.expected);
        EXPECT_EQ (reference, c.expected);
        EXPECT_TRUE (testing_support::walkRiffChunks (written)["problems"].size() == 0);
    }
}

TEST (ExportMetadata, ATimeReferenceAtThe64BitLimitWrapsIntoTheDay)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    juce::StringPairArray meta;
    // The largest value 64 bits can hold. Adding the selection's 96000 samples to it directly
    // would overflow, so it has to be reduced to a time of day first: the remainder is 4086775807,
    // and with 96000 added it becomes 4086871807, still short of the 4147200000 samples of a day.
    meta.set ("bwav time reference", juce::String (std::numeric_limits<juce::int64>::max()));
    const auto source = rig.file ("far.wav");
    ASSERT_TRUE (exporter_tests::writeFloatTone (source, 3.0, 0.25f, meta, 24));

    auto selection = exporter_tests::item (source, rig.file ("far-out"));
    selection.startMs = 2000;
    selection.copyMetadata = true;
    ASSERT_EQ (rig.run (exporter_tests::wavSettings (48000.0, 24), {selection}), AudioExporter::Done);

    // (2^63 - 1) mod one day at 48 kHz, plus the 2 s the selection starts at.
    const auto probe = testing_support::runPeer ({"ffprobe", "-v", "error", "-show_entries", "format_tags=time_reference", "-of", "default=nw=1",
                                                  rig.file ("far-out.wav").getFullPathName()});
    ASSERT_TRUE (probe.ok());
    EXPECT_TRUE (probe.output.contains ("time_reference=4086871807")) << probe.output;
}

//==============================================================================
namespace exporter_tests
{
/** ffprobe's byte positions of a file's audio packets. */
std::vector<uint32_t> packetPositions (const juce::File& file)
{
    std::vector<uint32_t> positions;
    const auto r = testing_support::runPeer ({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "packet=pos", "-of", "csv=p=0", file.getFullPathName()});
    // Blank lines are left out, since a trailing one would read as position 0. The positions are
    // kept in 32 bits, the same type the seek table uses, so the two lists can be compared
    // directly.
    for (const auto& line : juce::StringArray::fromLines (r.output))
        if (line.trim().isNotEmpty())
            positions.push_back ((uint32_t)line.trim().getLargeIntValue());
    return positions;
}

juce::String probeFormatValue (const juce::File& file, const char* key)
{
    const auto r = testing_support::runPeer ({"ffprobe", "-v", "error", "-show_entries", juce::String ("format=") + key, "-of", "default=nw=1:nk=1", file.getFullPathName()});
    return r.output.trim();
}
} // namespace exporter_tests

TEST (ExportMp3, SeekTableMatchesPacketsWithAndWithoutAnInformationFrame)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    testing_support::TempDirectory temp;
    // An encoder can put an information frame ahead of the audio. It looks like any other frame
    // but holds no sound, and ffprobe does not list it as a packet; the index has to leave it out
    // too. Without one, the very first frame is audio and must be kept.
    const struct
    {
        const char* name;
        bool xing;
    } cases[] = {{"with-info.mp3", true}, {"without-info.mp3", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = temp.dir.getChildFile (c.name);
        ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=1000:duration=3:sample_rate=44100", "-c:a", "libmp3lame", "-b:a", "128k",
                                                "-write_xing", c.xing ? "1" : "0", file.getFullPathName()})
                         .ok());
        const auto packets = exporter_tests::packetPositions (file);
        // 3 s at 44.1 kHz in frames of 1152 samples are about 115 packets. The check keeps a
        // failed probe, which gives an empty list, from being compared with an equally empty
        // index.
        ASSERT_GT (packets.size(), 100u);
        EXPECT_EQ (velk::buildFrameIndex (file.getFullPathName()), packets);
    }
}

TEST (ExportMp3, BitRatesAsAskedWithTheSideFile)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto source = rig.file ("tone.wav");
    ASSERT_TRUE (exporter_tests::soxTone (source, 10.0, 0.25));
    const auto outDir = rig.file ("out");
    ASSERT_TRUE (outDir.createDirectory());

    AudioExporter::ExportSettings s;
    s.extension = ".mp3";
    s.sampleRate = 44100;
    s.bitRate = 192;
    s.bitDepth = 0;
    ASSERT_EQ (rig.run (s, {exporter_tests::item (source, outDir.getChildFile ("cbr"))}), AudioExporter::Done);
    const auto cbr = outDir.getChildFile ("cbr.mp3");
    EXPECT_EQ (testing_support::probeAudioStream (cbr)["sample_rate"], "44100");
    // About one per cent of tolerance: at a constant rate, only the tags and the first frames keep
    // the figure from being exactly 192000.
    EXPECT_NEAR (exporter_tests::probeFormatValue (cbr, "bit_rate").getIntValue(), 192000, 2000);
    // The export's own side file: opening the export later needs no scan of its frames.
    std::vector<uint32_t> sideTable;
    // The side file takes the name of the MP3 with ".rsk" as its extension. Comparing it with
    // ffprobe's packets shows that it describes the finished file, and was not written for an
    // earlier state of it.
    EXPECT_TRUE (velk::readSeekTable (sideTable, outDir.getChildFile ("cbr.rsk").getFullPathName()));
    EXPECT_EQ (sideTable, exporter_tests::packetPositions (cbr));

    // The average-rate option of the format: index 5 is an average of 192 kbit/s.
    const auto abr = outDir.getChildFile ("abr.mp3");
    {
        // The block ends the writer's life before the file is probed; the last frames are flushed
        // only when the writer goes.
        velk::LAMEEncoderAudioFormat format;
        auto stream = std::make_unique<juce::FileOutputStream> (abr);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 5));
        ASSERT_NE (writer, nullptr);
        stream.release();
        juce::AudioBuffer<float> noise (2, 44100 * 10);
        // A fixed seed gives the same noise on each run. The average rate depends on the material,
        // so the bit rate measured below would otherwise vary between runs.
        juce::Random random (3);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (ch, i, 0.3f * (random.nextFloat() - 0.5f) + 0.2f * (float)std::sin (0.05 * i));
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (noise, 0, noise.getNumSamples()));
    }
    // An average rate is only aimed at, hence 15 per cent, or 28800 bit/s, either way; the
    // constant rate above is held to 2000.
    EXPECT_NEAR (exporter_tests::probeFormatValue (abr, "bit_rate").getIntValue(), 192000, 192000 * 0.15);
    EXPECT_TRUE (outDir.getChildFile ("abr.rsk").exists()) << "a plain writer keeps its side file";
}

TEST (ExportMp3, SideFileThatDoesNotFitTheFileIsIgnored)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("show.mp3");
    ASSERT_TRUE (testing_support::runPeer ({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=5:sample_rate=44100", "-c:a", "libmp3lame", "-b:a", "128k", file.getFullPathName()}).ok());
    const auto good = velk::buildFrameIndex (file.getFullPathName());
    ASSERT_GT (good.size(), 50u);

    velk::LAMEEncoderAudioFormat format;
    // Each call opens the file anew, so the side file that lies beside it at that moment is taken
    // into account. A reader kept from before would go on using the table it already had.
    const auto readAt = [&format, &file] (juce::int64 start)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
        juce::AudioBuffer<float> buffer (2, 1000);
        if (reader != nullptr)
            reader->read (&buffer, 0, 1000, start, true, true);
        return buffer;
    };
    // Read first, because this is the reference that the reads beside a wrong side file are held
    // to.
    const auto expected = readAt (100000); // scanned: no side file yet

    // Every offset is one byte off, so none points at the start of a frame although the table's
    // length and spacing look right. Trusting it would make the reader begin in the middle of
    // frames.
    auto shifted = good;
    for (auto& offset : shifted)
        offset += 1;
    auto beyond = good;
    // Here only the last entry is wrong: it lies 4096 bytes past the end of the file, as if the
    // table had been made for a longer one. Looking at the first entries alone would not reveal
    // it.
    beyond.back() = (uint32_t)file.getSize() + 4096;
    for (const auto& table : {shifted, beyond})
    {
        ASSERT_TRUE (velk::writeSeekTable (table, velk::getSeekTableFile (file.getFullPathName())));
        const auto got = readAt (100000);
        for (int i = 0; i < 1000; i += 50)
            EXPECT_EQ (got.getSample (0, i), expected.getSample (0, i)) << i;
    }
}

//==============================================================================
TEST (ExportRefusals, AZeroLengthJobFailsWithItsReasonAndLeavesNoFile)
{
    exporter_tests::ExporterRig rig;
    const auto tone = rig.file ("tone.wav");
    ASSERT_TRUE (exporter_tests::writeFloatTone (tone, 2.0, 0.5f, {}, 24));
    const auto silent = rig.file ("empty.wav");
    // Zero seconds writes a file with a proper header and no samples. It opens without an error,
    // so the refusal has to come from its length.
    ASSERT_TRUE (exporter_tests::writeFloatTone (silent, 0.0, 0.5f, {}, 24)) << "a recording without samples";

    auto rangeAt = [&] (const juce::File& source, const char* name, std::optional<uint64_t> start, std::optional<uint64_t> end)
    {
        auto i = exporter_tests::item (source, rig.file ("out").getChildFile (name));
        i.startMs = start;
        i.endMs = end;
        return i;
    };
    // A start and an end of 0 are set values, unlike the empty braces, which leave them unset and
    // mean the whole recording. Treating 0 as "not given" would export all of the tone in the
    // second case instead of refusing it.
    const struct
    {
        const char* name;
        std::vector<AudioExporter::ExportItem> items;
    } cases[] = {
        {"start equal to end", {rangeAt (tone, "a", 1000, 1000)}},
        {"start and end at 0", {rangeAt (tone, "b", 0, 0)}},
        {"a recording without samples", {rangeAt (silent, "c", {}, {})}},
        // One empty job spoils the export: the user asked for both.
        {"beside a good one", {rangeAt (tone, "d", {}, {}), rangeAt (tone, "e", 500, 500)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (rig.file ("out").createDirectory());
        // In the last case the first item is good and would give a file by itself. The export
        // fails as a whole, and the folder has to be empty even so.
        EXPECT_EQ (rig.run (exporter_tests::wavSettings (48000, 24), c.items), AudioExporter::Failed);
        EXPECT_EQ (rig.exporter->getLastError(), AudioExporter::emptySelectionError);
        EXPECT_EQ (exporter_tests::filesIn (rig.file ("out")), juce::StringArray()) << "no file without audio";
        ASSERT_TRUE (rig.file ("out").deleteRecursively());
    }

    // The next export starts clean.
    ASSERT_TRUE (rig.file ("out").createDirectory());
    EXPECT_EQ (rig.run (exporter_tests::wavSettings (48000, 24), {rangeAt (tone, "f", {}, {})}), AudioExporter::Done);
    // The reason of the failed exports before must not linger after a good one.
    EXPECT_EQ (rig.exporter->getLastError(), juce::String());
    EXPECT_EQ (exporter_tests::filesIn (rig.file ("out")), juce::StringArray{"f.wav"});
}

TEST (ExportRefusals, AnUnreadableRecordingFailsWithItsOwnReason)
{
    exporter_tests::ExporterRig rig;
    const auto whole = rig.file ("whole.wav");
    ASSERT_TRUE (exporter_tests::writeFloatTone (whole, 1.0, 0.5f, {}, 24));
    juce::MemoryBlock wholeBytes;
    ASSERT_TRUE (whole.loadFileAsData (wholeBytes));
    // Cuts the good recording's bytes short, so the broken files begin with a genuine WAV header.
    // The count is limited to what there is.
    const auto cutAt = [&] (const char* name, size_t bytes)
    {
        const auto file = rig.file (name);
        file.replaceWithData (wholeBytes.getData(), juce::jmin (bytes, wholeBytes.getSize()));
        return file;
    };
    const auto text = rig.file ("notes.wav");
    ASSERT_TRUE (text.replaceWithText ("Interview with the mayor, second take.\n"));
    const auto empty = rig.file ("empty.wav");
    ASSERT_TRUE (empty.create());

    const struct
    {
        const char* name;
        juce::File source;
    } cases[] = {
        {"a text file named .wav", text},
        {"an empty file", empty},
        {"cut inside its format chunk", cutAt ("cut30.wav", 30)},
        {"cut before its data chunk", cutAt ("cut36.wav", 36)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outDir = rig.file ("out");
        ASSERT_TRUE (outDir.createDirectory());
        // The range is valid in itself, 400 ms long, so the reason reported has to be the
        // unreadable source in both rounds and not an empty selection.
        for (const bool withRange : {false, true})
        {
            auto i = exporter_tests::item (c.source, outDir.getChildFile ("take"));
            if (withRange)
            {
                i.startMs = 100;
                i.endMs = 500;
            }
            EXPECT_EQ (rig.run (exporter_tests::wavSettings (48000, 24), {i}), AudioExporter::Failed);
            EXPECT_EQ (rig.exporter->getLastError(), AudioExporter::unreadableSourceError);
            EXPECT_EQ (exporter_tests::filesIn (outDir), juce::StringArray()) << "no file";
        }
        ASSERT_TRUE (outDir.deleteRecursively());
    }
}

TEST (ExportLengths, ARecordingThatHoldsLessThanItsHeaderSaysIsExportedAtWhatItHolds)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    // A 10 s recording cut off after 6 s (its header still says 10 s), and a 5 s one whose
    // data chunk claims about two gigabytes.
    const auto truncated = rig.file ("truncated.wav");
    ASSERT_TRUE (exporter_tests::sox ({"-n", "-r", "48000", "-c", "2", "-b", "24", truncated.getFullPathName(), "synth", "10", "sine", "440", "vol", "0.5"}));
    // Two channels of three bytes make 6 bytes a frame, so 10 s hold 2880000 bytes of audio. The
    // rest of the file is taken as the header, which has to stay whole when the file is cut.
    const auto header = truncated.getSize() - 10 * 48000 * 6;
    ASSERT_GT (header, 0);
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (truncated.loadFileAsData (bytes));
        // Keeps the header as it was and 6 s, or 1728000 bytes, of the audio behind it. The sizes
        // in the header are not touched, and that is the point of the fixture.
        ASSERT_TRUE (truncated.replaceWithData (bytes.getData(), (size_t)(header + 6 * 48000 * 6)));
    }
    const auto overclaiming = rig.file ("overclaiming.wav");
    ASSERT_TRUE (exporter_tests::sox ({"-n", "-r", "48000", "-c", "2", "-b", "24", overclaiming.getFullPathName(), "synth", "5", "sine", "440", "vol", "0.5"}));
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (overclaiming.loadFileAsData (bytes));
        const auto* data = static_cast<const char*> (bytes.getData());
        juce::int64 sizeAt = 0;
        // Looks for the id "data" byte by byte, starting behind the 12 bytes of the RIFF header,
        // and remembers the position just after it, where the chunk's size is stored. The second
        // condition ends the search at the first hit.
        for (size_t i = 12; i + 8 <= bytes.getSize() && sizeAt == 0; ++i)
            if (std::memcmp (data + i, "data", 4) == 0)
                sizeAt = (juce::int64)i + 4;
        ASSERT_GT (sizeAt, 0);
        // Opening an existing file this way keeps its contents; moving the position back then
        // overwrites single words in place. The size at byte 4 belongs to the whole RIFF file and
        // is raised together with the data chunk's, so the two claims fit each other.
        juce::FileOutputStream out (overclaiming);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (4);
        out.writeInt (0x7ffffff0);
        out.setPosition (sizeAt);
        out.writeInt (0x7fffffc0);
    }

    const struct
    {
        const char* name;
        juce::File source;
        double rate;
        // The expected length follows the audio that is there: 6 s at the source's rate is 288000
        // samples and 264600 after conversion to 44.1 kHz. Going by the header would give 10 s,
        // padded with silence, or no end at all in the third case.
        juce::int64 samples;
    } cases[] = {
        {"cut off after 6 s", truncated, 48000, 6 * 48000},
        {"cut off after 6 s, converted", truncated, 44100, 6 * 44100},
        {"a data size past the file's end", overclaiming, 48000, 5 * 48000},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outDir = rig.file ("out" + juce::String (++n));
        ASSERT_TRUE (outDir.createDirectory());
        ASSERT_EQ (rig.run (exporter_tests::wavSettings (c.rate, 24), {exporter_tests::item (c.source, outDir.getChildFile ("take"))}), AudioExporter::Done);
        EXPECT_EQ (testing_support::soxInfo (outDir.getChildFile ("take.wav")).samples, c.samples);
    }
}

//==============================================================================
namespace exporter_tests
{
/** Returns the chunks of a RIFF report keyed by id (the first of each). */
std::map<juce::String, juce::var> chunksById (const juce::var& report)
{
    std::map<juce::String, juce::var> byId;
    // A report without a list of chunks, as when the walker did not run, gives an empty map, and
    // the callers' checks for a chunk then fail. emplace does not replace an entry, so the first
    // chunk of an id is the one that is kept.
    if (const auto* chunks = report["chunks"].getArray())
        for (const auto& c : *chunks)
            byId.emplace (c["id"].toString(), c);
    return byId;
}

/** Reads the little-endian 32-bit word at a byte offset of a file. */
juce::int64 wordAt (const juce::File& file, juce::int64 offset)
{
    juce::FileInputStream in (file);
    in.setPosition (offset);
    // The detour over an unsigned type keeps a value of 2^31 or more from turning negative when it
    // is widened.
    return (juce::int64) (uint32_t)in.readInt();
}
} // namespace exporter_tests

TEST (ExportFloatWav, ThirtyTwoBitFloatFilesTakeTheStandardFloatFormWithTheirChunks)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    // A stereo float recording with broadcast-wave values and a marker at 1 s.
    auto metadata = juce::WavAudioFormat::createBWAVMetadata ("take", "Velk", "ref", juce::Time (2026, 0, 2, 3, 4), 48000, "");
    // The marker travels as framework metadata: one cue point at sample 48000, which is 1 s. The
    // writer turns it into the "cue " chunk that the export is expected to carry over.
    metadata.set ("NumCuePoints", "1");
    metadata.set ("Cue0Identifier", "1");
    metadata.set ("Cue0Offset", "48000");
    const auto stereo = rig.file ("stereo.wav");
    ASSERT_TRUE (exporter_tests::writeFloatTone (stereo, 3.0, 0.5f, metadata));
    const auto quad = rig.file ("quad.wav");
    ASSERT_TRUE (exporter_tests::soxQuad (quad, 1.0));

    const struct
    {
        const char* name;
        juce::File source;
        double rate;
        int channels;
        juce::int64 frames;
        int fmtSize;     ///< 18: the float tag with its (empty) extension; 40: the extensible form
        bool soxChecked; ///< sox warns about every extensible float file, whoever wrote it
        juce::StringArray alsoKept;
    } cases[] = {
        {"stereo, copied at 48 kHz", stereo, 48000, 2, 3 * 48000, 18, true, {"bext", "cue "}},
        {"stereo, converted to 44.1 kHz", stereo, 44100, 2, 3 * 44100, 18, true, {"bext", "cue "}},
        {"four channels", quad, 48000, 4, 48000, 40, false, {}},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outDir = rig.file ("float" + juce::String (++n));
        ASSERT_TRUE (outDir.createDirectory());
        auto item = exporter_tests::item (c.source, outDir.getChildFile ("take"));
        // Without this flag the export would not be asked for the recording's broadcast-wave
        // values, and the "bext" chunk looked for below could not be counted on.
        item.copyMetadata = true;
        ASSERT_EQ (rig.run (exporter_tests::wavSettings (c.rate, 32), {item}), AudioExporter::Done);
        const auto out = outDir.getChildFile ("take.wav");

        if (c.soxChecked)
        {
            const auto sox = testing_support::runPeer ({"sox", out.getFullPathName(), "-n", "stat"});
            EXPECT_TRUE (sox.ok());
            EXPECT_FALSE (sox.output.contains ("WARN")) << sox.output;
        }
        const auto probe = testing_support::probeAudioStream (out);
        EXPECT_EQ (probe["codec_name"], "pcm_f32le");
        EXPECT_EQ (probe["sample_rate"].getIntValue(), (int)c.rate);
        EXPECT_EQ (probe["channels"].getIntValue(), c.channels);
        // ffprobe gives this duration in units of one sample period for WAV, so it is the number
        // of frames itself: 132300 for 3 s at 44.1 kHz.
        EXPECT_EQ (probe["duration_ts"].getLargeIntValue(), c.frames);

        const auto report = testing_support::walkRiffChunks (out);
        ASSERT_TRUE (report.isObject()) << "the walker ran";
        EXPECT_EQ (report["problems"].size(), 0) << juce::JSON::toString (report["problems"]);
        auto chunks = exporter_tests::chunksById (report);
        ASSERT_EQ (chunks.count ("fmt "), 1u);
        EXPECT_EQ ((int)chunks["fmt "]["size"], c.fmtSize);
        ASSERT_EQ (chunks.count ("fact"), 1u) << "a float format is not PCM: it says its length";
        EXPECT_EQ ((int)chunks["fact"]["size"], 4);
        // The offset in the report is that of the chunk's id. Eight bytes on, past the id and the
        // size, lies the chunk's only word, the count of frames per channel.
        EXPECT_EQ (exporter_tests::wordAt (out, (juce::int64)chunks["fact"]["offset"] + 8), c.frames);
        for (const auto& id : c.alsoKept)
            EXPECT_EQ (chunks.count (id), 1u) << id;
        // The framework reads it back as float, sample for sample as long.
        std::unique_ptr<juce::AudioFormatReader> reader (rig.formats.createReaderFor (out));
        ASSERT_NE (reader, nullptr);
        EXPECT_TRUE (reader->usesFloatingPointData);
        EXPECT_EQ (reader->lengthInSamples, c.frames);
    }
}

//==============================================================================
namespace exporter_tests
{
/** Every file in the folder, hidden ones included. */
juce::StringArray allFilesIn (const juce::File& dir)
{
    juce::StringArray names;
    // Goes into subfolders as well and names each file relative to `dir`, so a file left in a
    // folder the exporter made would show up.
    for (const auto& f : dir.findChildFiles (juce::File::findFiles, true))
        names.add (f.getRelativePathFrom (dir));
    names.sort (false);
    return names;
}

/** The offset of the end of each chunk of a RIFF file, by id (the first of each id). */
std::map<juce::String, juce::int64> chunkEnds (const juce::File& file)
{
    std::map<juce::String, juce::int64> ends;
    juce::FileInputStream in (file);
    // Starts behind the 12 bytes of "RIFF", size and "WAVE" and goes on as long as a whole chunk
    // header of 8 bytes still fits. An unreadable file gives an empty map.
    for (juce::int64 at = 12; in.openedOk() && at + 8 <= in.getTotalLength();)
    {
        in.setPosition (at);
        char id[5] = {};
        in.read (id, 4);
        const auto size = (juce::int64) (uint32_t)in.readInt();
        // Chunks begin at even positions, so an odd size is followed by one byte of padding that
        // the size does not count: a chunk of 5 bytes takes 8 + 5 + 1 = 14. `at` is then both the
        // end of this chunk and the start of the next.
        at += 8 + size + (size & 1);
        ends.emplace (juce::String (id), at);
    }
    return ends;
}
} // namespace exporter_tests

// A drive that fills at any moment of an export: in the last block of samples, in the
// flush that the header's rewrite makes, in the iXML or the marker chunks. Each time the
// export fails with its reason, no file stays under any name, and no item is reported
// complete (so no recording is marked exported).
TEST (ExportFailures, ADriveThatFillsAnywhereEndsFailedWithNoFileLeft)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    // 999 is an index no export here has. It tells "nothing was reported" apart from "an empty
    // list was reported", because the checks after a failure expect the signal to arrive with an
    // empty list.
    std::vector<size_t> completed{999};
    sigslot::scoped_connection completions = rig.exporter->itemsCompleted.connect ([&completed] (const std::vector<size_t>& items)
                                                                                   { completed = items; });
    // A recording with markers and an iXML document, both carried into the export.
    juce::String ixml = "<?xml version=\"1.0\"?><BWFXML><NOTE>take one</NOTE></BWFXML>";
    juce::StringPairArray meta;
    meta.set ("bwav description", "take");
    meta.set ("bwav time reference", "48000");
    const auto source = rig.file ("marked.wav");
    ASSERT_TRUE (exporter_tests::writeFloatTone (source, 6.0, 0.25f, meta, 24));
    writeWavIxmlChunk (source.getFullPathName(), ixml);
    MarkerList markers;
    markers.sampleRate = 48000.0;
    for (double seconds : {0.5, 2.5, 4.5})
        markers.markers.push_back ({0, false, seconds * 48000.0});
    ASSERT_TRUE (writeWavCueMarkers (source.getFullPathName(), markers));

    AudioExporter::ExportSettings mp3;
    mp3.extension = ".mp3";
    mp3.sampleRate = 48000;
    mp3.bitRate = 128;
    const std::pair<const char*, AudioExporter::ExportSettings> formats[] = {
        {"WAV 16-bit", exporter_tests::wavSettings (48000, 16)},
        {"WAV 24-bit", exporter_tests::wavSettings (48000, 24)},
        {"WAV 32-bit", exporter_tests::wavSettings (48000, 32)},
        {"MP3", mp3},
    };
    for (const auto& [label, settings] : formats)
    {
        SCOPED_TRACE (label);
        // A complete export is made first, as its layout tells where each part of the file ends.
        // The failing exports use the same source and settings, so the same offsets apply to them.
        auto whole = exporter_tests::item (source, rig.file (juce::String ("whole ") + label).getChildFile ("take"));
        whole.copyMetadata = true;
        ASSERT_TRUE (juce::File (whole.outputPath).getParentDirectory().createDirectory());
        ASSERT_EQ (rig.run (settings, {whole}), AudioExporter::Done);
        const auto done = juce::File (whole.outputPath).withFileExtension (settings.extension);
        ASSERT_TRUE (done.existsAsFile());
        EXPECT_EQ (completed, std::vector<size_t>{0});

        // Where the drive fills, as the file size at which writes stop; 0: in the side file
        // alone, which is written after the MP3 and is far smaller than it.
        std::vector<std::pair<const char*, juce::int64>> limits;
        if (settings.extension == ".wav")
        {
            // Each limit is placed from the end of a chunk: 60000 bytes before the end of "data"
            // falls among the samples, and 10 bytes past it falls just behind the 8-byte header of
            // the chunk that follows. This counts on iXML coming right after the samples and the
            // markers coming after iXML.
            auto ends = exporter_tests::chunkEnds (done);
            ASSERT_EQ (ends.count ("data"), 1u);
            ASSERT_EQ (ends.count ("iXML"), 1u);
            ASSERT_EQ (ends.count ("cue "), 1u);
            limits = {{"in the last block", ends["data"] - 60000},
                      {"in the header rewrite's flush", ends["data"] - 10},
                      {"in the iXML chunk", ends["data"] + 10},
                      {"in the marker chunks", ends["iXML"] + 10}};
        }
        else
            limits = {{"in the last blocks", done.getSize() - 30000}, {"in the tag written on closing", done.getSize() - 64}, {"in the side file", 0}};

        for (const auto& [where, limit] : limits)
        {
            SCOPED_TRACE (where);
            const auto dir = rig.file (juce::String (label) + " " + where);
            ASSERT_TRUE (dir.createDirectory());
            auto cut = whole;
            cut.outputPath = dir.getChildFile ("take").getFullPathName();
            // Set back before each export, or the empty list of the failure before would satisfy
            // the check below by itself.
            completed = {999};
            AudioExporter::State result = AudioExporter::Idle;
            {
                // The limit lives in this block only, so it is gone before the results are
                // checked. It has to surround the whole run, since the writes happen on the
                // exporter's thread while run() waits.
                std::optional<testing_support::FileSizeLimit> full;
                // A file size limit cannot single out the side file: the MP3 is written first, is
                // larger and would hit the limit before it. For a limit of 0 the rig's writer
                // therefore refuses the ".rsk" file by name.
                if (limit > 0)
                {
                    full.emplace ((rlim_t)limit);
                    ASSERT_TRUE (full->isSet());
                }
                else
                    rig.writer.failWrite = [] (const juce::File& f)
                    { return f.getFileName().contains (".rsk"); };
                result = rig.run (settings, {cut});
                // The rule would otherwise stay in force for the next format's exports.
                rig.writer.failWrite = nullptr;
            }
            EXPECT_EQ (result, AudioExporter::Failed);
            // A short write says nothing of why: the drive's reason where the system gave it,
            // and a full drive where it gave none (the side file's writer cut it short).
            if (limit > 0)
                EXPECT_TRUE (rig.exporter->getLastError().startsWith (AudioExporter::unwritableTargetError)) << rig.exporter->getLastError();
            else
                EXPECT_EQ (rig.exporter->getLastError(), AudioExporter::fullTargetError);
            // Empty, not {999}: the exporter did report, and it named no item as complete.
            EXPECT_TRUE (completed.empty());
            EXPECT_EQ (exporter_tests::allFilesIn (dir), juce::StringArray()) << "nothing stays, under any name";
        }
    }
}

// Quitting while an export measures or writes: the exporter goes with the program, and
// takes its unfinished file along; while it writes, nothing is under the finished name.
TEST (ExportFailures, QuittingMidExportLeavesNoFileUnderAnyName)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    const struct
    {
        const char* label;
        int loudness;
        AudioExporter::State quitIn;
    } cases[] = {
        {"measuring", -16, AudioExporter::Measuring},
        {"writing", 0, AudioExporter::Processing},
    };
    // Two minutes of audio are made once for both cases, in a folder that outlives the rigs, as
    // each case has a rig of its own that it takes apart.
    const testing_support::TempDirectory sources{"corvane-export-quit"};
    const auto longTone = sources.dir.getChildFile ("long.wav");
    ASSERT_TRUE (exporter_tests::soxTone (longTone, 120.0, 0.25));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        exporter_tests::ExporterRig rig;
        const auto dir = rig.file ("out");
        ASSERT_TRUE (dir.createDirectory());
        rig.exporter->settings.set (exporter_tests::wavSettings (44100, 24, c.loudness));
        rig.exporter->startExport ({exporter_tests::item (longTone, dir.getChildFile ("take"))});
        // Progress above 0 shows that the step has done some work. Quitting at the very moment a
        // step begins would test little more than quitting before the export.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return rig.exporter->getStep() == c.quitIn && rig.exporter->progress.get() > 0.0; },
                                                           60000));
        if (c.quitIn == AudioExporter::Processing)
        {
            // While writing there has to be a file to clean up, or the empty folder at the end
            // would prove nothing. It is there under a temporary name; take.wav appears only when
            // the export is complete.
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return !exporter_tests::allFilesIn (dir).isEmpty(); }));
            EXPECT_FALSE (dir.getChildFile ("take.wav").exists()) << "the file takes its name only once whole";
        }
        // As the program's end does: off the thread, then the exporter goes.
        rig.thread.removeTimeSliceClient (rig.exporter.get());
        rig.exporter.reset();
        EXPECT_EQ (exporter_tests::allFilesIn (dir), juce::StringArray());
    }
}

TEST (ExportNames, TwoItemsOfOneNameInOneExportGetTwoFiles)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto source = rig.file ("tone.wav");
    ASSERT_TRUE (exporter_tests::soxTone (source, 1.0, 0.25));
    const auto dir = rig.file ("out");
    ASSERT_TRUE (dir.createDirectory());
    const auto one = exporter_tests::item (source, dir.getChildFile ("take"));
    // Neither file exists when the export starts, so looking at the folder alone would give both
    // items the same name. The second one has to be numbered with the first item's choice in mind.
    ASSERT_EQ (rig.run (exporter_tests::wavSettings (48000, 24), {one, one}), AudioExporter::Done);
    EXPECT_EQ (exporter_tests::allFilesIn (dir), juce::StringArray ({"take.wav", "take2.wav"}));
    EXPECT_EQ (testing_support::soxInfo (dir.getChildFile ("take2.wav")).samples, 48000);
}

TEST (ExportRefusals, HostileRecordingsAndANamedPipeExportWhatTheyHoldOrFailWithTheirReason)
{
    exporter_tests::ExporterRig rig;
    const auto settings = exporter_tests::wavSettings (48000, 24);
    struct Source
    {
        juce::File file;
        // A positive number is the exact count of frames the export has to deliver; zero or less
        // means that the export has to be refused.
        juce::int64 frames;
    };
    std::vector<Source> sources;
    for (const auto& c : emulators::hostile::cases())
    {
        const auto file = rig.file ("in").getChildFile (c.name);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (c.bytes.getData(), c.bytes.getSize());
        sources.push_back ({file, c.frames});
    }
    const auto pipe = rig.file ("in").getChildFile ("Pipe.wav");
    // Opening a named pipe for reading normally blocks until someone writes to it. The exporter
    // has to refuse it without waiting: a hang would end in the rig's time-out, which gives Idle
    // and not the Failed expected here.
    ASSERT_TRUE (emulators::hostile::makePipe (pipe));
    sources.push_back ({pipe, -1});

    for (const auto& s : sources)
    {
        SCOPED_TRACE (s.file.getFileName());
        const auto out = rig.file ("out").getChildFile (s.file.getFileNameWithoutExtension());
        ASSERT_TRUE (rig.file ("out").createDirectory());
        auto i = exporter_tests::item (s.file, out);
        i.applyLoudness = false;
        i.copyMetadata = true;
        const auto result = rig.run (settings, {i});
        if (s.frames > 0)
        {
            ASSERT_EQ (result, AudioExporter::Done) << rig.exporter->getLastError();
            const auto written = openAudioFileReader (rig.formats, out.withFileExtension (".wav"));
            ASSERT_NE (written, nullptr);
            EXPECT_EQ (written->lengthInSamples, s.frames) << "the samples the recording holds, no more";
        }
        else
        {
            EXPECT_EQ (result, AudioExporter::Failed);
            // Only some reason is asked for, because the recordings are broken in different ways
            // and the reasons may differ.
            EXPECT_NE (rig.exporter->getLastError(), juce::String());
            EXPECT_EQ (exporter_tests::filesIn (rig.file ("out")), juce::StringArray()) << "no file without audio";
        }
        ASSERT_TRUE (rig.file ("out").deleteRecursively());
    }
}

//==============================================================================
namespace exporter_tests
{
/** ".mp3" through LAME, whose encoder fails on its `failAt`th chunk as LAME does when it
    runs out of memory or its state breaks (a negative count). */
class FailingEncoderFormat : public velk::LAMEEncoderAudioFormat
{
public:
    struct Writer : velk::LAMEEncoderAudioFormat::Writer
    {
        using velk::LAMEEncoderAudioFormat::Writer::Writer;

        int encodeChunk (const short* l, const short* r, int n, unsigned char* out, int outSize) override
        {
            // Chunks are counted from 1, so with 200 the first 199 are encoded normally and the
            // 200th fails. The comparison also fails all later ones, as an encoder with a broken
            // state would not recover.
            if (++chunks >= failAt)
                return -2;
            return velk::LAMEEncoderAudioFormat::Writer::encodeChunk (l, r, n, out, outSize);
        }

        int chunks = 0;
        int failAt = 200;
    };

    /** Fails at the given chunk, or (0) only when it flushes its last frames. */
    explicit FailingEncoderFormat (int failAtChunk = 200)
        : failAt (failAtChunk)
    {
    }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* stream, double rate, unsigned int channels, int bits,
                                              const juce::StringPairArray& metadata, int quality) override
    {
        if (stream == nullptr)
            return nullptr;
        auto* writer = new Writer (stream, rate, channels, bits, metadata, quality, true);
        // The two ways of failing exclude each other. With 0 the limit is raised so high that no
        // chunk ever reaches it, and the negative flush result makes the very last step fail,
        // after all the audio has been taken.
        if (failAt > 0)
            writer->failAt = failAt;
        else
        {
            writer->failAt = std::numeric_limits<int>::max();
            writer->flushResult = -1;
        }
        return writer;
    }
    using juce::AudioFormat::createWriterFor;

    const int failAt;
};
} // namespace exporter_tests

// An encoder that fails part-way, or when it flushes its last frames, writes nothing more:
// the file would be short of the audio while every byte given to the drive went. The export fails with that reason, no item is
// complete and nothing stays, under any name.
TEST (ExportFailures, AnMp3EncoderErrorFailsTheExportAndLeavesNoFile)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    for (const int failAt : {200, 0})
    {
        SCOPED_TRACE (failAt == 0 ? "the flush of the last frames fails" : "a chunk fails");
        // The format is handed to the rig as its first one, so it is chosen for ".mp3" ahead of
        // the application's. The rig's format manager owns it from here on.
        exporter_tests::ExporterRig rig (new exporter_tests::FailingEncoderFormat (failAt));
        std::vector<size_t> completed{999};
        sigslot::scoped_connection completions = rig.exporter->itemsCompleted.connect ([&completed] (const std::vector<size_t>& items)
                                                                                       { completed = items; });
        const auto source = rig.file ("tone.wav");
        // The tone has to last long enough for the encoder to be called at least 200 times. With a
        // shorter one the first case would end as Done.
        ASSERT_TRUE (exporter_tests::soxTone (source, 20.0, 0.25));
        const auto dir = rig.file ("out");
        ASSERT_TRUE (dir.createDirectory());

        AudioExporter::ExportSettings mp3;
        mp3.extension = ".mp3";
        mp3.sampleRate = 48000;
        mp3.bitRate = 128;
        EXPECT_EQ (rig.run (mp3, {exporter_tests::item (source, dir.getChildFile ("take"))}), AudioExporter::Failed);
        EXPECT_EQ (rig.exporter->getLastError(), AudioExporter::encoderFailedError);
        EXPECT_TRUE (completed.empty());
        EXPECT_EQ (exporter_tests::allFilesIn (dir), juce::StringArray());
    }
}

// A target that cannot be made says why, as a full drive does: the user can mend a folder
// that is gone or a name that is no folder only when told which it is.
TEST (ExportFailures, ATargetThatCannotBeMadeFailsWithTheSystemsReason)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto source = rig.file ("tone.wav");
    ASSERT_TRUE (exporter_tests::soxTone (source, 1.0, 0.25));
    // A plain file in a place where the output's folder is expected. The path exists in this case,
    // so asking only whether something is there would not be enough; both cases are expected to
    // give the same reason.
    ASSERT_TRUE (rig.file ("a file").replaceWithText ("not a folder"));
    const struct
    {
        const char* label;
        juce::File output;
        const char* reason;
    } cases[] = {
        {"a folder that is gone", rig.file ("gone").getChildFile ("take"), ": the folder does not exist"},
        {"a file where the folder should be", rig.file ("a file").getChildFile ("take"), ": the folder does not exist"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_EQ (rig.run (exporter_tests::wavSettings (48000, 24), {exporter_tests::item (source, c.output)}), AudioExporter::Failed);
        EXPECT_EQ (rig.exporter->getLastError(), juce::String (AudioExporter::unwritableTargetError) + c.reason);
    }
    // The whole temporary folder is listed, to show that the missing folder was not made and that
    // the plain file is still there.
    EXPECT_EQ (exporter_tests::allFilesIn (rig.temp.dir), juce::StringArray ({"a file", "tone.wav"}));
}

// Partial files a crash left go with the next export into their folder, whatever their
// number or kind; the user's own files (hidden ones and look-alikes too) stay, and so does
// the partial file of an export that is still running.
TEST (ExportNames, TheNextExportRemovesStalePartialFilesButNoneStillBeingWritten)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto source = rig.file ("tone.wav");
    ASSERT_TRUE (exporter_tests::soxTone (source, 1.0, 0.25));
    const auto dir = rig.file ("out");
    ASSERT_TRUE (dir.createDirectory());
    // What counts as a leftover: a leading dot, the name of the export, ".partial" with an
    // optional number, and the extension of an export or a side file. The last entry is the
    // temporary file behind a side file, with its own ending after ".tmp-".
    const juce::StringArray stale{".take.partial.wav", ".take.partial2.wav", ".take.partial.mp3", ".take.partial.rsk", ".old take.partial12.mp3",
                                  ".take.partial.rsk.tmp-1a2b3c"};
    // Each name misses the pattern in one respect: no ".partial" at all, no leading dot, an
    // extension no export writes, nothing before ".partial", a letter where only a number may
    // stand, and an ordinary file. Deleting by a looser match would take files that belong to the
    // user.
    const juce::StringArray usersOwn{".take.wav", "take.partial.wav", ".take.partial.txt", ".partial.wav", ".take.partialx.wav", "notes.txt"};
    for (const auto& name : stale)
        ASSERT_TRUE (dir.getChildFile (name).replaceWithText ("left by a crash"));
    for (const auto& name : usersOwn)
        ASSERT_TRUE (dir.getChildFile (name).replaceWithText ("mine"));

    ASSERT_EQ (rig.run (exporter_tests::wavSettings (48000, 24), {exporter_tests::item (source, dir.getChildFile ("take"))}), AudioExporter::Done);
    auto expected = usersOwn;
    expected.add ("take.wav");
    expected.sort (false);
    // Hidden files are in this list, so it shows that all the stale ones are gone, that every one
    // of the user's is left, and that the export added its own file and nothing else.
    EXPECT_EQ (exporter_tests::allFilesIn (dir), expected);
    for (const auto& name : usersOwn)
        EXPECT_EQ (dir.getChildFile (name).loadFileAsString(), "mine") << name;
    EXPECT_FALSE (isPartialExportName ("take.wav"));

    // A long export still writing when a second exporter (a pad's, say) starts in the same
    // folder: its partial file stays, and it ends complete.
    const auto longTone = rig.file ("long.wav");
    ASSERT_TRUE (exporter_tests::soxTone (longTone, 120.0, 0.25));
    rig.exporter->settings.set (exporter_tests::wavSettings (44100, 24));
    rig.results.clear();
    rig.exporter->startExport ({exporter_tests::item (longTone, dir.getChildFile ("long"))});
    const auto partial = dir.getChildFile (".long.partial.wav");
    // Waits until there are bytes in the partial file, so the long export is surely writing when
    // the second one starts and looks through the folder.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return partial.getSize() > 0; }));
    {
        exporter_tests::ExporterRig second;
        // A rig of its own means another exporter on another thread in the same process. Its
        // export clears leftovers from the shared folder just as the first run above did, and it
        // has to tell this live file from them by more than its name.
        ASSERT_EQ (second.run (exporter_tests::wavSettings (48000, 24), {exporter_tests::item (source, dir.getChildFile ("short"))}), AudioExporter::Done);
    }
    EXPECT_TRUE (partial.existsAsFile()) << "still being written";
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !rig.results.empty(); },
                                                       120000));
    EXPECT_EQ (rig.results.front(), AudioExporter::Done);
    EXPECT_TRUE (dir.getChildFile ("long.wav").existsAsFile());
    EXPECT_TRUE (dir.getChildFile ("short.wav").existsAsFile());
    // The partial name is gone because the finished file has taken its final name, not because the
    // other exporter removed it: the export ended as Done.
    EXPECT_FALSE (partial.exists());
}

namespace exporter_tests
{
/** The tone format of ".gate" files, whose reads wait until the gate opens (at most a
    minute each), so an export from one stays in progress for as long as a test needs. */
class GatedToneFormat : public TextLengthToneFormat
{
public:
    GatedToneFormat()
        : TextLengthToneFormat ("Gated test tone", ".gate")
    {
    }

    // Every read waits at the gate. The time limit keeps a test that ends badly from hanging for
    // ever, but it also bounds how long an export can be held back.
    void aboutToRead (const juce::String&, juce::int64, int, juce::int64) override { gate.wait (60000); }

    juce::WaitableEvent gate{true}; // stays open once opened
};

/** Names the recording and the folder that the export of another process (this test program
    started again, running only ExportInAnotherProcess) takes: "<recording>\n<folder>". */
constexpr const char* otherProcessExportVariable = "CORVANE_TEST_EXPORT_INTO";

/** Runs ExportInAnotherProcess in a new process of this program and waits for it (at most
    two minutes); returns its exit status (-1 when it did not start or end). */
int exportInAnotherProcess (const juce::File& recording, const juce::File& folder)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back (*e);
    // Added after the copied variables, so the new process has the full environment, including
    // what its display and libraries need. The line break separates the two paths, which lets them
    // contain spaces.
    environment.push_back (std::string (otherProcessExportVariable) + "=" + recording.getFullPathName().toStdString() + "\n" + folder.getFullPathName().toStdString());
    std::vector<char*> envp;
    // The pointers are taken only when the list of strings is complete. Adding another string
    // could move the earlier ones in memory and leave these pointers dangling. The null pointer at
    // the end marks the end of the list for posix_spawn.
    for (auto& e : environment)
        envp.push_back (e.data());
    envp.push_back (nullptr);
    // /proc/self/exe leads to the program that is running, wherever it was built. The filter
    // limits the new process to the one test meant for it, so it does not start the others, nor
    // itself again.
    std::string program = "/proc/self/exe", filter = "--gtest_filter=ExportInAnotherProcess.*";
    char* argv[] = {program.data(), filter.data(), nullptr};

    pid_t child = -1;
    if (::posix_spawn (&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    // WNOHANG returns at once while the child is still running, which lets the wait be given up
    // after two minutes. A child that was ended by a signal has no exit status and counts as -1;
    // one that takes too long is killed and then waited for, so no zombie remains.
    if (testing_support::waitUntil ([&]
                                    { return ::waitpid (child, &status, WNOHANG) == child; },
                                    120000))
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    ::kill (child, SIGKILL);
    ::waitpid (child, &status, 0);
    return -1;
}
} // namespace exporter_tests

// The export of the other process in the test below: skipped when run on its own.
TEST (ExportInAnotherProcess, ExportsTheRecordingIntoTheFolderItIsGiven)
{
    const auto* given = std::getenv (exporter_tests::otherProcessExportVariable);
    if (given == nullptr)
        GTEST_SKIP() << "the second process of AnExportInAnotherProcessLeavesThisOnesExportInProgressWhole";
    // First the recording, then the folder, as exportInAnotherProcess joins them.
    const auto parts = juce::StringArray::fromLines (juce::String (given));
    ASSERT_EQ (parts.size(), 2);
    exporter_tests::ExporterRig rig;
    const juce::File folder (parts[1]);
    // A failed assertion gives the process an exit status other than 0, and that is how the test
    // that started it learns of the failure.
    ASSERT_EQ (rig.run (exporter_tests::wavSettings (48000, 24), {exporter_tests::item (juce::File (parts[0]), folder.getChildFile ("second"))}), AudioExporter::Done);
}

// Two copies of the program sharing a folder: the second's export into it takes the first's
// export, still being written, for no crash's leftover, and the first completes whole.
TEST (ExportNames, AnExportInAnotherProcessLeavesThisOnesExportInProgressWhole)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    auto* gated = new exporter_tests::GatedToneFormat();
    exporter_tests::ExporterRig rig (gated);
    // Open before the rig goes, whatever the test's end: its thread may wait on it.
    const struct OpenAtEnd
    {
        // Declared after the rig and so destroyed before it. Any failed ASSERT below returns from
        // the test early; with the gate still closed, the rig's destructor would wait for a slice
        // that is stuck in a read.
        juce::WaitableEvent& gate;
        ~OpenAtEnd() { gate.signal(); }
    } openAtEnd{gated->gate};
    const auto source = rig.file ("tone.wav");
    ASSERT_TRUE (exporter_tests::soxTone (source, 1.0, 0.25));
    const auto dir = rig.file ("shared");
    ASSERT_TRUE (dir.createDirectory());
    const auto take = rig.file ("Long take.gate");
    // 30 s of audio. The length matters little while the gate is closed; it is compared with the
    // finished file at the end.
    const juce::int64 length = 48000 * 30;
    ASSERT_TRUE (take.replaceWithText (juce::String (length)));
    // And a crash's leftover beside it, which the second export does take.
    ASSERT_TRUE (dir.getChildFile (".Old take.partial.wav").replaceWithText ("left by a crash"));

    rig.exporter->settings.set (exporter_tests::wavSettings (48000, 24));
    rig.exporter->startExport ({exporter_tests::item (take, dir.getChildFile ("Long take"))});
    const auto partial = dir.getChildFile (".Long take.partial.wav");
    // The partial file appears although no sample has been read yet, since the gate holds back the
    // reads only. From here on the export stays in progress until the gate opens.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return partial.existsAsFile(); },
                                                       20000));

    EXPECT_EQ (exporter_tests::exportInAnotherProcess (source, dir), 0);
    // If the first export had ended early, its file would no longer have been a partial one, and
    // the checks below would prove nothing about leftovers.
    EXPECT_TRUE (rig.results.empty()) << "the first export was still in progress throughout";
    EXPECT_TRUE (partial.existsAsFile()) << "another process's export in progress is no leftover";
    EXPECT_FALSE (dir.getChildFile (".Old take.partial.wav").exists());
    EXPECT_TRUE (dir.getChildFile ("second.wav").existsAsFile());

    // All waiting and later reads go through now, because the gate stays open once it has been
    // signalled.
    gated->gate.signal();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !rig.results.empty(); },
                                                       60000));
    EXPECT_EQ (rig.results.front(), AudioExporter::Done);
    EXPECT_EQ (exporter_tests::allFilesIn (dir), juce::StringArray ({"Long take.wav", "second.wav"}));
    // A manager with the application's formats alone reads the result, without any of the test
    // formats the rig has added.
    juce::AudioFormatManager wav;
    registerProgramAudioFormats (wav);
    const auto reader = openAudioFileReader (wav, dir.getChildFile ("Long take.wav"));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, length) << "whole";
}

// Very sparse percussion (80 ms kicks every half second) cannot reach -14 LUFS under the
// true-peak ceiling: the limiter takes the kicks down and the silence between them stays.
// The export still completes at the loudness it can give, and says so: the loudness the
// file reached (as an outside meter reads it) and that the ceiling held it there. Material
// that reaches its target says nothing more than that it is complete.
TEST (ExportLoudness, ATargetTheCeilingKeepsOutOfReachIsToldWithTheLoudnessReached)
{
    if (!exporter_tests::soxAvailable())
        GTEST_SKIP() << "sox, ffmpeg or ffprobe missing";
    exporter_tests::ExporterRig rig;
    const auto kicks = rig.file ("kicks.wav");
    const auto tone = rig.file ("tone.wav");
    // 0.08 s of noise and 0.42 s of silence make half a second; 40 of them give 20 s. The loud
    // part is so short that raising the average would need peaks far over the ceiling.
    ASSERT_TRUE (exporter_tests::sox ({"-n", "-r", "48000", "-c", "2", "-b", "24", kicks.getFullPathName(), "synth", "0.08", "whitenoise", "fade", "l", "0", "0.08",
                                       "0.079", "vol", "0.95", "pad", "0", "0.42", "repeat", "39"}));
    // A peak of 0.25 is -12 dBFS, and this tone reads about the same in LUFS. Reaching -14 or -23
    // means turning it down, so the ceiling can never stand in its way.
    ASSERT_TRUE (exporter_tests::soxTone (tone, 10.0, 0.25));

    AudioExporter::ExportSettings mp3;
    mp3.extension = ".mp3";
    mp3.sampleRate = 48000;
    mp3.bitRate = 192;
    mp3.loudnessTarget = -14;
    const std::pair<const char*, AudioExporter::ExportSettings> formats[] = {{"WAV", exporter_tests::wavSettings (48000, 24, -14)}, {"MP3", mp3}};
    for (const auto& [label, settings] : formats)
    {
        SCOPED_TRACE (label);
        const auto dir = rig.file (label);
        ASSERT_TRUE (dir.createDirectory());
        ASSERT_EQ (rig.run (settings, {exporter_tests::item (kicks, dir.getChildFile ("kicks")), exporter_tests::item (tone, dir.getChildFile ("tone"))}, 300000),
                   AudioExporter::Done);
        const auto kicksOut = dir.getChildFile ("kicks" + settings.extension);
        // The file is measured from outside, so the loudness in the notice below is held against
        // an independent reading and not against the exporter's own figure.
        const auto measured = exporter_tests::measureWithFfmpeg (kicksOut);
        ASSERT_TRUE (measured.ok);
        ASSERT_LT (measured.integrated, -15.0) << "the fixture must be out of reach";
        EXPECT_LE (measured.truePeak, -1.0);
        EXPECT_NEAR (exporter_tests::measureWithFfmpeg (dir.getChildFile ("tone" + settings.extension)).integrated, -14.0, 0.5);

        // One line, for the file that fell short; its figure is the file's own.
        const auto& notices = rig.exporter->getLastNotices();
        // Both items were in the export, but only the kicks missed their target. A line for the
        // tone would be a false alarm.
        ASSERT_EQ (notices.size(), 1) << notices.joinIntoString ("\n");
        const auto& line = notices[0];
        EXPECT_TRUE (line.startsWith (kicksOut.getFileName() + " reached ")) << line;
        // Picks the number out of the sentence: the text between " reached " and " LUFS", for
        // example "-17.2" from "kicks.wav reached -17.2 LUFS".
        const auto reached = line.fromFirstOccurrenceOf (" reached ", false, false).upToFirstOccurrenceOf (" LUFS", false, false).getDoubleValue();
        EXPECT_NEAR (reached, measured.integrated, 0.3) << line;
        // Building the line again from the parsed figure shows that the whole text comes from the
        // exporter's own function, including the ceiling, which is looked up by the file's
        // extension.
        EXPECT_EQ (line, AudioExporter::loudnessShortfallText (kicksOut.getFileName(), reached, -14, exportTruePeakCeiling (settings.extension)));
        EXPECT_TRUE (line.contains ("not the -14 LUFS asked") && line.contains ("true-peak ceiling")) << line;
    }

    // A target the material reaches: complete, with nothing to tell.
    const auto dir = rig.file ("reachable");
    ASSERT_TRUE (dir.createDirectory());
    ASSERT_EQ (rig.run (exporter_tests::wavSettings (48000, 24, -23), {exporter_tests::item (tone, dir.getChildFile ("tone"))}), AudioExporter::Done);
    // The notices of the exports before must not carry over into one that has nothing to report.
    EXPECT_TRUE (rig.exporter->getLastNotices().isEmpty()) << rig.exporter->getLastNotices().joinIntoString ("\n");
}
