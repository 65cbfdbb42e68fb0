#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/Mp3SeekTables.h"
#include "audio/streams/FileInputAudioStream.h"

#include "MessageLoop.h"
#include "Mp3SineFiles.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>

// A stream over MP3s without side files scans their frames on its own thread, outside the
// lock that the message thread's seeks take. Files and positions changed while it scans
// settle on the last ones: the audio that comes is the last file's, from the last position.
namespace
{
} // namespace

TEST (FileInputMp3Threads, FilesAndSeeksChangedWhileTheFramesAreScannedSettleOnTheLast)
{
    velk::mp3SeekTables::clear();
    testing_support::TempDirectory temp;
    const auto loud = temp.dir.getChildFile ("loud.mp3");
    const auto quiet = temp.dir.getChildFile ("quiet.mp3");
    ASSERT_TRUE (testing_support::writeMp3SineWithoutSideFile (loud, 20.0, 0.5f));
    ASSERT_TRUE (testing_support::writeMp3SineWithoutSideFile (quiet, 20.0, 0.05f));

    juce::AudioFormatManager formats;
    formats.registerFormat (new velk::LAMEEncoderAudioFormat(), false);
    juce::TimeSliceThread thread ("Corvane Background");
    thread.startThread();
    {
        FileInputAudioStream stream (thread, formats, true);
        stream.sampleRate.set (48000.0);
        stream.blockSize.set (4800);
        for (int turn = 0; turn < 12; ++turn)
        {
            stream.files.set ({(turn % 2 == 0 ? quiet : loud).getFullPathName()});
            stream.setPosition ((uint64_t)(turn * 48000), true);
        }
        // The last: the loud file from 11 s on.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return stream.getNumReady() >= 4800; },
                                                           20000));
        juce::AudioBuffer<float> got (2, 4800);
        stream.read (got);
        EXPECT_NEAR (got.getRMSLevel (0, 2400, 2400), 0.5f / std::sqrt (2.0f), 0.03f) << "the last file's audio, not the one opened before it";
    }
    thread.stopThread (5000);
}
