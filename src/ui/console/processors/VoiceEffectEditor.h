#pragma once

// What the voice-effect editors share: how a pad editor follows the selected pad to its
// effect set and a channel editor the configured channel to its effect block, the one rule
// by which robot, disguise and pitch shift exclude each other, and the power switch that
// speaks its state.
//
// Every control writes only on a user's gesture; a console value changes the look only.
// Values between the control's steps or out of its range are shown at the nearest step
// (NaN at the bottom) and never written back. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/pads/EffectType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>

/** Returns the live index of the console's pad effect sets on `tree`, shared by all who hold
    it: one index serves every editor and the chooser, instead of one made per selection.
    It lives while someone holds it; the next call after that makes a new one. */
std::shared_ptr<TdSyncTypes::PadEffects> getSharedPadEffects (SyncTree& tree);

/** Returns the on switch of an effect in a set; null for `EffectType::none`. */
SyncProperty<bool>* getEffectSwitch (TdSyncEffects::EffectsParameters<0>& set, EffectType effect);

/** Toggles an effect's switch (a later tree write). Switching robot, disguise or pitch
    shift on first switches off, at once, whichever of the other two is on, in the order
    robot, disguise, pitch (skipping itself); switching off touches nothing else. */
void toggleVoiceEffect (TdSyncEffects::EffectsParameters<0>& set, EffectType effect);

/** Returns the value a control shows for a console value: clamped to the range, NaN at the minimum. */
double getShownValue (float consoleValue, double minimum, double maximum) noexcept;

/** The base of the editors' power switches: the on state, its accessibility description
    and its announcement. Subclasses draw it. */
class EffectPowerSwitch : public juce::Button
{
public:
    /** An unnamed, non-opaque switch, off. */
    EffectPowerSwitch();

    /** Shows the state: stores it, lets the subclass redraw (stateShown), sets the
        description and announces it while the switch is showing. */
    void setOn (bool shouldBeOn);

    /** Returns the state shown. */
    bool isOn() const noexcept { return on; }

    /** Returns the (translated) description of a state. */
    static juce::String describe (bool on);

protected:
    /** Called after the state is stored; the default repaints. */
    virtual void stateShown() { repaint(); }

private:
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPowerSwitch)
};

/** The base of the pad and channel voice-effect editors: it holds the binding and the
    listener registrations, the subclass its controls.

    A pad editor follows `selectedPad`: it watches the selected pad's type and, while that is
    an effect pad, listens to the pad's effect set; a negative index unbinds, another kind of
    pad or a pad without a set leaves it unbound and inert. A channel editor follows the
    channel index and listens to the block it makes for the channel; a negative index keeps
    the binding. Subclasses call startFollowing() last in their constructors. */
class VoiceEffectEditor : public juce::Component,
                          public juce::Button::Listener,
                          public juce::Slider::Listener,
                          public SyncPropertyBase<bool>::Listener,
                          public SyncPropertyBase<float>::Listener
{
public:
    using PadSet = TdSyncEffects::EffectsParameters<0>;
    using PadType = TdSyncTypes::Pad::PadTypeIds;

    ~VoiceEffectEditor() override;

    /** Pad editors: rebinds to the set of the pad with this index (see the class). */
    void setPad (int padIndex);

    /** Channel editors: rebinds to this channel's block; a negative index changes nothing. */
    void setChannel (int channelIndex);

    /** Stops listening to the bound properties and releases them. */
    void detachParameters();

    /** Returns true while a set or block is bound. */
    bool isBound() const noexcept { return bound; }

    /** Returns the bound pad set; null while unbound and for channel editors. */
    PadSet* getParameters() const noexcept { return parameters.get(); }

    /** Returns the pad whose type is watched, or null. */
    TdSyncTypes::Pad* getWatchedPad() const noexcept { return pad.get(); }

    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}

protected:
    /** A pad editor over the console's pads; none of the references is owned. */
    VoiceEffectEditor (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);

    /** A channel editor following `channelIndex` (not owned). */
    VoiceEffectEditor (SyncTree& tree, Property_Base<int>& channelIndex);

    /** Connects the selection and binds to its current value. */
    void startFollowing();

    /** Pad editors: the set found for the pad; the subclass calls listenTo with its properties. */
    virtual void attachSet (PadSet& set) { juce::ignoreUnused (set); }

    /** Channel editors: makes the channel's block, calls listenTo with its properties and
        returns it for the editor to keep. */
    virtual std::shared_ptr<void> attachChannel (int channel)
    {
        juce::ignoreUnused (channel);
        return {};
    }

    /** Called after every detach: the subclass forgets its pointers into the released set. */
    virtual void detached() {}

    /** Called whenever setPad meets an effect pad, whether or not it found a set. */
    virtual void effectPadMet (int padIndex) { juce::ignoreUnused (padIndex); }

    /** Listens to the properties and calls the listener once with each, in the order given
        (the switches first), so the controls show the current values. */
    void listenTo (std::initializer_list<SyncPropertyBase<bool>*> switches, std::initializer_list<SyncPropertyBase<float>*> values);

    SyncTree& syncTree;

private:
    struct PadTypeWatch final : SyncPropertyBase<PadType>::Listener
    {
        explicit PadTypeWatch (VoiceEffectEditor& e)
            : editor (e)
        {
        }
        void syncPropertyChanged (SyncPropertyBase<PadType>& property) override { editor.padTypeChanged (property); }
        VoiceEffectEditor& editor;
    };

    void padTypeChanged (SyncPropertyBase<PadType>& property);

    Property_Base<int>& selection;
    TdSyncTypes::SoundPads* const pads;
    std::shared_ptr<TdSyncTypes::PadEffects> padEffects;
    std::shared_ptr<PadSet> parameters;
    std::shared_ptr<void> channelBlock;
    std::shared_ptr<TdSyncTypes::Pad> pad;
    // The pad dropped by the last rebinding. A new whole state makes the old pad record's
    // type listener rebind this editor from inside that record's own callback, so the
    // record must outlive the callback: it goes at the next rebinding.
    std::shared_ptr<TdSyncTypes::Pad> retiredPad;
    bool bound = false;

    // After the records above, so that the registrations go before the records.
    PadTypeWatch typeWatch{*this};
    RecordBinding typeListener;
    RecordBinding switchListeners;
    RecordBinding valueListeners;
    sigslot::scoped_connection selectionConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceEffectEditor)
};

/** Sets up a rotary the editors share: the style, the look, the arc, no text box, the
    range and interval, the editor as listener and the description; adds it visible. */
void setUpEffectRotary (juce::Component& parent, juce::Slider& slider, juce::LookAndFeel& look, float startAngle, float endAngle,
                        double minimum, double maximum, double interval, const juce::String& description,
                        juce::Slider::Listener& listener);

/** Sets up a caption: not opaque, not editable, the application font at the point height and
    weight, centred, the colour and text, optionally hidden from accessibility; adds it visible. */
void setUpEffectLabel (juce::Component& parent, juce::Label& label, const juce::String& text, float points, int weight,
                       juce::Colour colour, bool accessible);

/** Moves a slider to a console value unless it shows it already; never notifies. */
void showOnRotary (juce::Slider& slider, float consoleValue);

/** Returns the size of a label fitted to its text: text width rounded up plus `extraWidth`,
    font height plus `extraHeight`. */
juce::Rectangle<int> getFittedLabelSize (const juce::Label& label, int extraWidth, int extraHeight);

/** Returns `point` turned by `degrees` (clockwise on screen) about `centre`. */
juce::Point<float> turnedAbout (juce::Point<float> point, juce::Point<float> centre, float degrees) noexcept;
