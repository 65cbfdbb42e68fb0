#pragma once

// The master compressor-limiter of the master processors page: four knobs (threshold,
// attack, release, gain) with captions and values, and a display of the static transfer
// curve or "Deactivated". The page tells both the on state. Message thread only.

#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncMasterChannel.h"
#include "ui/common/KnobLookAndFeels.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The compressor-limiter's parameter texts, in the order threshold, attack, release, gain. */
namespace LevorantTexts
{
/** Returns the real threshold in dB of a stored value: -60 + 60 n, n clamped (NaN gives 0). */
float threshold (float stored) noexcept;
/** Returns the real gain in dB of a stored value: 9 n, n clamped. */
float gain (float stored) noexcept;
/** "-20.00". */
juce::String thresholdText (float stored);
/** "1.00ms". */
juce::String attackText (const TdSyncTypes::MasterChannel& record);
/** "20.0ms", " 5.0ms". */
juce::String releaseText (const TdSyncTypes::MasterChannel& record);
/** "2.00". */
juce::String gainText (float stored);
} // namespace LevorantTexts

/** Returns the transfer curve of threshold T and gain G (dB) over a w x h display that spans
    -60..+6 dB both ways: slope 1 below the knee, 1/3 above it, a quadratic bend between. */
juce::Path makeLevorantCurve (float thresholdDb, float gainDb, float w, float h);

class LevorantControls : public juce::Component, public SyncPropertyBase<float>::Listener
{
public:
    /** Binds the four knobs to the record and shows its values. */
    explicit LevorantControls (TdSyncTypes::MasterChannel& record);
    ~LevorantControls() override;

    /** Enables the panel when on; dims its twelve children when off. */
    void setActive (bool on);

    void resized() override;
    void syncPropertyChanged (SyncPropertyBase<float>&) override;

    TdSyncTypes::MasterChannel& levorant;
    juce::Slider thresholdKnob, attackKnob, releaseKnob, gainKnob;
    juce::Label thresholdLabel, attackLabel, releaseLabel, gainLabel;
    juce::Label thresholdValue, attackValue, releaseValue, gainValue;

private:
    std::unique_ptr<MasterProcessorLookAndFeel> lookAndFeel;
    RecordBinding listeners;

    void refresh();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevorantControls)
};

class LevorantVisuals : public juce::Component, public SyncPropertyBase<float>::Listener
{
public:
    /** Listens to threshold and gain and builds the curve; inactive until told. */
    explicit LevorantVisuals (TdSyncTypes::MasterChannel& record);

    /** Draws the curve when on, shows "Deactivated" when off. */
    void setActive (bool on);

    /** Returns whether the curve is drawn. */
    bool isActive() const noexcept { return active; }

    /** Returns the curve as last built. */
    const juce::Path& getCurve() const noexcept { return curve; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void syncPropertyChanged (SyncPropertyBase<float>&) override;

    TdSyncTypes::MasterChannel& levorant;
    juce::Label deactivatedLabel;

private:
    juce::Path curve;
    bool active = false;
    RecordBinding listeners;

    void rebuild();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevorantVisuals)
};
