// The player against an output thread whose block is held inside the stream, as an audio
// thread that stalls would be: the message thread's calls return at once, and what was
// asked meanwhile is what the next block plays.
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/players/FilePlayer.h"
#include "audio/streams/FileInputAudioStream.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int rampScale = 480000; // ten seconds at 48 kHz
constexpr int blockLength = 1024;

/** Writes a stereo 48 kHz WAV whose sample i holds i / rampScale, so any sample a block
    plays says where in the file it came from. */
juce::String writeRamp (const juce::File& file, int numSamples)
{
    return emulators::recordings::stereoWav (file, 48000.0, numSamples, [] (int i)
                                             { return (float)i / (float)rampScale; })
        .getFullPathName();
}

/** The file position a ramp sample came from (away from the fades at the ends). */
int64_t filePosition (float sample)
{
    return std::llround ((double)sample * rampScale);
}

/** What the gated stream saw, shared with the test so it outlives the stream. */
struct StreamLog
{
    std::mutex lock;
    std::condition_variable changed;
    bool open = true;
    bool holding = false;
    bool reading = false;
    bool destroying = false;
    bool destroyed = false;
    int resets = 0;
    int resetsWhileReading = 0;
    int readsAfterDestruction = 0;
    std::vector<std::string> events;

    void setOpen (bool isOpen)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            open = isOpen;
        }
        changed.notify_all();
    }

    bool isHolding()
    {
        std::lock_guard<std::mutex> guard (lock);
        return holding;
    }
};

/** The player's file stream with a gate in front of its read: a closed gate holds the
    block in progress there. It notes its reads, resets and end in order. */
class GatedFileStream : public FileInputAudioStream
{
public:
    GatedFileStream (juce::TimeSliceThread& thread, juce::AudioFormatManager& formats, std::shared_ptr<StreamLog> shared)
        : FileInputAudioStream (thread, formats, false)
        , background (thread)
        , log (std::move (shared))
    {
    }

    ~GatedFileStream() override
    {
        // Off the background thread before this object starts to become its base.
        background.removeTimeSliceClient (this);
        std::lock_guard<std::mutex> guard (log->lock);
        log->destroyed = true;
        log->events.push_back ("destroyed");
    }

    void read (juce::AudioBuffer<float>& destination) override
    {
        // Kept in a local: a stream destroyed under a held read must not take the log along.
        const auto shared = log;
        {
            std::unique_lock<std::mutex> guard (shared->lock);
            shared->reading = true;
            if (!shared->open)
            {
                shared->holding = true;
                shared->changed.notify_all();
                shared->changed.wait (guard, [&]
                                      { return shared->open; });
                shared->holding = false;
            }
            if (shared->destroyed)
                ++shared->readsAfterDestruction;
        }
        FileInputAudioStream::read (destination);
        std::lock_guard<std::mutex> guard (shared->lock);
        shared->reading = false;
        shared->events.push_back ("read");
    }

    void reset() override
    {
        {
            std::lock_guard<std::mutex> guard (log->lock);
            ++log->resets;
            if (log->reading)
                ++log->resetsWhileReading;
            log->events.push_back ("reset");
        }
        FileInputAudioStream::reset();
    }

private:
    juce::TimeSliceThread& background;
    std::shared_ptr<StreamLog> log;
};

/** Stands in for the output device's thread: renders a block into a cleared buffer when
    asked, the way the device's callback does. */
class OutputThread
{
public:
    explicit OutputThread (Player& p)
        : player (p)
        , thread ([this]
                  { run(); })
    {
    }

    ~OutputThread()
    {
        quit = true;
        {
            std::lock_guard<std::mutex> guard (lock);
            request = Request::quit;
        }
        wake.notify_all();
        thread.join();
    }

    /** Asks for blocks until one is audible, at most for ten seconds. */
    void renderUntilAudible() { ask (Request::untilAudible); }

    /** True once the last request has been served. */
    bool done()
    {
        std::lock_guard<std::mutex> guard (lock);
        return request == Request::none;
    }

    /** The first channel of the last block rendered; empty when it was silent. */
    std::vector<float> lastBlock()
    {
        std::lock_guard<std::mutex> guard (lock);
        return last;
    }

private:
    enum class Request
    {
        none,
        untilAudible,
        quit
    };

