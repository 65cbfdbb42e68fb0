#include "WaveformFixtures.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "support/RenderProbe.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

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

    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    juce::AudioFormatManager& formats = *sharedFormats;
    WaveformRecordings recordings;
};
} // namespace

TEST_F (WaveformThumbnailThreadTest, PaintsWhileTheWorkerComputesAndTheFilesChange)
{
    const juce::StringArray tone{recordings.tone()};
    const auto split = recordings.splitTone (48024);
    WaveformThumbnail thumbnail (sharedFormats, LevelScales::waveform);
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
        auto thumbnail = std::make_unique<WaveformThumbnail> (sharedFormats, LevelScales::waveform);
        setUpWaveformThumbnail (*thumbnail, 800, 60, 1, 1.0);
        thumbnail->file = tone;
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return waveform_fixtures::isColumnComputed (*thumbnail, 0, static_cast<size_t> (round)); }));
        thumbnail.reset();
        // Repaints the worker posted before it stopped arrive after the component is gone.
        deliverPostedMessages();
    }
}

//==============================================================================
// A read that never returns (a stalled drive): the worker is let go, never killed.

namespace
{
/** Holds every read until the test releases it. */
struct ReadGate
{
    juce::WaitableEvent entered;
    juce::WaitableEvent released{true};
};

/** One second of silence at 48 kHz whose reads wait at the gate. */
struct HeldReader final : juce::AudioFormatReader
{
    HeldReader (juce::InputStream* stream, std::shared_ptr<ReadGate> readGate)
        : juce::AudioFormatReader (stream, "Held")
        , gate (std::move (readGate))
    {
        sampleRate = 48000.0;
        bitsPerSample = 32;
        lengthInSamples = 48000;
        numChannels = 1;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64, int numSamples) override
    {
        gate->entered.signal();
        gate->released.wait (-1);
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                std::memset (destChannels[c] + startOffsetInDestBuffer, 0, static_cast<size_t> (numSamples) * sizeof (int));
        return true;
    }

    const std::shared_ptr<ReadGate> gate;
};

struct HeldFormat final : juce::AudioFormat
{
    explicit HeldFormat (std::shared_ptr<ReadGate> readGate)
        : juce::AudioFormat ("Held", ".held")
        , gate (std::move (readGate))
    {
    }

    juce::Array<int> getPossibleSampleRates() override { return {48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {32}; }
    bool canDoStereo() override { return false; }
    bool canDoMono() override { return true; }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStream) override
    {
        if (!deleteStream)
            return nullptr;
        return new HeldReader (stream, gate);
    }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    const std::shared_ptr<ReadGate> gate;
};

class WaveformThumbnailHeldReadTest : public WaveformThumbnailThreadTest
{
protected:
    WaveformThumbnailHeldReadTest()
    {
        formats.registerFormat (new HeldFormat (gate), false);
        heldFile.replaceWithText ("held");
    }

    ~WaveformThumbnailHeldReadTest() override
    {
        gate->released.signal();
        EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "the let-go worker ended and was freed";
        testing_support::deliverPostedMessages();
    }

    /** A thumbnail whose worker is inside a read of the held file. */
    std::unique_ptr<WaveformThumbnail> heldThumbnail()
    {
        auto thumbnail = std::make_unique<WaveformThumbnail> (sharedFormats);
        setUpWaveformThumbnail (*thumbnail);
        thumbnail->file = heldFile.getFullPathName();
        // The pages the worker reads are laid out once its opened file's message arrives.
        if (!testing_support::runMessageLoopUntil ([this]
                                                   { return gate->entered.wait (0); },
                                                   10000))
            return nullptr;
        return thumbnail;
    }

    void SetUp() override
    {
        // Whatever an earlier test let go has ended by now.
        ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    }

    std::shared_ptr<ReadGate> gate = std::make_shared<ReadGate>();
    const juce::File heldFile = recordings.temp.dir.getChildFile ("stalled.held");
};
} // namespace

