#pragma once

#include "audio/streams/AudioStream.h"
#include "sync/Property.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <memory>

class FileInputAudioStream;

/** Plays an audio stream to the output device: the audio thread renders blocks through
    renderAudio, the message thread drives play, pause and stop and reads the state through
    observable properties. The two threads share only atomics; before the message thread
    touches the stream it clears `playing` and waits for the audio thread to leave
    renderAudio. */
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

    /** Audio thread: adds the player's current audio into a buffer that arrives cleared.
        Allocates nothing and takes no lock; a block the stream cannot fill stays silent. */
    void renderAudio (juce::AudioBuffer<float>& buffer);

    /** Starts playing (restarting when already playing). */
    virtual void play();
    /** Stops rendering and keeps the position. */
    virtual void pause();
    /** Stops rendering, goes back to the start and resets the stream. */
    virtual void stop();

    /** Returns the play position in output samples. */
    uint64_t getPosition() const noexcept { return position.load(); }

protected:
    /** Clears `playing` and waits (about one second at most) until the audio thread has
        left renderAudio; returns whether it was playing. */
    bool holdRenderer();

    std::unique_ptr<AudioStream> stream;
    /** The same stream when it is a file stream, so the audio thread can see its end. */
    FileInputAudioStream* fileSource = nullptr;
    std::atomic<bool> playing{false};
    std::atomic<bool> rendering{false};
    std::atomic<uint64_t> position{0};
    FadeRange fadeRange;

private:
    std::atomic<float> renderGain{1.0f};
    sigslot::scoped_connection gainConnection;

    JUCE_DECLARE_NON_COPYABLE (Player)
};
