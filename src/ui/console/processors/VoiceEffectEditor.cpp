/*
 * Binds the voice-effect editors to the console's state and holds the switching rule and widget
 * set-up they share. A selection change reaches setPad or setChannel, which drops the old binding
 * through detachParameters and hands the new set or channel to a subclass hook. That hook calls
 * listenTo, which registers the listeners and then pushes the current values into the controls.
 * startFollowing calls these virtual hooks at once, so it has to run when the subclass's own
 * members already exist.
 */
#include "ui/console/processors/VoiceEffectEditor.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppFonts.h"

#include <cmath>
#include <map>

std::shared_ptr<TdSyncTypes::PadEffects> getSharedPadEffects (SyncTree& tree)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The map holds weak pointers only, so it never keeps an index alive; the pointers handed to
    // the callers do.
    static std::map<SyncTree*, std::weak_ptr<TdSyncTypes::PadEffects>> indexes;

    // Expired entries are swept on every call, so the map does not grow with trees no longer in
    // use. erase returns the next iterator, which is why only the other branch steps forward.
    for (auto it = indexes.begin(); it != indexes.end();)
        it = it->second.expired() ? indexes.erase (it) : std::next (it);

    // A tree not seen before gets an empty weak pointer here; locking it gives null, so a first
    // call and a call after the last holder left take the same path.
    auto& slot = indexes[&tree];
    auto index = slot.lock();

    if (index == nullptr)
    {
        index = std::make_shared<TdSyncTypes::PadEffects> (tree);
        slot = index;
    }

    return index;
}

SyncProperty<bool>* getEffectSwitch (TdSyncEffects::EffectsParameters<0>& set, EffectType effect)
{
    switch (effect)
    {
    case EffectType::reverb:
        return &set.reverb.reverbOn;
    case EffectType::echo:
        return &set.echo.echoOn;
    case EffectType::megaphone:
        return &set.distortion.distortionOn;
    case EffectType::robot:
        return &set.robot.robotOn;
    case EffectType::disguise:
        return &set.voiceDisguise.voiceDisguiseOn;
    case EffectType::pitch:
        return &set.pitchShift.pitchShiftOn;
    case EffectType::none:
        // Breaks out to the null return, so callers have to test the result, as toggleVoiceEffect
        // does.
        break;
    }

    return nullptr;
}

void toggleVoiceEffect (TdSyncEffects::EffectsParameters<0>& set, EffectType effect)
{
    auto* own = getEffectSwitch (set, effect);

    if (own == nullptr)
        return;

    // Reverb, echo and megaphone are outside this rule and may be on together with anything else.
    const bool exclusive = effect == EffectType::robot || effect == EffectType::disguise || effect == EffectType::pitch;

    // The switch is read before it is toggled, so false means this gesture turns the effect on.
    // With robot on and pitch toggled, robot is set off, disguise is already off and is left
    // unwritten, pitch skips itself, and then pitch toggles on.
    if (exclusive && !own->get())
    {
        // Written at once, so the console sees the others off no later than this one on.
        for (auto other : {EffectType::robot, EffectType::disguise, EffectType::pitch})
        {
            // Dereferenced without a test because each of the three listed effects has a switch.
            auto& s = *getEffectSwitch (set, other);

            if (other != effect && s.get())
                s.setNow (false);
        }
    }

    own->toggle();
}

double getShownValue (float consoleValue, double minimum, double maximum) noexcept
{
    // NaN fails both comparisons inside jlimit and would pass through unchanged. For a range of 0
    // to 10, 12 gives 10, -3 gives 0 and NaN gives 0.
    if (std::isnan (consoleValue))
        return minimum;

    return juce::jlimit (minimum, maximum, (double)consoleValue);
}

// ---- EffectPowerSwitch ---------------------------------------------------------------------

EffectPowerSwitch::EffectPowerSwitch()
    : juce::Button ({})
{
    setOpaque (false);
    setDescription (describe (false));
}

juce::String EffectPowerSwitch::describe (bool isOnNow)
{
    return juce::translate (isOnNow ? "Power switch is On. Click to turn off." : "Power switch is Off. Click to turn on.");
}

void EffectPowerSwitch::setOn (bool shouldBeOn)
{
    // Stored before stateShown, so that an override reads the new state through isOn.
    on = shouldBeOn;
    stateShown();
    const auto description = describe (on);
    setDescription (description);

    // The old state is not compared, so setting the same state again while showing is announced
    // again.
    if (isShowing())
        AccessibilityAnnouncer::announce (description);
}

// ---- VoiceEffectEditor ---------------------------------------------------------------------

VoiceEffectEditor::VoiceEffectEditor (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& padArray)
    : syncTree (tree)
    , selection (selectedPad)
    , pads (&padArray)
    , padEffects (getSharedPadEffects (tree))
{
    setOpaque (false);
}

// The null `pads` marks a channel editor: startFollowing chooses the mode by it and setPad returns
// early on it.
VoiceEffectEditor::VoiceEffectEditor (SyncTree& tree, Property_Base<int>& channelIndex)
    : syncTree (tree)
    , selection (channelIndex)
    , pads (nullptr)
{
    setOpaque (false);
}

VoiceEffectEditor::~VoiceEffectEditor()
{
    // The selection goes first, so that no change can rebind the editor while its registrations
    // are being cleared. detachParameters is not used because the subclass is already destroyed
    // and detached() would reach only the base version.
    selectionConnection.disconnect();
    switchListeners.clear();
    valueListeners.clear();
    typeListener.clear();
}

