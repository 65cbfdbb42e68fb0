/*
 * Lets a user choose, switch and edit the voice effects of the pad whose index a shared property
 * holds. A press on an effect button either sets the effect type, whose signal shows the matching
 * editor, or toggles the effect in the bound set. The buttons are lit only from the set's
 * switches, which are listened to, so changes made elsewhere show up the same way. Buttons,
 * editors and switches share the numbering of the effect enum. The dialog around it draws a veil
 * and centres this content.
 */
#include "ui/console/pads/EffectsPopup.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/pads/EffectLooks.h"
#include "ui/console/processors/EchoEditor.h"
#include "ui/console/processors/MegaPhoneInterface.h"
#include "ui/console/processors/PitchShiftInterface.h"
#include "ui/console/processors/ReverbEditor.h"
#include "ui/console/processors/RobotInterface.h"
#include "ui/console/processors/VoiceDisguiseInterface.h"

// ---- EffectsComponent ----------------------------------------------------------------------

EffectsComponent::DoneButton::DoneButton()
    : juce::Button ({})
{
    setDescription (juce::translate ("Done"));
}

void EffectsComponent::DoneButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (shouldDrawButtonAsDown ? 0xff141414u : 0xff1d1d1du));
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
    g.setColour (AppColours::get (shouldDrawButtonAsDown ? 70 : 64));
    // The face shows the description, so the text drawn and the one given to accessibility cannot
    // differ.
    g.drawText (getDescription(), getLocalBounds(), juce::Justification::centred, true);
}

EffectsComponent::EffectsComponent (Property_Base<int>& effectPad, Property_Base<EffectType>& type, SyncTree& consoleTree,
                                    TdSyncTypes::SoundPads& padArray)
    : tree (consoleTree)
    , effectType (type)
    , pads (padArray)
    , padIndexFollowed (effectPad)
    , padEffects (getSharedPadEffects (consoleTree))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);

    for (size_t i = 0; i < effectButtons.size(); ++i)
    {
        auto& button = effectButtons[i];
        button.setOnColour (AppColours::get (104));
        button.setOffColour (AppColours::get (0));
        button.repaint();
        const auto& look = getEffectLook ((EffectType)i);
        button.setIcon (makeEffectIcon ((EffectType)i), look.iconWidth, look.iconHeight);
        button.setDescription (juce::translate (look.name));
        button.addListener (this);
        addAndMakeVisible (button);
    }

    // The chooser binds first; a set it makes on a press is announced through the pad again,
    // so the editors find it too.
    padConnection = effectPad.changed.connect ([this] (int index)
                                               { bindEffectPad (index); });
    // The signal only tells of later changes, so the pad selected now is bound by hand.
    bindEffectPad (effectPad.get());

    editors[(size_t)EffectType::reverb] = std::make_unique<ReverbInterface> (tree, effectPad, pads);
    editors[(size_t)EffectType::echo] = std::make_unique<EchoInterface> (tree, effectPad, pads);
    editors[(size_t)EffectType::megaphone] = std::make_unique<MegaPhoneInterface> (tree, effectPad, pads);
    editors[(size_t)EffectType::robot] = std::make_unique<RobotInterface> (tree, effectPad, pads);
    editors[(size_t)EffectType::disguise] = std::make_unique<VoiceDisguiseInterface> (tree, effectPad, pads);
    editors[(size_t)EffectType::pitch] = std::make_unique<PitchShiftInterface> (tree, effectPad, pads);

    // Added without being made visible: an editor appears when a change of the effect type reaches
    // showEditor.
    for (auto& editor : editors)
        addChildComponent (*editor);

    done.onClick = [this]
    { effectType.set (EffectType::none); };
    addAndMakeVisible (done);

    typeConnection = effectType.changed.connect ([this] (EffectType t)
                                                 { showEditor (t); });
}

EffectsComponent::~EffectsComponent()
{
    // The properties outlive this component and their slots capture `this`, so they are cut before
    // the members go.
    typeConnection.disconnect();
    padConnection.disconnect();
    switchListeners.clear();
}

void EffectsComponent::bindEffectPad (int padIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    // With no pad selected the old set stays bound and the buttons keep their state.
    if (padIndex < 0)
        return;

    // The listeners go while `bound` still holds the old set, because dropping that pointer may
    // destroy the switches they listen to.
    switchListeners.clear();
    bound.reset();

    // Only an effect pad has a set. Selecting writes nothing: a missing set waits for a press.
    if (auto pad = pads.get (padIndex); pad != nullptr && pad->padType.get() == TdSyncTypes::Pad::effectPad)
        bound = padEffects->get (padIndex);
    if (bound != nullptr)
    {
        for (int i = 0; i < effectCount; ++i)
            switchListeners.listen (*getEffectSwitch (*bound, (EffectType)i), *this);
    }

    // Runs for an unbound pad too, which turns off the buttons lit for the previous one.
    effectOnChanged();
}

