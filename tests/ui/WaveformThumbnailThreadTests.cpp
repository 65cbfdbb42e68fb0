#include "WaveformFixtures.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <cmath>

// The thumbnail's worker writes columns while the message thread paints, scrolls, relayouts
// and reloads; run under ThreadSanitizer these catch any unguarded exchange between them.

using testing_support::deliverPostedMessages;
using testing_support::renderComponent;
using waveform_fixtures::setUpWaveformThumbnail;
using waveform_fixtures::waitForWaveformPages;
using waveform_fixtures::WaveformRecordings;

namespace
{
class WaveformThumbnailThreadTest : public ::testing::Test
{
protected:
    WaveformThumbnailThreadTest() { registerProgramAudioFormats (formats); }

    juce::AudioFormatManager formats;
    WaveformRecordings recordings;
};
} // namespace

TEST_F (WaveformThumbnailThreadTest, PaintsWhileTheWorkerComputesAndTheFilesChange)
{
    const juce::StringArray tone{recordings.tone()};
    const auto split = recordings.splitTone (48024);
    WaveformThumbnail thumbnail (formats, LevelScales::waveform);
    setUpWaveformThumbnail (thumbnail, 800, 60, 1, 1.0); // 800 columns a page: the worker stays busy
    thumbnail.files = tone;

    const std::uint64_t positions[] = {1000, 20000, 45000, 90000, 30000, 2000, 70000};
    for (int i = 0; i < 160; ++i)
    {
        ASSERT_TRUE (renderComponent (thumbnail).isValid());
        if (i % 7 == 3)
            thumbnail.position = positions[(i / 7) % std::size (positions)];
        if (i % 23 == 11)
            thumbnail.symmetric = !thumbnail.symmetric.get();
        if (i % 31 == 17)
            thumbnail.pixelsPerMillisecond = thumbnail.pixelsPerMillisecond.get() == 1.0 ? 2.0 : 1.0;
        if (i % 40 == 39)
            thumbnail.files = (i / 40) % 2 == 0 ? split : tone;
        deliverPostedMessages();
    }

    ASSERT_TRUE (waitForWaveformPages (thumbnail, 20000));
    for (int p = 0; p < 3; ++p)
        for (const auto& column : thumbnail.getPage (p).columns)
            if (column.isComputed())
            {
                EXPECT_TRUE (std::isfinite (column.minimum) && std::isfinite (column.maximum));
                EXPECT_LE (column.minimum, column.maximum);
                EXPECT_LE (std::abs (column.maximum), 1.0f);
            }
}

TEST_F (WaveformThumbnailThreadTest, DestroyedWhileTheWorkerComputes)
{
    const auto tone = recordings.tone();
    for (int round = 0; round < 5; ++round)
    {
        auto thumbnail = std::make_unique<WaveformThumbnail> (formats, LevelScales::waveform);
        setUpWaveformThumbnail (*thumbnail, 800, 60, 1, 1.0);
        thumbnail->file = tone;
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return thumbnail->getPage (0).columns[round].isComputed(); }));
        thumbnail.reset();
        // Repaints the worker posted before it stopped arrive after the component is gone.
        deliverPostedMessages();
    }
}
