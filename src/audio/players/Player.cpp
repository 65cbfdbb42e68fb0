#include "audio/players/Player.h"

#include "audio/streams/FileInputAudioStream.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace
{
/** Multiplies samples [from, to) of every channel by a ramp starting at g0 and stepping
    by (g1 - g0) / (to - from). */
void applyRamp (juce::AudioBuffer<float>& buffer, int from, int to, double g0, double g1)
{
    const int count = to - from;
    if (count <= 0)
        return;
    const double step = (g1 - g0) / count;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getWritePointer (c);
        double g = g0;
        for (int i = from; i < to; ++i, g += step)
            data[i] *= (float)g;
    }
}
} // namespace

void Player::FadeRange::apply (juce::AudioBuffer<float>& buffer, int numSamples, uint64_t s) const
{
    if (!enabled.load() || numSamples <= 0)
        return;

    const uint64_t e = s + (uint64_t)numSamples;
    const uint64_t inStart = fadeInStart.load(), inEnd = fadeInEnd.load();
    const uint64_t outStart = fadeOutStart.load(), outEnd = fadeOutEnd.load();
    const double inStep = fadeInStep.load(), outStep = fadeOutStep.load();

    const uint64_t a = std::max (s, inStart), b = std::min (inEnd, e);
    if (a < b)
        applyRamp (buffer, (int)(a - s), (int)(b - s), (double)(a - inStart) * inStep, (double)(b - inStart) * inStep);

    const uint64_t c = std::max (s, outStart), d = std::min (outEnd, e);
    if (c < d)
        applyRamp (buffer, (int)(c - s), (int)(d - s),
                   std::abs (1.0 - (double)(c - outStart) * outStep),
                   std::abs (1.0 - (double)(d - outStart) * outStep));
    // Nothing past the range end is heard, also when the end falls on a block boundary.
    if (outEnd < e)
    {
        const uint64_t from = std::max (outEnd, s);
        buffer.clear ((int)(from - s), (int)(e - from));
    }
}

Player::Player()
{
    gainConnection = gain.changed.connect ([this] (const float& g)
                                           { renderGain = g; });
}

Player::~Player()
{
    leaveRenderer();
}

void Player::renderAudio (juce::AudioBuffer<float>& buffer)
{
    // Announce first, then look: the message thread sets `streamChanging` and then looks at
    // `rendering`, so either this block sees the change coming or the change waits for it.
    rendering = true;
    if (!playing.load() || streamChanging.load() || sourcePending.load() || stream == nullptr)
    {
        rendering = false;
        return;
    }

    const int n = buffer.getNumSamples();
    const uint64_t start = position.load();
    if (stream->getNumReady() < n)
    {
        if (fileSource != nullptr && fileSource->isEndReached())
            position = fileSource->getLengthInOutputSamples();
    }
    else
    {
        stream->read (buffer);
        fadeRange.apply (buffer, n, start);
        const float g = renderGain.load();
        if (g != 1.0f)
            buffer.applyGain (g);
        position = start + (uint64_t)n;
    }
    // The last touch of the player: its destructor may go on from here.
    rendering = false;
}

void Player::changeStream (std::function<void()> change)
{
    streamChanges.push_back (std::move (change));
    streamChanging = true;
    runStreamChanges();
}

void Player::movePosition (uint64_t p)
{
    askedPosition = p;
    changeStream ([this, p]
                  { position = p; });
}

void Player::runStreamChanges()
{
    // A change that makes another (through a signal) only adds it to the list being run.
    if (runningChanges || streamChanges.empty())
        return;
    if (rendering.load())
    {
        if (!changeRetry.isTimerRunning())
            changeRetry.startTimer (1);
        return;
    }

    runningChanges = true;
    while (!streamChanges.empty())
    {
        auto changes = std::exchange (streamChanges, {});
        for (auto& change : changes)
            change();
    }
    runningChanges = false;
    askedPosition.reset();
    changeRetry.stopTimer();
    streamChanging = false;
}

void Player::leaveRenderer()
{
    stopTimer();
    changeRetry.stopTimer();
    playing = false;
    streamChanging = true;
    streamChanges.clear();
    while (rendering.load())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

void Player::play()
{
    if (playing.load())
        stop();
    playing = true;
    startTimer (50);
    timerCallback();
}

void Player::pause()
{
    // A block in progress still ends and moves the position past what it played.
    playing = false;
}

void Player::stop()
{
    playing = false;
    askedPosition = 0;
    changeStream ([this]
                  {
                      position = 0;
                      if (stream != nullptr)
                          stream->reset(); });
}
