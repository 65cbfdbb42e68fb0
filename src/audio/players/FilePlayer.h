#pragma once

#include "audio/players/Player.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class FileInputAudioStream;

/** The application's player of audio files: the paths in `files` play one after another
    as one stream read on the background thread, within a play range with short fades at
    its ends, optionally looping, with seeking by sample, by proportion and by fixed jumps.

    Threads: as Player. The files open on the background thread after `files` changes; a
    play or a seek asked meanwhile waits for the open (silent blocks), and `openSettled`
    tells the message thread when the length is known. */
class FilePlayer : public Player
{
public:
    /** The engine's gain, about -12 dB. */
    static constexpr float defaultGain = 0.251189f;

    /** Creates the file stream on the given thread and format manager and follows `files`,
        `sampleRate` and `blockSize` into it. */
    FilePlayer (juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager, float initialGain = defaultGain);
    /** Plays through the given file stream, made on the thread and formats it reads with. */
    FilePlayer (std::unique_ptr<FileInputAudioStream> stream, float initialGain = defaultGain);
    ~FilePlayer() override;

    /** Setting it replaces `files` by a list holding just that path. */
    Property_Base<juce::String> filePath;
    /** The paths to play; a different list stops playback and loads the new files. */
    Property_Base<juce::StringArray> files;
    /** Reaching the end jumps back to the range start. */
    Property_Base<bool> loop{false};
    /** The position divided by the length (0..1), updated every 50 ms while playing. */
    Property_Base<float> positionProportion{0.0f};

    /** Emitted on the message thread once the files given last have opened, or failed to
        (their length is then 0): from then on the length holds. The files open on the
        background thread, so the length is 0 from the change of `files` until this. */
    sigslot::signal<> openSettled;

    /** The play range and its fades as proportions of the length; for fadeOutStartProportion
        and rangeEnd 0 means 1. Read by play. */
    double rangeStart = 0.0, fadeInEndProportion = 0.0, fadeOutStartProportion = 1.0, rangeEnd = 1.0;

    /** Applies a seek made while stopped and the fades, then plays. */
    void play() override;
    /** Stops; the proportion goes back to 0 and a pending seek is dropped. */
    void stop() override;
    /** Ends playback (or loops) at the end, follows `playing` into `isPlaying`, updates the proportion. */
    void timerCallback() override;

    /** Moves to an output sample; ignored beyond the length. While stopped it is applied at the next play. */
    void setPosition (uint64_t samplePosition);
    /** Moves to a proportion (0..1) of the length. */
    void setPositionProportion (float proportion);
    /** Jumps 30 seconds forwards, at most to the end. */
    void skipForward();
    /** Jumps 15 seconds back, at least to the start. */
    void skipBackward();

    /** Returns true while the files given last are being opened (the length is 0 until then). */
    bool isOpening() const;
    /** Returns the length in output samples; 0 without a stream or while it opens. */
    uint64_t getLengthInSamples() const;
    /** Returns the length in seconds; 0 without a stream or rate. */
    float getLengthInSeconds() const;

private:
    void updateFadeRange();
    void updatePositionProportion();
    void forwardFormat();
    /** Takes the settled open into the player: a play asked meanwhile starts at its
        position with its fades, a seek past the length is dropped; then tells the pages. */
    void followOpen();

    FileInputAudioStream* fileStream = nullptr;
    int64_t pendingSeek = -1;
    std::vector<sigslot::scoped_connection> connections;
    /** Lets a settled open posted from the background thread find the player still alive. */
    std::shared_ptr<int> lifeToken = std::make_shared<int> (0);

    JUCE_DECLARE_NON_COPYABLE (FilePlayer)
};