TEST_F (WaveformThumbnailHeldReadTest, DestroyedWithinItsBoundAndTheWorkerFreedOnceReleased)
{
    auto thumbnail = heldThumbnail();
    ASSERT_NE (thumbnail, nullptr) << "the worker reached the read";

    const auto start = juce::Time::getMillisecondCounter();
    thumbnail.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u) << "the destructor waits a bounded time";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the worker is let go, not freed under its feet";

    gate->released.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    // What the let-go worker posted finds no component.
    deliverPostedMessages();
}

TEST_F (WaveformThumbnailHeldReadTest, OtherFilesLoadWithinTheBoundAndShowTheirWaveform)
{
    const auto tone = recordings.tone();
    auto thumbnail = heldThumbnail();
    ASSERT_NE (thumbnail, nullptr) << "the worker reached the read";

    const auto start = juce::Time::getMillisecondCounter();
    thumbnail->files = juce::StringArray{tone};
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u) << "the load waits a bounded time";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u);

    const auto expectTone = [&thumbnail]
    {
        for (int p = 0; p < 3; ++p)
            for (const auto& column : thumbnail->getPage (p).columns)
            {
                ASSERT_TRUE (column.isComputed());
                EXPECT_NEAR (column.maximum, 0.5012f, 0.002f);
                EXPECT_NEAR (column.minimum, -0.5012f, 0.002f);
            }
    };
    ASSERT_TRUE (waitForWaveformPages (*thumbnail));
    expectTone();

    // Released, the old worker ends on its own recording: the new pages stay the tone's.
    gate->released.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    deliverPostedMessages();
    EXPECT_TRUE (thumbnail->isComplete());
    expectTone();
}

//==============================================================================
// An open that does not return (a header read on a stalled drive or network folder): the
// message thread never waits for it.

namespace
{
/** Holds every open until the test releases it, then reads the file as the program reads a
    WAV. The hold is bounded, so an open made on the message thread fails the test rather
    than hanging it. */
struct OpenGate
{
    juce::WaitableEvent entered;
    juce::WaitableEvent released{true};
    std::atomic<bool> onMessageThread{false};
};

struct HeldOpenFormat final : juce::AudioFormat
{
    explicit HeldOpenFormat (std::shared_ptr<OpenGate> openGate)
        : juce::AudioFormat ("Held open", ".heldopen")
        , gate (std::move (openGate))
    {
    }

    juce::Array<int> getPossibleSampleRates() override { return {48000}; }
    juce::Array<int> getPossibleBitDepths() override { return {16}; }
    bool canDoStereo() override { return false; }
    bool canDoMono() override { return true; }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStream) override
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            gate->onMessageThread = true;
        gate->entered.signal();
        gate->released.wait (20000);
        return velk::CheckedWavAudioFormat().createReaderFor (stream, deleteStream);
    }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int, const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    const std::shared_ptr<OpenGate> gate;
};

class WaveformThumbnailHeldOpenTest : public WaveformThumbnailThreadTest
{
protected:
    WaveformThumbnailHeldOpenTest()
    {
        formats.registerFormat (new HeldOpenFormat (gate), false);
    }

    ~WaveformThumbnailHeldOpenTest() override
    {
        gate->released.signal();
        EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "the let-go worker ended and was freed";
        deliverPostedMessages();
        EXPECT_FALSE (gate->onMessageThread.load()) << "no open ran on the message thread";
    }

    void SetUp() override
    {
        ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    }

    /** The tone under a name only the held format opens. */
    juce::String heldTone()
    {
        const auto copy = recordings.temp.dir.getChildFile ("tone.heldopen");
        if (!juce::File (recordings.tone()).copyFileTo (copy))
            ADD_FAILURE() << "the tone was not copied";
        return copy.getFullPathName();
    }

    /** Sets the file and returns how long that took; false when the worker never reached the open. */
    bool setHeld (WaveformThumbnail& thumbnail, const juce::String& path, juce::uint32& tookMs)
    {
        const auto start = juce::Time::getMillisecondCounter();
        thumbnail.file = path;
        tookMs = juce::Time::getMillisecondCounter() - start;
        return gate->entered.wait (10000);
    }

    std::shared_ptr<OpenGate> gate = std::make_shared<OpenGate>();
};
} // namespace

