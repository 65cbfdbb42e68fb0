#pragma once

// The fade part of a mixer pad's page: the pad fades every channel out while it is active and
// back in when released. Two times in seconds (0 to 3) and a switch that leaves the host (the
// streaming console: the microphone) out of the fade. The models differ only in the switch's
// caption.
//
// A console value is shown clamped and never written back; only a drag, a wheel step or a
// typed time writes, and only a change. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/pads/DraggableValueLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class MixerFadePage : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Label::Listener,
                      private SyncPropertyBase<bool>::Listener,
                      private SyncPropertyBase<float>::Listener
{
public:
    MixerFadePage (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad, const juce::String& excludeCaptionText);
    ~MixerFadePage() override;

    /** Follows the pad with this index; a negative index or a missing pad keeps the binding. */
    void bindPad (int padIndex);

    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    DraggableValueLabel& getFadeOutLabel() noexcept { return *fadeOutLabel; }
    DraggableValueLabel& getFadeInLabel() noexcept { return *fadeInLabel; }
    DeviceConfigButton& getExcludeSwitch() noexcept { return *excludeSwitch; }
    juce::Label& getExcludeCaption() noexcept { return excludeCaption; }
    juce::Label& getFadeOutCaption() noexcept { return fadeOutCaption; }
    juce::Label& getFadeInCaption() noexcept { return fadeInCaption; }
    juce::Rectangle<int> getFadeOutIconArea() const noexcept { return fadeOutIconArea; }
    juce::Rectangle<int> getFadeInIconArea() const noexcept { return fadeInIconArea; }
    TdSyncTypes::Pad* getBoundPad() const noexcept { return pad.get(); }

    static constexpr float minimumSeconds = 0.0f, maximumSeconds = 3.0f;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<float>& property) override;
    void write (SyncProperty<float>& property, float seconds);
    SyncProperty<float>* propertyOf (const juce::Label& label) const;

    juce::Label excludeCaption;
    std::shared_ptr<TdSyncTypes::Pad> pad;
    TdSyncTypes::SoundPads& pads;
    const juce::String helpText;
    juce::Rectangle<int> helpArea;
    juce::Label fadeOutCaption, fadeInCaption, fadeOutUnit, fadeInUnit;
    std::unique_ptr<DraggableValueLabel> fadeOutLabel, fadeInLabel;
    juce::Path fadeOutBox, fadeInBox;
    std::unique_ptr<juce::Drawable> fadeOutIcon, fadeInIcon;
    juce::Rectangle<int> fadeOutIconArea, fadeInIconArea;
    std::unique_ptr<DeviceConfigButton> excludeSwitch;

    RecordBinding boolListener;
    RecordBinding floatListeners;
    sigslot::scoped_connection fadeOutEdits, fadeInEdits, selection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerFadePage)
};

/** The four- and two-channel consoles: "Exclude Host". */
class MixerFadePageHalvexBrisko final : public MixerFadePage
{
public:
    MixerFadePageHalvexBrisko (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad)
        : MixerFadePage (pads, selectedPad, juce::translate ("Exclude Host"))
    {
    }
};

/** The streaming console: "Exclude Microphone" (the same property). */
class MixerFadePageQuelby final : public MixerFadePage
{
public:
    MixerFadePageQuelby (TdSyncTypes::SoundPads& pads, Property_Base<int>& selectedPad)
        : MixerFadePage (pads, selectedPad, juce::translate ("Exclude Microphone"))
    {
    }
};

/** Applies a typed number to a value label and returns what to write: the text read and
    clamped to the label's range, or nothing when the text is not a number (the label then
    shows `consoleValue`, clamped, again). */
std::optional<float> applyTypedValue (DraggableValueLabel& label, float consoleValue);
