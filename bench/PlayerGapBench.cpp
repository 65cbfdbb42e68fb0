// The longest gap between two turns of the message loop while the user pauses playback:
// argument 0 while the output thread renders ordinary blocks (the anchor), 1 while the
// block in progress is held inside the stream, as an audio thread that stalls would hold
// it. The counter "longestGapMs" is the figure to read.
#include "LoopGapMeter.h"
#include "MessageLoop.h"
#include "audio/players/Player.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
/** An endless source of a quiet tone whose read can be held at a gate. */
class GatedTone : public AudioStream
{
public:
    int64_t getFreeSpace() override { return 0; }
    void write (const juce::AudioBuffer<float>&) override {}
    int64_t getNumReady() override { return 1 << 30; }
    void reset() override {}

    void read (juce::AudioBuffer<float>& destination) override
    {
        {
            std::unique_lock<std::mutex> guard (lock);
            if (!open)
            {
                holding = true;
                changed.wait (guard, [this]
                              { return open; });
                holding = false;
            }
        }
        for (int c = 0; c < destination.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (destination.getWritePointer (c), 0.01f, destination.getNumSamples());
    }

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

private:
    std::mutex lock;
    std::condition_variable changed;
    bool open = true;
    bool holding = false;
};

/** A player of the gated tone. */
class TonePlayer : public Player
{
public:
    TonePlayer()
    {
        auto owned = std::make_unique<GatedTone>();
        tone = owned.get();
        stream = std::move (owned);
    }
    ~TonePlayer() override { stopTimer(); }

    void timerCallback() override { isPlaying.set (playing.load()); }

    GatedTone* tone = nullptr;
};
} // namespace

static void BM_LoopGapPlayerPauseWhileRendering (benchmark::State& state)
{
    const bool stalled = state.range (0) != 0;
    double gap = 0;
    for (auto _ : state)
    {
        TonePlayer player;
        player.play();
        std::atomic<bool> quit{false};
        // Renders a 10 ms block of 480 samples every 10 ms, like the output device.
        std::thread output ([&]
                            {
                                juce::AudioBuffer<float> buffer (2, 480);
                                while (!quit.load())
                                {
                                    buffer.clear();
                                    player.renderAudio (buffer);
                                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                                } });
        if (stalled)
        {
            player.tone->setOpen (false);
            testing_support::runMessageLoopUntil ([&]
                                                  { return player.tone->isHolding(); });
        }
        gap = longestGapDuring ([&]
                                { player.pause(); },
                                []
                                { return true; },
                                5000);
        quit = true;
        player.tone->setOpen (true);
        output.join();
    }
    state.counters["longestGapMs"] = gap;
    state.SetLabel (stalled ? "block held" : "ordinary blocks");
}
BENCHMARK (BM_LoopGapPlayerPauseWhileRendering)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
