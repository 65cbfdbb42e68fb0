#include "audio/streams/CircularAudioBuffer.h"

CircularAudioBuffer::CircularAudioBuffer (int capacity, int numChannels)
    : juce::AbstractFifo (capacity)
    , ring (numChannels, capacity)
{
}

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
    const int ringChannels = ring.getNumChannels();
    const float gain = (float)juce::jmin (sourceChannels, ringChannels) / (float)juce::jmax (sourceChannels, ringChannels, 1);

    int start1, size1, start2, size2;
    prepareToWrite (n, start1, size1, start2, size2);
    if (size1 > 0)
        ring.clear (start1, size1);
    if (size2 > 0)
        ring.clear (start2, size2);

    forEachChannelPairing (sourceChannels, ringChannels, [&] (int s, int d)
                           {
                               if (size1 > 0)
                                   ring.addFrom (d, start1, source, s, 0, size1, gain);
                               if (size2 > 0)
                                   ring.addFrom (d, start2, source, s, size1, size2, gain); });
    finishedWrite (size1 + size2);
}

void CircularAudioBuffer::read (juce::AudioBuffer<float>& destination)
{
    destination.clear();
    const int n = juce::jmin (destination.getNumSamples(), juce::AbstractFifo::getNumReady());
    if (n <= 0)
        return;

    const int ringChannels = ring.getNumChannels();
    const int destinationChannels = destination.getNumChannels();
    const float gain = destinationChannels < ringChannels ? (float)destinationChannels / (float)ringChannels : 1.0f;

    int start1, size1, start2, size2;
    prepareToRead (n, start1, size1, start2, size2);
    forEachChannelPairing (ringChannels, destinationChannels, [&] (int s, int d)
                           {
                               if (size1 > 0)
                                   destination.addFrom (d, 0, ring, s, start1, size1, gain);
                               if (size2 > 0)
                                   destination.addFrom (d, size1, ring, s, start2, size2, gain); });
    finishedRead (size1 + size2);
}

void CircularAudioBuffer::reset()
{
    juce::AbstractFifo::reset();
}
