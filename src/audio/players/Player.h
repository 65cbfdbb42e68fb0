#pragma once

#include "audio/streams/AudioStream.h"
#include "sync/Property.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileInputAudioStream;

/** Plays an audio stream to the output device: the audio thread renders blocks through
    renderAudio, the message thread drives play, pause and stop and reads the state through
    observable properties.

    Threads: renderAudio runs on the audio thread, everything else on the message thread;
    the two share only atomics. The message thread never waits for a block: its changes of
    the stream and the position (a stop's reset, a seek) run at once when no block is being
    rendered, else as soon as the block in progress has ended, in the order they were made;
    blocks stay silent until they have run. The owner removes the audio callback before the
    player goes (the device waits for the block in progress then); the destructor still
    waits for a block that is inside. */
class Player : public juce::Timer
{
public:
    /** Linear gain ramps at the ends of the play range; every field is atomic because the
        audio thread reads them while the message thread may replace them. */
    struct FadeRange
    {
        std::atomic<uint64_t> fadeInStart{0}, fadeInEnd{0}, fadeOutStart{0}, fadeOutEnd{0};
        std::atomic<double> fadeInStep{0.0}, fadeOutStep{0.0};
        std::atomic<bool> enabled{false};

        /** Applies the fades to a block whose first sample is at position `start`. */
        void apply (juce::AudioBuffer<float>& buffer, int numSamples, uint64_t start) const;
    };

    Player();
    ~Player() override;

    /** The output sample rate. */
    Property_Base<double> sampleRate{48000.0};
    /** The output block size in samples. */
    Property_Base<uint64_t> blockSize{uint64_t{440}};
    /** The message thread's view of whether audio is playing; follows at each timer tick. */
    Property_Base<bool> isPlaying{false};
    /** Linear gain applied to everything rendered. */
    Property_Base<float> gain{1.0f};
    /** Whether an output device is open to hear what plays; set by whoever opens it. */
    Property_Base<bool> outputAvailable{true};

    /** Audio thread: adds the player's current audio into a buffer that arrives cleared.
        Allocates nothing and takes no lock; a block the stream cannot fill stays silent. */
    void renderAudio (juce::AudioBuffer<float>& buffer);

    /** Starts playing (restarting when already playing). */
    virtual void play();
    /** Stops rendering and keeps the position. */
    virtual void pause();
    /** Stops rendering, goes back to the start and resets the stream. */
    virtual void stop();

    /** Returns the play position in output samples, a stop or seek not yet run included. */
    uint64_t getPosition() const noexcept { return askedPosition.value_or (position.load()); }

protected:
    /** Runs a change of the stream or of `position`: at once when no block is being
        rendered, else as soon as the block in progress has ended, after the changes made
        before it. No block reads the stream until it has run. */
    void changeStream (std::function<void()> change);
    /** Moves `position` to p with the stream changes made so far; getPosition reports p
        from now on. */
    void movePosition (uint64_t p);
    /** Lets no block start again, drops the changes not yet run and waits for a block that
        is inside; for the destructors, before anything a block or a change uses goes. */
    void leaveRenderer();

    std::unique_ptr<AudioStream> stream;
    /** The same stream when it is a file stream, so the audio thread can see its end. */
    FileInputAudioStream* fileSource = nullptr;
    std::atomic<bool> playing{false};
    std::atomic<bool> rendering{false};
    std::atomic<uint64_t> position{0};
    /** Set while playback waits for the file source to open: blocks stay silent until the
        player has placed the opened source at its position and fades. */
    std::atomic<bool> sourcePending{false};
    FadeRange fadeRange;

private:
    /** Calls the player back every millisecond while changes wait for a block to end. */
    class ChangeRetry : public juce::Timer
    {
    public:
        explicit ChangeRetry (Player& p)
            : player (p)
        {
        }
        void timerCallback() override { player.runStreamChanges(); }

    private:
        Player& player;
    };

    void runStreamChanges();

    std::atomic<float> renderGain{1.0f};
    /** Set while changes wait or run: blocks then stay silent. */
    std::atomic<bool> streamChanging{false};
    std::vector<std::function<void()>> streamChanges;
    bool runningChanges = false;
    /** The position the waiting changes end at, while one of them moves it. */
    std::optional<uint64_t> askedPosition;
    ChangeRetry changeRetry{*this};
    sigslot::scoped_connection gainConnection;

    JUCE_DECLARE_NON_COPYABLE (Player)
};
