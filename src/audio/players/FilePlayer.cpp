#include "audio/players/FilePlayer.h"

#include "audio/streams/FileInputAudioStream.h"
#include "sync/ThreadChecks.h"

#include <cmath>
#include <utility>

FilePlayer::FilePlayer (juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager, float initialGain)
    : FilePlayer (std::make_unique<FileInputAudioStream> (thread, formatManager, false), initialGain)
{
}

FilePlayer::FilePlayer (std::unique_ptr<FileInputAudioStream> owned, float initialGain)
{
    gain.set (initialGain);

    fileStream = owned.get();
    fileSource = fileStream;
    stream = std::move (owned);

    connections.emplace_back (filePath.changed.connect ([this] (const juce::String& path)
                                                        { files.set (juce::StringArray (path)); }));
    connections.emplace_back (files.changed.connect ([this] (const juce::StringArray&)
                                                     { stop(); }));
    // The open settles on the background thread; the player follows it on the message thread.
    fileStream->setOpenSettledCallback ([this, alive = std::weak_ptr<int> (lifeToken)]
                                        { juce::MessageManager::callAsync ([this, alive]
                                                                           {
                                                                               if (alive.lock() != nullptr)
                                                                                   followOpen(); }); });
    fileStream->files.set (files.get());
    connections.emplace_back (files.changed.connect ([this] (const juce::StringArray& list)
                                                     { fileStream->files.forceSet (list); }));

    // The stream rebuilds its ring for a new rate or block size and restarts at sample 0,
    // so the player starts over from a stop. New files and a new format go into the stream
    // at once (the files then open on the background thread, see followOpen); the stream
    // hands its ring over to a block in progress itself.
    forwardFormat();
    connections.emplace_back (sampleRate.changed.connect ([this] (const double&)
                                                          { forwardFormat(); }));
    connections.emplace_back (blockSize.changed.connect ([this] (const uint64_t&)
                                                         { forwardFormat(); }));
}

FilePlayer::~FilePlayer()
{
    lifeToken.reset();
    // The changes still waiting refer to this object's members.
    leaveRenderer();
}

void FilePlayer::forwardFormat()
{
    if (playing.load() || fileStream->sampleRate.get() != 0.0)
        stop();
    fileStream->sampleRate.set (sampleRate.get());
    fileStream->blockSize.set (blockSize.get());
}

bool FilePlayer::isOpening() const
{
    return fileStream != nullptr && fileStream->isOpening();
}

void FilePlayer::followOpen()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (isOpening())
        return; // a newer list is opening: its own settling follows
    if (sourcePending.load())
    {
        if (playing.load())
        {
            // The stream opened at sample 0: it goes to where the player is, and the fades
            // are worked out from the length now known, before any block is heard.
            const auto at = getPosition();
            changeStream ([this, at]
                          {
                              if (at > 0)
                                  fileStream->setPosition (at, true);
                              updateFadeRange();
                              sourcePending = false; });
        }
        else
            sourcePending = false;
    }
    if (pendingSeek > (int64_t)getLengthInSamples())
    {
        pendingSeek = -1;
        movePosition (0);
    }
    updatePositionProportion();
    openSettled();
}

uint64_t FilePlayer::getLengthInSamples() const
{
    return fileStream != nullptr ? fileStream->getLengthInOutputSamples() : 0;
}

float FilePlayer::getLengthInSeconds() const
{
    const double rate = sampleRate.get();
    if (fileStream == nullptr || rate <= 0.0)
        return 0.0f;
    return (float)((double)getLengthInSamples() / rate);
}

void FilePlayer::updateFadeRange()
{
    const uint64_t len = getLengthInSamples();
    if (len == 0)
    {
        fadeRange.enabled = false;
        return;
    }

    const double e0 = fadeOutStartProportion == 0.0 ? 1.0 : fadeOutStartProportion;
    const double e1 = rangeEnd == 0.0 ? 1.0 : rangeEnd;
    const auto minFade = std::max<uint64_t> (1, (uint64_t)std::ceil (sampleRate.get() * 0.01));
    const auto length = (double)len;

    const auto inStart = (uint64_t)(length * rangeStart);
    const uint64_t inEnd = std::max ((uint64_t)(length * fadeInEndProportion), inStart + minFade);
    const auto outEnd = (uint64_t)(length * e1);
    const uint64_t outStart = std::min ((uint64_t)(length * e0), outEnd >= minFade ? outEnd - minFade : 0);

    fadeRange.fadeInStart = inStart;
    fadeRange.fadeInEnd = inEnd;
    fadeRange.fadeOutStart = outStart;
    fadeRange.fadeOutEnd = outEnd;
    fadeRange.fadeInStep = 1.0 / (double)std::max (minFade, inEnd - inStart);
    fadeRange.fadeOutStep = 1.0 / (double)std::max (minFade, outEnd - outStart);
    fadeRange.enabled = true;
}

void FilePlayer::play()
{
    if (pendingSeek >= 0)
    {
        const auto seek = (uint64_t)std::exchange (pendingSeek, -1);
        changeStream ([this, seek]
                      { fileStream->setPosition (seek, true); });
    }
    // Until the files have opened there is no length to play to: the blocks stay silent
    // and followOpen starts them.
    if (isOpening())
        sourcePending = true;
    changeStream ([this]
                  { updateFadeRange(); });
    Player::play();
}

void FilePlayer::stop()
{
    Player::stop();
    positionProportion.set (0.0f);
    pendingSeek = -1;
}

void FilePlayer::timerCallback()
{
    const uint64_t length = getLengthInSamples();
    if (playing.load() && !sourcePending.load() && getPosition() >= length)
    {
        if (loop.get())
            setPosition ((uint64_t)((double)length * rangeStart));
        else
            stop();
    }

    isPlaying.set (playing.load());
    updatePositionProportion();
    if (!isPlaying.get())
        stopTimer();
}

void FilePlayer::updatePositionProportion()
{
    if (fileStream->hasError())
        stop();

    const uint64_t length = getLengthInSamples();
    const uint64_t pos = getPosition();
    float p = 1.0f;
    if (length == 0)
        p = 0.0f;
    else if (pos < length)
        p = (float)((double)pos / (double)length);
    positionProportion.set (p);
}

void FilePlayer::setPosition (uint64_t p)
{
    // While the files open the length is not known yet: the seek is checked once it is.
    if (p == getPosition() || (!isOpening() && p > getLengthInSamples()))
        return;

    if (playing.load())
        changeStream ([this, p]
                      { fileStream->setPosition (p, false); });
    else
        pendingSeek = (int64_t)p;
    movePosition (p);
    updatePositionProportion();
}

void FilePlayer::setPositionProportion (float proportion)
{
    setPosition ((uint64_t)((float)getLengthInSamples() * proportion));
}

void FilePlayer::skipForward()
{
    const float seconds = getLengthInSeconds();
    if (seconds > 0.0f)
        setPositionProportion (std::min (1.0f, positionProportion.get() + 30.0f / seconds));
}

void FilePlayer::skipBackward()
{
    const float seconds = getLengthInSeconds();
    if (seconds > 0.0f)
        setPositionProportion (std::max (0.0f, positionProportion.get() - 15.0f / seconds));
}
