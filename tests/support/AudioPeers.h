#pragma once

// Real programs that read audio files back (sox, ffprobe, ffmpeg) and the independent RIFF
// chunk walker, run as child processes by the audio and media tests. The walker needs the
// checkout: include the test folder's generated paths header (CORVANE_SOURCE_DIR) first.

#include <juce_core/juce_core.h>

namespace testing_support
{
/** What a peer printed and how it ended. */
struct PeerResult
{
    bool started = false;
    int exitCode = -1;
    juce::String output;

    bool ok() const noexcept { return started && exitCode == 0; }
};

/** Runs a program with its arguments and collects its standard output and error. */
inline PeerResult runPeer (const juce::StringArray& args, int timeoutMs = 120000)
{
    PeerResult result;
    juce::ChildProcess process;
    if (!process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;
    result.started = true;
    result.output = process.readAllProcessOutput();
    if (!process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return result;
    }
    result.exitCode = (int)process.getExitCode();
    return result;
}

/** Returns true when the program is installed under /usr/bin. */
inline bool peerInstalled (const juce::String& program)
{
    return juce::File ("/usr/bin/" + program).existsAsFile();
}

/** ffprobe's values of a file's first audio stream ("sample_rate", "channels",
    "duration_ts", "duration", "codec_name", ...); empty when ffprobe fails. */
inline juce::StringPairArray probeAudioStream (const juce::File& file)
{
    juce::StringPairArray values;
    const auto r = runPeer ({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                             "stream=codec_name,sample_rate,channels,duration_ts,duration,bits_per_sample,sample_fmt",
                             "-of", "default=noprint_wrappers=1", file.getFullPathName()});
    if (!r.ok())
        return values;
    for (const auto& line : juce::StringArray::fromLines (r.output))
        if (line.containsChar ('='))
            values.set (line.upToFirstOccurrenceOf ("=", false, false).trim(), line.fromFirstOccurrenceOf ("=", false, false).trim());
    return values;
}

/** sox's view of a file: rate, channels and length in samples; -1 each when sox fails. */
struct SoxInfo
{
    double rate = -1;
    int channels = -1;
    juce::int64 samples = -1;
};

inline SoxInfo soxInfo (const juce::File& file)
{
    SoxInfo info;
    const auto r = runPeer ({"sox", "--i", file.getFullPathName()});
    if (!r.ok())
        return info;
    for (const auto& line : juce::StringArray::fromLines (r.output))
    {
        const auto value = line.fromFirstOccurrenceOf (":", false, false).trim();
        if (line.startsWith ("Sample Rate"))
            info.rate = value.getDoubleValue();
        else if (line.startsWith ("Channels"))
            info.channels = value.getIntValue();
        else if (line.startsWith ("Duration"))
            info.samples = value.fromFirstOccurrenceOf ("=", false, false).trim().upToFirstOccurrenceOf (" ", false, false).getLargeIntValue();
    }
    return info;
}

#ifdef CORVANE_SOURCE_DIR
/** Runs the independent chunk walker (riff_walk.py) over a file: its JSON report, or a void
    var when it could not run. The report holds "problems" (a list of texts, empty for a
    sound file) and "chunks" (id, offset, size, and "list" for a LIST's type). */
inline juce::var walkRiffChunks (const juce::File& file)
{
    const auto r = runPeer ({"/usr/bin/python3", juce::String (CORVANE_SOURCE_DIR) + "/tests/support/riff_walk.py", file.getFullPathName()});
    if (!r.started)
        return {};
    return juce::JSON::parse (r.output);
}
#endif
} // namespace testing_support