void EffectsComponent::showEditor (EffectType type)
{
    // `none` is 6 and the editors are numbered 0 to 5, so it matches none of them and hides them
    // all.
    for (size_t i = 0; i < editors.size(); ++i)
        editors[i]->setVisible ((int)i == (int)type);
}

void EffectsComponent::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    // Which switch changed is not looked at; all six buttons are read again from the set.
    effectOnChanged();
}

void EffectsComponent::effectOnChanged()
{
    for (int i = 0; i < effectCount; ++i)
    {
        auto& button = effectButtons[(size_t)i];
        button.setSelected (bound != nullptr && getEffectSwitch (*bound, (EffectType)i)->get());
        button.repaint();
    }
}

// Called from a press while nothing is bound. It creates the set and then relies on the pad signal
// to run bindEffectPad, which fills `bound` before the emission returns.
bool EffectsComponent::makeMissingSet()
{
    const int padIndex = padIndexFollowed.get();
    const auto pad = pads.get (padIndex);
    if (padIndex < 0 || pad == nullptr || pad->padType.get() != TdSyncTypes::Pad::effectPad)
        return false;
    padEffects->getOrCreate (padIndex);
    // Everything that follows the pad binds again, now to its new set.
    padIndexFollowed.aboutToChange (padIndex);
    // The index stays the same, so the signals are emitted by hand to make the followers look the
    // pad up again.
    padIndexFollowed.changed (padIndex);
    return bound != nullptr;
}

void EffectsComponent::buttonClicked (juce::Button* button)
{
    // On a pad that is not an effect pad this ends the press before the effect type is touched, so
    // no editor opens.
    if (bound == nullptr && !makeMissingSet())
        return;

    for (int i = 0; i < effectCount; ++i)
    {
        if (button != &effectButtons[(size_t)i])
            continue;

        const auto effect = (EffectType)i;

        // With echo (1) chosen, a press on robot (3) only sets the type to 3; the next press on
        // robot toggles it. The button is not lit here: the switch's listener does that.
        if (effectType.get() != effect)
            effectType.set (effect);
        else
            toggleVoiceEffect (*bound, effect);
    }
}

void EffectsComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (130), 0.0f, AppColours::get (129), bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 8.0f);
    g.setColour (AppColours::get (0).withAlpha ((juce::uint8)0x33));
    g.fillRoundedRectangle (groupBox.toFloat(), 4.0f);
}

// At 781 by 428 the button row takes the top 104 pixels, the editors the next 244, and "Done" is
// centred in the remaining 80, at y 348 + 20 = 368.
void EffectsComponent::resized()
{
    const int W = getWidth(), H = getHeight();
    const int h1 = juce::jmin (H, 104);
    const int x0 = (W - 548) / 2, y0 = (h1 - 79) / 2;

    for (int i = 0; i < effectCount; ++i)
        effectButtons[(size_t)i].setBounds (x0 + 98 * i, y0 + 11, 57, 57);

    // Depends on the button bounds set just above. The middle button of the group starts at x 508
    // for a width of 781, so the box runs from 401 to 671 and takes in the neighbours at 410 and
    // 606.
    groupBox = juce::Rectangle<int> (270, 73).withCentre (effectButtons[(size_t)EffectType::disguise].getBounds().getCentre());

    const int editorHeight = juce::jmin (H - h1, 244);
    for (auto& editor : editors)
        editor->setBounds (0, h1, W, editorHeight);

    const int below = h1 + editorHeight;
    done.setBounds ((W - 118) / 2, below + (H - below - 39) / 2, 118, 39);
}

// ---- EffectsPopup --------------------------------------------------------------------------

EffectsPopup::EffectsPopup (Property_Base<int>& pad, Property_Base<EffectType>& type, SyncTree& consoleTree,
                            TdSyncTypes::SoundPads& soundPads)
    : CoveringDialog ({}, AppColours::get (2), true)
    , effectPad (pad)
    , effectType (type)
    , tree (consoleTree)
    , pads (soundPads)
{
    content = new EffectsComponent (effectPad, effectType, tree, pads);
    // The window takes ownership and deletes the content, so the raw pointer must not be deleted
    // here. `false` keeps the window from resizing itself to the content.
    setContentOwned (content, false);
}

EffectsPopup::~EffectsPopup()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void EffectsPopup::paint (juce::Graphics& g)
{
    // Alpha 0x66 is 102 of 255, so the view beneath shows through at 60 percent.
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x66));
}

void EffectsPopup::resized()
{
    // The content keeps its size whatever the window's: in 1280 by 800 it sits at (249, 186). The
    // pointer is checked because a window can be laid out before it has content.
    if (auto* c = getContentComponent())
        c->setBounds ((getWidth() - contentWidth) / 2, (getHeight() - contentHeight) / 2, contentWidth, contentHeight);
}
