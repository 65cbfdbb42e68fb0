/*
 * Moves audio from one writer thread to one reader thread through a fixed ring, adapting the
 * channel count on both sides. The inherited fifo only deals out index ranges, and the samples lie
 * in a separate buffer reached through cached channel pointers. Both directions reserve up to two
 * ranges, mix into or out of them, and only then commit the indices.
 */
#include "audio/streams/CircularAudioBuffer.h"

CircularAudioBuffer::CircularAudioBuffer (int capacity, int numChannels)
    : juce::AbstractFifo (capacity)
    , ring (numChannels, capacity)
{
    // The producer and the consumer touch the ring only through these pointers: the
    // buffer's own methods keep a "cleared" flag that both sides would write and read.
    for (int c = 0; c < numChannels; ++c)
        channels.push_back (ring.getWritePointer (c));
}

// The qualified call reaches the fifo's own count; unqualified, this method would call itself.
int64_t CircularAudioBuffer::getFreeSpace()
{
    return juce::AbstractFifo::getFreeSpace();
}

int64_t CircularAudioBuffer::getNumReady()
{
    return juce::AbstractFifo::getNumReady();
}

void CircularAudioBuffer::write (const juce::AudioBuffer<float>& source)
{
    const int n = juce::jmin (source.getNumSamples(), juce::AbstractFifo::getFreeSpace());
    if (n <= 0)
        return;

    const int sourceChannels = source.getNumChannels();
    const int ringChannels = (int)channels.size();
    // Two source channels into one ring channel give 1/2, so their sum is an average; the 1
    // prevents dividing by zero.
    const float gain = (float)juce::jmin (sourceChannels, ringChannels) / (float)juce::jmax (sourceChannels, ringChannels, 1);

    int start1, size1, start2, size2;
    prepareToWrite (n, start1, size1, start2, size2);
    // The pairing below adds, so old samples in the reserved ranges must go first.
    for (auto* channel : channels)
    {
        juce::FloatVectorOperations::clear (channel + start1, size1);
        juce::FloatVectorOperations::clear (channel + start2, size2);
    }

    forEachChannelPairing (sourceChannels, ringChannels, [&] (int s, int d)
                           {
                               const float* from = source.getReadPointer (s);
                               juce::FloatVectorOperations::addWithMultiply (channels[(size_t) d] + start1, from, gain, size1);
                               // After a wrap the rest continues at start2: with capacity 8,
                               // start1 6 and n 5, the sizes are 2 and 3.
                               juce::FloatVectorOperations::addWithMultiply (channels[(size_t) d] + start2, from + size1, gain, size2); });
    // Publishes the samples, so it must follow the copying.
    finishedWrite (size1 + size2);
}

void CircularAudioBuffer::read (juce::AudioBuffer<float>& destination)
{
    // Whatever the ring cannot fill stays silent.
    destination.clear();
    const int n = juce::jmin (destination.getNumSamples(), juce::AbstractFifo::getNumReady());
    if (n <= 0)
        return;

    const int ringChannels = (int)channels.size();
    const int destinationChannels = destination.getNumChannels();
    // Unlike in write, spreading to more channels keeps full level.
    const float gain = destinationChannels < ringChannels ? (float)destinationChannels / (float)ringChannels : 1.0f;

    int start1, size1, start2, size2;
    prepareToRead (n, start1, size1, start2, size2);
    forEachChannelPairing (ringChannels, destinationChannels, [&] (int s, int d)
                           {
                               float* to = destination.getWritePointer (d);
                               juce::FloatVectorOperations::addWithMultiply (to, channels[(size_t) s] + start1, gain, size1);
                               juce::FloatVectorOperations::addWithMultiply (to + size1, channels[(size_t) s] + start2, gain, size2); });
    // Gives the space back to the writer, hence last.
    finishedRead (size1 + size2);
}

// Moves both indices, so neither side may be reading or writing meanwhile.
void CircularAudioBuffer::reset()
{
    juce::AbstractFifo::reset();
}