    void ask (Request r)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            request = r;
        }
        wake.notify_all();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockLength);
        for (;;)
        {
            Request r;
            {
                std::unique_lock<std::mutex> guard (lock);
                wake.wait (guard, [this]
                           { return request != Request::none; });
                r = request;
            }
            if (r == Request::quit)
                return;

            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
            bool audible = false;
            for (;;)
            {
                buffer.clear();
                player.renderAudio (buffer);
                audible = buffer.getMagnitude (0, 0, blockLength) > 0.0f;
                if (audible || quit.load() || std::chrono::steady_clock::now() > deadline)
                    break;
                std::this_thread::yield();
            }

            std::lock_guard<std::mutex> guard (lock);
            last.clear();
            if (audible)
                last.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + blockLength);
            if (request != Request::quit)
                request = Request::none;
        }
    }

    Player& player;
    std::mutex lock;
    std::condition_variable wake;
    Request request = Request::none;
    std::atomic<bool> quit{false};
    std::vector<float> last;
    std::thread thread;
};

struct StalledBlock : ::testing::Test
{
    void SetUp() override
    {
        registerProgramAudioFormats (formats);
        background.startThread();
        ramp = writeRamp (temp.dir.getChildFile ("ramp.wav"), rampScale);
        player = std::make_unique<FilePlayer> (std::make_unique<GatedFileStream> (background, formats, log), 1.0f);
        player->blockSize.set ((uint64_t)blockLength);
        output = std::make_unique<OutputThread> (*player);
        player->files.set (juce::StringArray (ramp));
        // Past the fade-in, so every sample of a block says where it came from.
        player->setPosition (48000);
        player->play();
        ASSERT_EQ (nextAudibleStart(), 48000);
    }

    void TearDown() override
    {
        log->setOpen (true);
        output.reset();
        player.reset();
        background.stopThread (2000);
    }

    /** Renders until a block is heard and returns the file position of its first sample. */
    int64_t nextAudibleStart()
    {
        output->renderUntilAudible();
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return output->done(); },
                                                           15000));
        const auto block = output->lastBlock();
        if (block.empty())
        {
            ADD_FAILURE() << "no block was heard";
            return -1;
        }
        return filePosition (block.back()) - (blockLength - 1);
    }

    /** Closes the gate and renders until a block reads the stream; returns once the gate
        holds it. Only a block that found a full block ready reads, so it plays once let go. */
    void holdABlock()
    {
        log->setOpen (false);
        output->renderUntilAudible();
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return log->isHolding(); }));
    }

    /** Opens the gate; returns the file position the held block started at. */
    int64_t releaseTheHeldBlock()
    {
        log->setOpen (true);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return output->done(); }));
        const auto block = output->lastBlock();
        return block.empty() ? -1 : filePosition (block.back()) - (blockLength - 1);
    }

    juce::AudioFormatManager formats;
    juce::TimeSliceThread background{"Corvane Background"};
    testing_support::TempDirectory temp;
    juce::String ramp;
    std::shared_ptr<StreamLog> log = std::make_shared<StreamLog>();
    std::unique_ptr<FilePlayer> player;
    std::unique_ptr<OutputThread> output;
};
} // namespace

TEST_F (StalledBlock, CallsMadeWhileABlockIsHeldReturnAtOnceAndTheNextBlockPlaysWhatTheyAsked)
{
    constexpr int64_t onFromTheHeldBlock = -1;
    struct Case
    {
        const char* what;
        std::function<void (FilePlayer&)> whileHeld;
        int64_t next; // where the next block heard starts
    };
    const Case cases[] = {
        {"pause, play: on from the held block's end", [] (FilePlayer& p)
         {
             p.pause();
             p.play();
         },
         onFromTheHeldBlock},
        {"stop, play: from the start", [] (FilePlayer& p)
         {
             p.stop();
             p.play();
         },
         0},
        {"play again: restarts", [] (FilePlayer& p)
         { p.play(); },
         0},
        {"pause, seek, play: from the sample asked", [] (FilePlayer& p)
         {
             p.pause();
             p.setPosition (240000);
             p.play();
         },
         240000},
        {"stop, seek, play: from the sample asked", [] (FilePlayer& p)
         {
             p.stop();
             p.setPosition (120000);
             p.play();
         },
         120000},
        {"pause, two seeks, play: the last one wins", [] (FilePlayer& p)
         {
             p.pause();
             p.setPosition (300000);
             p.setPosition (360000);
             p.play();
         },
         360000},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from the same place, away from the fades.
        player->pause();
        player->setPosition (96000);
        player->play();
        ASSERT_EQ (nextAudibleStart(), 96000);
        const int resetsBefore = log->resets;

        holdABlock();
        const auto heldAt = (int64_t)player->getPosition();
        c.whileHeld (*player);
        // Returned with the block still held, and the position says what was asked.
        EXPECT_TRUE (log->isHolding());
        EXPECT_EQ ((int64_t)player->getPosition(), c.next == onFromTheHeldBlock ? heldAt : c.next);

        // The held block plays what it started with; nothing reset the stream under it.
        EXPECT_EQ (releaseTheHeldBlock(), heldAt);
        const auto expected = c.next == onFromTheHeldBlock ? heldAt + blockLength : c.next;
        EXPECT_EQ (nextAudibleStart(), expected);
        EXPECT_EQ ((int64_t)player->getPosition(), expected + blockLength);
        EXPECT_EQ (log->resetsWhileReading, 0);
        if (c.next == 0)
        {
            EXPECT_GT (log->resets, resetsBefore); // the stop's reset did reach the stream
        }
    }
}

