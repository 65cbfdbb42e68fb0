#pragma once

// Recordings for the waveform thumbnail's tests, made with sox at run time into a temporary
// folder, and a thumbnail set up the way the recordings page sets it up.

#include "support/MessageLoop.h"
#include "support/TempDirectory.h"
#include "ui/common/WaveformThumbnail.h"

#include <gtest/gtest.h>

namespace waveform_fixtures
{
/** 48 kHz, so one position unit is one sample at a player rate of 48000. */
inline constexpr double fixtureRate = 48000.0;

/** Temporary recordings, each made once per folder by sox (no dither, so levels are exact). */
struct WaveformRecordings
{
    testing_support::TempDirectory temp{"corvane-waveform"};

    /** Runs sox with the arguments; returns its output file, or an empty path on failure. */
    juce::String sox (const juce::String& name, const juce::StringArray& inputs, const juce::StringArray& effects,
                      bool generate = false)
    {
        const auto out = temp.dir.getChildFile (name).getFullPathName();
        juce::StringArray args{"sox", "-D"};
        if (generate)
            args.addArray ({"-n", "-r", "48000", "-c", "1", "-b", "16"});
        args.addArray (inputs);
        args.add (out);
        args.addArray (effects);
        juce::ChildProcess process;
        if (!process.start (args, juce::ChildProcess::wantStdErr))
        {
            ADD_FAILURE() << "sox did not start";
            return {};
        }
        const auto output = process.readAllProcessOutput();
        if (!process.waitForProcessToFinish (30000) || process.getExitCode() != 0)
        {
            ADD_FAILURE() << "sox failed for " << name << ": " << output;
            return {};
        }
        return out;
    }

    /** A 1 kHz sine at -6 dBFS (peaks of 0.5012), 2 s long. */
    juce::String tone()
    {
        return sox ("tone.wav", {}, {"synth", "2", "sine", "1000", "gain", "-6"}, true);
    }

    /** 2 s of digital silence. */
    juce::String silence()
    {
        return sox ("silence.wav", {}, {"trim", "0", "2"}, true);
    }

    /** A 1 kHz square wave from -0.2 to +0.5, 1 s long. */
    juce::String offsetSquare()
    {
        return sox ("square.wav", {}, {"synth", "1", "square", "1000", "vol", "0.35", "dcshift", "0.15"}, true);
    }

    /** The tone cut in two at `splitSample`: the two files of one recording. */
    juce::StringArray splitTone (int splitSample)
    {
        const auto whole = tone();
        const auto at = juce::String (splitSample) + "s";
        return {sox ("part1.wav", {whole}, {"trim", "0", at}), sox ("part2.wav", {whole}, {"trim", at})};
    }
};

/** A thumbnail as the recordings page sets one up: 48 kHz player rate, playhead at the left
    edge. With columnWidth == pixelsPerMillisecond a column covers 48 samples (one period of
    the 1 kHz fixtures). */
inline void setUpWaveformThumbnail (WaveformThumbnail& thumbnail, int width = 400, int height = 100, int columnWidth = 4,
                                    double pixelsPerMillisecond = 4.0)
{
    thumbnail.backgroundColour = juce::Colour (0xff202020u);
    thumbnail.waveformColour = juce::Colour (0xff30c0ffu);
    thumbnail.columnWidth = columnWidth;
    thumbnail.setSize (width, height);
    thumbnail.sampleRate = fixtureRate;
    thumbnail.pixelsPerMillisecond = pixelsPerMillisecond;
}

/** Returns true when column `index` of page `page` is laid out (the files are open and the
    pages built) and the worker has computed it. */
inline bool isColumnComputed (const WaveformThumbnail& thumbnail, int page, size_t index)
{
    const auto view = thumbnail.getPage (page);
    return index < view.columns.size() && view.columns[index].isComputed();
}

/** Runs the message loop until the worker has finished all three pages. */
inline bool waitForWaveformPages (const WaveformThumbnail& thumbnail, int timeoutMs = 10000)
{
    return testing_support::runMessageLoopUntil ([&thumbnail]
                                                 { return thumbnail.isComplete(); },
                                                 timeoutMs);
}
} // namespace waveform_fixtures
