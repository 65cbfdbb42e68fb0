#pragma once

// The master output delay of the master processors page: a knob and two 100 ms step buttons,
// and a display of the delay in large digits or "OFF". Both follow `masterDelaySeconds`;
// the page tells them the on state. Message thread only.

#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncMasterChannel.h"
#include "ui/common/KnobLookAndFeels.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The delay's number and unit as shown. */
struct DelayText
{
    juce::String number, unit;
};

/** Returns the text of a delay in seconds: milliseconds below 1 s ("250", up to six significant
    digits, no trailing zeros), else seconds with three decimals ("1.500"). The unit is translated. */
DelayText getDelayText (float seconds);

/** Returns the stored value a step of `deltaMilliseconds` from `seconds` gives, within 0..2 s. */
float getSteppedDelay (float seconds, float deltaMilliseconds) noexcept;

class OutDelayControls : public juce::Component, public SyncPropertyBase<float>::Listener
{
public:
    /** A step button: "+100" or "-100" on a dark rounded face. */
    class IncrementDelay : public juce::Button
    {
    public:
        explicit IncrementDelay (bool increase);
        void resized() override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

        juce::Label label;
    };

    /** Binds the knob to the record's delay and shows its value. */
    explicit OutDelayControls (TdSyncTypes::MasterChannel& record);
    ~OutDelayControls() override;

    /** Enables the controls when on; dims them when off. */
    void setActive (bool on);

    /** Steps the delay by a number of milliseconds, within 0..2 s; writes nothing at the ends. */
    void changeDelay (float deltaMilliseconds);

    void resized() override;
    void syncPropertyChanged (SyncPropertyBase<float>&) override;

    TdSyncTypes::MasterChannel& delay;
    juce::Slider delayKnob;
    juce::Label delayLabel;
    std::unique_ptr<IncrementDelay> decreaseButton, increaseButton;

private:
    std::unique_ptr<MasterProcessorLookAndFeel> lookAndFeel;
    RecordBinding listeners;

    void refresh();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutDelayControls)
};

class OutDelayVisuals : public juce::Component, public SyncPropertyBase<float>::Listener
{
public:
    /** Adds the labels hidden and shows the record's delay. */
    explicit OutDelayVisuals (TdSyncTypes::MasterChannel& record);

    /** Shows the value and unit when on, "OFF" when off. */
    void setActive (bool on);

    void resized() override;
    void syncPropertyChanged (SyncPropertyBase<float>&) override;

    TdSyncTypes::MasterChannel& delay;
    juce::Label unitLabel, valueLabel, offLabel;

private:
    RecordBinding listeners;

    void refresh();
    void describe();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutDelayVisuals)
};