TEST_F (StalledBlock, ASeekWhilePlayingContinuesFromExactlyTheSampleAsked)
{
    holdABlock();
    player->setPosition (240000);
    EXPECT_TRUE (log->isHolding());
    EXPECT_EQ (player->getPosition(), 240000u);
    EXPECT_NEAR (player->positionProportion.get(), 0.5f, 1e-6f);
    releaseTheHeldBlock();

    // What the ring already held still plays first, and the seek reaches the stream between
    // two blocks once the message thread takes its turn (a loaded machine may let a few more
    // blocks play before it); then the file runs on from the sample asked, with no sample
    // skipped or repeated. When the ring held nothing more of the old place, the very first
    // sample heard is the one asked. Blocks are heard until two have followed the seek:
    // 200 blocks end before the ramp itself comes to the sample asked.
    std::vector<int64_t> heard;
    const auto firstJump = [&heard]
    {
        if (heard.front() == 240000)
            return size_t{0};
        size_t jump = 1;
        while (jump < heard.size() && heard[jump] == heard[jump - 1] + 1)
            ++jump;
        return jump;
    };
    for (int i = 0; i < 200 && (heard.empty() || firstJump() + 2 * blockLength > heard.size()); ++i)
    {
        output->renderUntilAudible();
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return output->done(); },
                                                           15000));
        for (const float s : output->lastBlock())
            heard.push_back (filePosition (s));
    }
    ASSERT_FALSE (heard.empty());
    const size_t jump = firstJump();
    ASSERT_LT (jump, heard.size()) << "the seek was never heard; heard from " << heard.front() << " to " << heard.back();
    EXPECT_EQ (heard[jump], 240000);
    for (size_t i = jump + 1; i < heard.size(); ++i)
        ASSERT_EQ (heard[i], heard[i - 1] + 1) << "at sample " << i;
    EXPECT_EQ (log->resetsWhileReading, 0);
}

TEST_F (StalledBlock, NewFilesWhileABlockIsHeldLoadAtOnceAndPlayFromTheirStart)
{
    const auto shorter = writeRamp (temp.dir.getChildFile ("shorter.wav"), 360000);
    holdABlock();
    // As the recordings list does on a click: load, go to the start, read the length once
    // the files have opened (on the background thread, which the held block does not hold).
    bool opened = false;
    const sigslot::scoped_connection settled = player->openSettled.connect ([&opened]
                                                                            { opened = true; });
    player->files.set (juce::StringArray (shorter));
    player->setPosition (0);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&opened]
                                                       { return opened; }));
    EXPECT_EQ (player->getLengthInSamples(), 360000u);
    EXPECT_EQ (player->getPosition(), 0u);
    player->setPosition (180000);
    player->play();
    EXPECT_TRUE (log->isHolding());

    // The stream gave the held block its new ring: it plays the new file's start, or finds
    // nothing ready, and then the first block heard is the next one.
    const auto held = releaseTheHeldBlock();
    if (held != 180000)
    {
        EXPECT_EQ (held, 0);
        EXPECT_EQ (nextAudibleStart(), 180000);
    }
    EXPECT_EQ (player->getPosition(), 180000u + blockLength);
}

TEST_F (StalledBlock, APlayerDestroyedWhileABlockIsHeldGoesOnlyAfterTheBlockHasEnded)
{
    holdABlock();
    player->stop(); // a change that waits for the block goes with the player

    // The gate opens only once the destruction has begun, while the block is still held.
    std::thread opener ([shared = log]
                        {
                            std::unique_lock<std::mutex> guard (shared->lock);
                            shared->changed.wait (guard, [&]
                                                  { return shared->destroying; });
                            shared->open = true;
                            shared->changed.notify_all(); });
    {
        std::lock_guard<std::mutex> guard (log->lock);
        log->destroying = true;
    }
    log->changed.notify_all();
    player.reset();
    opener.join();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return output->done(); }));

    std::lock_guard<std::mutex> guard (log->lock);
    EXPECT_EQ (log->readsAfterDestruction, 0);
    EXPECT_EQ (log->resetsWhileReading, 0);
    ASSERT_GE (log->events.size(), 2u);
    EXPECT_EQ (log->events.back(), "destroyed");
    EXPECT_EQ (log->events[log->events.size() - 2], "read"); // the held block ended first
}