TEST_F (WaveformThumbnailHeldOpenTest, TheMessageLoopRunsWhileTheOpenIsHeldAndThePagesFollowOnceItReturns)
{
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        gate->released.reset();
        gate->entered.reset();
        WaveformThumbnail thumbnail (sharedFormats, LevelScales::waveform);
        setUpWaveformThumbnail (thumbnail);

        juce::uint32 took = 0;
        ASSERT_TRUE (setHeld (thumbnail, heldTone(), took)) << "the worker reached the open";
        EXPECT_LT (took, 1000u) << "setting the file does not wait for the open";

        // Held: the loop delivers what is posted, and nothing is drawn yet.
        std::atomic<bool> arrived{false};
        juce::MessageManager::callAsync ([&arrived]
                                         { arrived = true; });
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&arrived]
                                                           { return arrived.load(); }));
        EXPECT_EQ (thumbnail.getUnitsPerColumn(), 0.0);
        EXPECT_EQ (thumbnail.getTotalLength(), 0u);
        EXPECT_FALSE (thumbnail.isComplete());
        ASSERT_TRUE (renderComponent (thumbnail).isValid());

        gate->released.signal();
        ASSERT_TRUE (waitForWaveformPages (thumbnail));
        EXPECT_EQ (thumbnail.getTotalLength(), 96000u);
        for (int p = 0; p < 3; ++p)
            for (const auto& column : thumbnail.getPage (p).columns)
            {
                ASSERT_TRUE (column.isComputed());
                EXPECT_NEAR (column.maximum, 0.616f, 0.002f) << "the tone's peak on the waveform scale";
            }
    }
}

TEST_F (WaveformThumbnailHeldOpenTest, ALoadGivenWhileAnOpenIsHeldWinsOverItsLateResult)
{
    WaveformThumbnail thumbnail (sharedFormats, LevelScales::waveform);
    setUpWaveformThumbnail (thumbnail);
    juce::uint32 took = 0;
    ASSERT_TRUE (setHeld (thumbnail, heldTone(), took)) << "the worker reached the open";

    // One second of silence: its length and its columns tell it from the held tone.
    const auto silence = recordings.sox ("short-silence.wav", {}, {"trim", "0", "1"}, true);
    const auto start = juce::Time::getMillisecondCounter();
    thumbnail.files = juce::StringArray{silence};
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u) << "the held worker is let go within its bound";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u);

    const auto expectSilence = [&thumbnail]
    {
        EXPECT_EQ (thumbnail.getTotalLength(), 48000u);
        for (int p = 0; p < 3; ++p)
            for (const auto& column : thumbnail.getPage (p).columns)
            {
                if (column.isComputed())
                {
                    EXPECT_EQ (column.maximum, 0.0f) << "page " << p;
                }
            }
    };
    ASSERT_TRUE (waitForWaveformPages (thumbnail));
    expectSilence();

    // The held open returns with the tone's readers: they never reach the component.
    gate->released.signal();
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    deliverPostedMessages();
    EXPECT_TRUE (thumbnail.isComplete());
    expectSilence();
}

TEST_F (WaveformThumbnailHeldOpenTest, DestroyedWhileAnOpenIsHeldWithinItsBound)
{
    auto thumbnail = std::make_unique<WaveformThumbnail> (sharedFormats, LevelScales::waveform);
    setUpWaveformThumbnail (*thumbnail);
    juce::uint32 took = 0;
    ASSERT_TRUE (setHeld (*thumbnail, heldTone(), took)) << "the worker reached the open";

    const auto start = juce::Time::getMillisecondCounter();
    thumbnail.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u) << "the destructor waits a bounded time";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the worker is let go, not freed under its feet";

    // The formats' owner goes too, as the engine does at quit: the held open still needs them.
    const std::weak_ptr<juce::AudioFormatManager> watched = sharedFormats;
    sharedFormats.reset();
    EXPECT_FALSE (watched.expired()) << "the let-go worker co-owns the formats it opens through";

    gate->released.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    EXPECT_TRUE (watched.expired()) << "and lets them go once it has ended";
    // What the let-go worker might post finds no component.
    deliverPostedMessages();
}
