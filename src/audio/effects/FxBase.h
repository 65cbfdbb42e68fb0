#pragma once

#include "audio/effects/DezipperControl.h"
#include "audio/effects/FxParameters.h"
#include "sync/Property.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>

/** The bypass switch of an effect and the smoother that cross-fades dry and processed
    audio when it changes. Bypassed at first. */
class Bypassable
{
public:
    Bypassable();
    virtual ~Bypassable() = default;

    /** Sets the smoother's target to 1 when bypassed, else 0 (only when it differs). */
    virtual void updateBypass();

    /** True while the effect passes its input through. */
    Property_Base<std::recursive_mutex, bool> bypass{true};
    /** The dry/processed mix: 1 dry, 0 processed. */
    FxDezipperControl smoother;

private:
    sigslot::scoped_connection bypassConnection;
};

/** Base of the export's effects: a named processor whose parameter 0 is "Bypass".

    Effects are driven by one thread at a time (the export worker) and take no locks in
    their processing.
*/
class FxBase : public juce::AudioProcessor,
               public Bypassable
{
public:
    /** Registers the "Bypass" parameter; subclasses register theirs after it. */
    explicit FxBase (juce::String effectName);

    /** The processing hook; does nothing here. */
    virtual void process (juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output);
    /** Updates the bypass smoother's coefficient when fs is not 0. */
    virtual void setSampleRate (double fs);
    /** Does nothing here. */
    virtual void setBlockSize (int32_t blockSize);

    const juce::String getName() const override { return name; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

protected:
    juce::String name;
};
