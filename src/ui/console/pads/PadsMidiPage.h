#pragma once

// The trigger pad page of the pads editor: what MIDI message a trigger pad sends (a control
// change or a note), on which channel, with which number and on and off values, when it
// sends, whether it latches and whether it uses its own settings ("Custom") or the
// console's ("Default", shown but not editable). It owns no data: every control reads and
// writes the selected pad's record, and follows the selected-pad property by itself.
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/pads/TriggerModeButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class PadsMidiPage final : public juce::Component,
                           public juce::Button::Listener,
                           private SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>::Listener,
                           private SyncPropertyBase<TdSyncTypes::Pad::TriggerSend>::Listener,
                           private SyncPropertyBase<TdSyncTypes::Pad::TriggerType>::Listener,
                           private SyncPropertyBase<bool>::Listener,
                           private SyncPropertyBase<int>::Listener
{
public:
    using TriggerModeButton = ::TriggerModeButton;

    /** "Default" (kind 0) or "Custom" (kind 1), drawn as a trigger-mode button. */
    class CustomMidiButton final : public juce::Button
    {
    public:
        explicit CustomMidiButton (int kind);
        void setSelected (bool selected);
        bool isSelected() const noexcept { return selected; }
        juce::Label& getLabel() noexcept { return label; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

    private:
        juce::Label label;
        bool selected = false;
    };

    /** A titled button whose value text names a choice; outlined while active. */
    class TitledButton : public juce::Button
    {
    public:
        TitledButton (const juce::String& title, const juce::String& value, float valuePoints, int inset, bool titleTakesHalf);
        /** Dims (colour 70) and disables the button while inactive. */
        void setActive (bool active);
        bool isActive() const noexcept { return active; }
        juce::Label& getTitle() noexcept { return title; }
        juce::Label& getValue() noexcept { return value; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void resized() override;

    protected:
        juce::Label title, value;

    private:
        const int inset;
        const bool titleTakesHalf;
        bool active = false;
    };

    /** "Type": "CC" or "Note". */
    class TypeButton final : public TitledButton
    {
    public:
        TypeButton();
        /** 1 shows "Note", 0 "CC"; another value changes nothing. */
        void setType (int type);
    };

    /** "Send": when the pad sends, in the words of its trigger mode. */
    class SendButton final : public TitledButton
    {
    public:
        SendButton();
        /** Shows the send moment in the words of a latching (mode 1) or momentary pad. */
        void setSend (int send, int mode);
    };

    /** A titled number box edited by dragging, the wheel or typing. */
    class MidiValueComp final : public juce::Component, private juce::Label::Listener
    {
    public:
        MidiValueComp (const juce::String& title, Property_Base<int>& value, int minimum, int maximum, bool followsType);
        ~MidiValueComp() override;

        /** Shows v clamped to the range. */
        void showValue (int v);
        /** Dims, disables and stops taking mouse clicks while inactive. */
        void setActive (bool active);
        bool isActive() const noexcept { return active; }
        /** Retitles the box that follows the type: "Control" for 0, "Note" for 1. */
        void setTriggerType (int type);

        juce::Label& getTitle() noexcept { return title; }
        juce::Label& getValueLabel() noexcept { return valueLabel; }

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        void labelTextChanged (juce::Label* label) override;
        void setLocal (int v);
        void updateDescription();

        Property_Base<int>& value;
        const int minimum, maximum;
        const bool followsType;
        int dragStart = 0;
        bool active = false;
        juce::Label title, valueLabel;
    };

    PadsMidiPage (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad);
    ~PadsMidiPage() override;

    /** Binds the page to the pad with this index (unbound for -1 or a missing pad). */
    void setPad (int padIndex);

    void buttonClicked (juce::Button* button) override;
    void resized() override;

    TriggerModeButton& getMomentary() noexcept { return momentary; }
    TriggerModeButton& getLatching() noexcept { return latching; }
    CustomMidiButton& getDefault() noexcept { return defaultButton; }
    CustomMidiButton& getCustom() noexcept { return customButton; }
    SendButton& getSendButton() noexcept { return sendButton; }
    TypeButton& getTypeButton() noexcept { return typeButton; }
    /** Boxes 0 Control, 1 Channel, 2 On, 3 Off. */
    MidiValueComp& getBox (int n) noexcept { return *boxes[(size_t)n]; }
    juce::Label& getValuesLabel() noexcept { return valuesLabel; }
    /** Returns the bound pad, or null. */
    TdSyncTypes::Pad* getBoundPad() const noexcept { return pad.get(); }

private:
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>& property) override;
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerSend>& property) override;
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void detach();
    std::array<SyncProperty<int>*, 4> intProperties() const;
    bool canWrite() const noexcept;

    // The local values the boxes edit: control, channel, on, off.
    std::array<Property_Base<int>, 4> locals{Property_Base<int>{0}, Property_Base<int>{1}, Property_Base<int>{0}, Property_Base<int>{0}};
    std::shared_ptr<TdSyncTypes::Pad> pad;
    TdSyncTypes::SoundPads& pads;
    Property_Base<int>& selectedPad;

    TriggerModeButton momentary{0}, latching{1};
    CustomMidiButton defaultButton{0}, customButton{1};
    SendButton sendButton;
    TypeButton typeButton;
    std::array<std::unique_ptr<MidiValueComp>, 4> boxes;
    juce::Label valuesLabel;

    RecordBinding modeListener;
    RecordBinding sendListener;
    RecordBinding typeListener;
    RecordBinding customListener;
    RecordBinding intListeners;
    std::array<sigslot::scoped_connection, 4> writers;
    sigslot::scoped_connection selection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsMidiPage)
};