void VoiceEffectEditor::startFollowing()
{
    if (pads != nullptr)
    {
        selectionConnection = selection.changed.connect ([this] (int index)
                                                         { setPad (index); });
        // The connection reports later changes only, so the present selection is bound by hand.
        setPad (selection.get());
    }
    else
    {
        selectionConnection = selection.changed.connect ([this] (int index)
                                                         { setChannel (index); });
        setChannel (selection.get());
    }
}

void VoiceEffectEditor::detachParameters()
{
    // The registrations refer to properties inside the set or block, so they go before it is
    // released. detached() runs in between, while the set still exists. The type listener stays,
    // since the pad remains watched.
    switchListeners.clear();
    valueListeners.clear();
    bound = false;
    detached();
    parameters.reset();
    channelBlock.reset();
}

void VoiceEffectEditor::setPad (int padIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jassert (pads != nullptr);

    if (pads == nullptr)
        return;

    detachParameters();
    typeListener.clear();
    // The move leaves `pad` null, so the early returns below end with no watched pad. It also
    // releases the record retired one rebinding earlier.
    retiredPad = std::move (pad);

    if (padIndex < 0)
        return;

    pad = pads->get (padIndex);

    if (pad == nullptr)
        return;

    // Registered before the type is tested, so a pad of another kind that later becomes an effect
    // pad is bound through padTypeChanged.
    typeListener.listen (pad->padType, typeWatch);

    if (pad->padType.get() != TdSyncTypes::Pad::effectPad)
        return;

    if (auto set = padEffects->get (padIndex))
    {
        // Stored and marked as bound before the hook runs, because listenTo calls the listeners at
        // once and they may ask isBound or getParameters.
        parameters = std::move (set);
        bound = true;
        attachSet (*parameters);
    }

    effectPadMet (padIndex);
}

void VoiceEffectEditor::setChannel (int channelIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    // Tested before the detach, unlike in setPad, which is how a negative index keeps the old
    // binding.
    if (channelIndex < 0)
        return;

    detachParameters();
    bound = true;
    channelBlock = attachChannel (channelIndex);
}

void VoiceEffectEditor::padTypeChanged (SyncPropertyBase<PadType>& property)
{
    if (pad == nullptr || &property != &pad->padType)
        return;

    // The index comes from the pad record and is passed by value, so it stays valid while setPad
    // retires that record.
    if (property.get() == TdSyncTypes::Pad::effectPad)
        setPad (pad->padIdx.get());
}

void VoiceEffectEditor::listenTo (std::initializer_list<SyncPropertyBase<bool>*> switches, std::initializer_list<SyncPropertyBase<float>*> values)
{
    for (auto* p : switches)
        switchListeners.listen (*p, *this);

    for (auto* p : values)
        valueListeners.listen (*p, *this);

    // The casts name one listener base each, as a plain call would be ambiguous between the two;
    // the call still reaches the subclass's override.
    for (auto* p : switches)
        static_cast<SyncPropertyBase<bool>::Listener&> (*this).syncPropertyChanged (*p);

    for (auto* p : values)
        static_cast<SyncPropertyBase<float>::Listener&> (*this).syncPropertyChanged (*p);
}

// ---- shared control set-up -----------------------------------------------------------------

void setUpEffectRotary (juce::Component& parent, juce::Slider& slider, juce::LookAndFeel& look, float startAngle, float endAngle,
                        double minimum, double maximum, double interval, const juce::String& description,
                        juce::Slider::Listener& listener)
{
    // The slider owns neither the look nor the listener.
    slider.setLookAndFeel (&look);
    slider.setOpaque (false);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The last argument stops a drag at the ends of the arc, so it cannot jump from maximum to
    // minimum.
    slider.setRotaryParameters (startAngle, endAngle, true);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (minimum, maximum, interval);
    slider.setSkewFactor (1.0);
    slider.setDescription (description);
    slider.addListener (&listener);
    parent.addAndMakeVisible (slider);
}

void setUpEffectLabel (juce::Component& parent, juce::Label& label, const juce::String& text, float points, int weight,
                       juce::Colour colour, bool accessible)
{
    label.setOpaque (false);
    label.setEditable (false);
    label.setAccessible (accessible);
    label.setFont (AppFonts::getFontWithPointHeight (points, weight));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, colour);
    label.setText (text, juce::dontSendNotification);
    parent.addAndMakeVisible (label);
}

void showOnRotary (juce::Slider& slider, float consoleValue)
{
    // The limits are the slider's own, so its range has to be set before the first value arrives.
    // With a step of 1, a value of 2.4 is shown as 2; the same value arriving again differs from 2
    // and is set once more, silently.
    const auto shown = getShownValue (consoleValue, slider.getMinimum(), slider.getMaximum());

    // The slider snaps to its step; a value between steps is shown there and stays as it is.
    if (shown != slider.getValue())
        slider.setValue (shown, juce::dontSendNotification);
}

juce::Rectangle<int> getFittedLabelSize (const juce::Label& label, int extraWidth, int extraHeight)
{
    // Font and text are read from the label, so both must be set first. A text 41.2 wide with 4
    // extra gives 46, while a font height of 14.7 counts as 14.
    const auto font = label.getFont();
    return {(int)std::ceil (font.getStringWidthFloat (label.getText())) + extraWidth, (int)font.getHeight() + extraHeight};
}

juce::Point<float> turnedAbout (juce::Point<float> point, juce::Point<float> centre, float degrees) noexcept
{
    // With y growing downwards, (10, 5) turned by 90 degrees about (5, 5) has the offset (5, 0)
    // become (0, 5) and lands on (5, 10).
    return centre + (point - centre).rotatedAboutOrigin (juce::degreesToRadians (degrees));
}
