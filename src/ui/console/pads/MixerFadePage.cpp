/*
 * Shows and edits a mixer pad's two fade times and its exclude switch. Selecting a pad binds
 * listeners to its properties, and their callbacks fill the labels and the switch. Drags, wheel
 * steps and typed text all end in one write method that clamps the time and sends it only if it
 * differs. The switch button toggles the property and changes its looks only when the property
 * reports back. All handlers share the bound pad, which may be null.
 */
#include "ui/console/pads/MixerFadePage.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/pads/PadArtwork.h"

// Returns the clamped number to write, or nothing when the text is not a number and the label has
// gone back to the console's value. The caller does the writing.
std::optional<float> applyTypedValue (DraggableValueLabel& label, float consoleValue)
{
    const auto text = label.getText();
    const float lo = label.getMinimum(), hi = label.getMaximum();
    if (!isValidValueText (text))
    {
        label.showValue (juce::jlimit (lo, hi, consoleValue));
        return std::nullopt;
    }
    // The check lets "." through, which reads as 0 and is then clamped like other numbers.
    const float v = text.getFloatValue();
    const float c = juce::jlimit (lo, hi, v);
    // The text is rewritten in any case: "4" reads 3.0 even when 3 was held already.
    label.showValue (c);
    return c;
}

MixerFadePage::MixerFadePage (TdSyncTypes::SoundPads& p, Property_Base<int>& selectedPad, const juce::String& excludeCaptionText)
    : pads (p)
    , helpText ("While active, all channels will be faded out, when deactivated they will fade in to the\nlevel indicated by the associated fader.")
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    fadeOutLabel = std::make_unique<DraggableValueLabel> (juce::translate ("Fade Out "), minimumSeconds, maximumSeconds, 0.1f, 1);
    fadeInLabel = std::make_unique<DraggableValueLabel> (juce::translate ("Fade In "), minimumSeconds, maximumSeconds, 0.1f, 1);
    excludeSwitch = std::make_unique<DeviceConfigButton>();
    setOpaque (false);
    setDescription (helpText);

    setUpLabel (fadeOutCaption, juce::translate ("Fade Out"), 20.0f, false);
    setUpLabel (*fadeOutLabel, {}, 40.0f, true);
    setUpLabel (fadeInCaption, juce::translate ("Fade In"), 20.0f, false);
    setUpLabel (*fadeInLabel, {}, 40.0f, true);
    setUpLabel (fadeOutUnit, juce::translate ("Seconds"), 20.0f, false);
    setUpLabel (fadeInUnit, juce::translate ("Seconds"), 20.0f, false);
    setUpLabel (excludeCaption, {}, 20.0f, false);
    // Gives both labels a text before a pad is bound, since bindPad may find none.
    fadeOutLabel->showValue (0.0f);
    fadeInLabel->showValue (0.0f);
    for (juce::Label* l : {&fadeOutCaption, static_cast<juce::Label*> (fadeOutLabel.get()), &fadeInCaption,
                           static_cast<juce::Label*> (fadeInLabel.get()), &fadeOutUnit, &fadeInUnit, &excludeCaption})
        addAndMakeVisible (*l);
    fadeOutLabel->addListener (this);
    fadeInLabel->addListener (this);

    // Drags and wheel steps arrive here, typed text in labelTextChanged. The pad is tested at each
    // edit because the connection lasts across pad changes.
    fadeOutEdits = fadeOutLabel->edited.connect ([this] (float v)
                                                 { if (pad != nullptr) write (pad->padMixerFadeOutSeconds, v); });
    fadeInEdits = fadeInLabel->edited.connect ([this] (float v)
                                               { if (pad != nullptr) write (pad->padMixerFadeInSeconds, v); });

    fadeOutIcon = PadArtwork::make (PadArtwork::Icon::fadeOutBars);
    fadeInIcon = PadArtwork::make (PadArtwork::Icon::fadeInBars);

    excludeSwitch->setOnColour (AppColours::get (1));
    excludeSwitch->setOffColour (AppColours::get (0));
    excludeSwitch->addListener (this);
    addAndMakeVisible (*excludeSwitch);

    excludeCaption.setText (excludeCaptionText, juce::dontSendNotification);

    // Only later changes come through the signal, so the current pad is bound by hand below.
    selection = selectedPad.changed.connect ([this] (int index)
                                             { bindPad (index); });
    // A time out of range is shown clamped; nothing is written until the user edits it.
    bindPad (selectedPad.get());
}

// Each source that can call back into the page is detached while the labels and the pad still
// exist.
MixerFadePage::~MixerFadePage()
{
    selection.disconnect();
    fadeOutEdits.disconnect();
    fadeInEdits.disconnect();
    boolListener.clear();
    floatListeners.clear();
    fadeOutLabel->removeListener (this);
    fadeInLabel->removeListener (this);
}

void MixerFadePage::bindPad (int padIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A negative index keeps the page on the pad it has.
    if (padIndex < 0)
        return;
    // The listeners belong to the old pad's properties, so they are dropped before `pad` is
    // replaced.
    boolListener.clear();
    floatListeners.clear();
    pad = pads.get (padIndex);
    // The labels and the switch keep what they last showed, and edits write nothing until a pad is
    // found.
    if (pad == nullptr)
        return;
    floatListeners.listen (pad->padMixerFadeInSeconds, *this);
    floatListeners.listen (pad->padMixerFadeOutSeconds, *this);
    boolListener.listen (pad->padMixerFadeExcludeHost, *this);
    // The handlers are called by hand to show the new pad's present values. The casts select the
    // float or the bool overload. If the page is on screen, the last call also announces the
    // switch.
    syncPropertyChanged (static_cast<SyncPropertyBase<float>&> (pad->padMixerFadeInSeconds));
    syncPropertyChanged (static_cast<SyncPropertyBase<float>&> (pad->padMixerFadeOutSeconds));
    syncPropertyChanged (static_cast<SyncPropertyBase<bool>&> (pad->padMixerFadeExcludeHost));
}

void MixerFadePage::write (SyncProperty<float>& property, float seconds)
{
    const float c = juce::jlimit (minimumSeconds, maximumSeconds, seconds);
    // The comparison is with the unclamped console value: with a maximum of 3 and 3.5 held, a
    // request for 3 is still sent, while a repeated 3 is not.
    if (c != property.get())
        property.setAsync (c);
}

// Maps a label to the property it edits by comparing addresses; null without a pad or for a label
// that is not one of the two values.
SyncProperty<float>* MixerFadePage::propertyOf (const juce::Label& label) const
{
    if (pad == nullptr)
        return nullptr;
    if (&label == fadeOutLabel.get())
        return &pad->padMixerFadeOutSeconds;
    if (&label == fadeInLabel.get())
        return &pad->padMixerFadeInSeconds;
    return nullptr;
}

void MixerFadePage::syncPropertyChanged (SyncPropertyBase<float>& property)
{
    if (pad == nullptr)
        return;
    // The property is recognised by its address in the bound pad. Its value is clamped for display
    // only, so an odd time on the console is left as it is.
    if (&property == &pad->padMixerFadeOutSeconds)
        fadeOutLabel->showValue (juce::jlimit (minimumSeconds, maximumSeconds, pad->padMixerFadeOutSeconds.get()));
    else if (&property == &pad->padMixerFadeInSeconds)
        fadeInLabel->showValue (juce::jlimit (minimumSeconds, maximumSeconds, pad->padMixerFadeInSeconds.get()));
}

void MixerFadePage::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    if (pad == nullptr)
        return;
    const bool on = pad->padMixerFadeExcludeHost.get();
    excludeSwitch->setSelected (on);
    excludeSwitch->repaint();
    // The same words on every model.
    excludeSwitch->setDescription (juce::translate (on ? "Exclude Host on. Click to turn off." : "Exclude Host off. Click to turn on."));
    // Updates that arrive while the page is hidden change the description silently.
    if (isShowing())
        AccessibilityAnnouncer::announce (excludeSwitch->getDescription());
}

void MixerFadePage::buttonClicked (juce::Button* button)
{
    // The button's look is not touched here; it follows when the property's change reaches
    // syncPropertyChanged.
    if (button == excludeSwitch.get() && pad != nullptr)
        pad->padMixerFadeExcludeHost.toggle();
}

void MixerFadePage::labelTextChanged (juce::Label* label)
{
    // Plain captions are skipped, as they hold no value.
    auto* value = dynamic_cast<DraggableValueLabel*> (label);
    if (value == nullptr)
        return;
    auto* property = propertyOf (*label);
    if (property == nullptr)
    {
        // With no pad there is nowhere to write, so the typed text is replaced by the value the
        // label already held.
        value->showValue (value->value.get());
        return;
    }
    // Rejected text yields no number, so nothing is written.
    if (const auto c = applyTypedValue (*value, property->get()))
        write (*property, *c);
}

// Two columns of 169 pixels stand 143 apart, 481 in all, centred in the width. When the spare
// width is odd, the extra pixel goes into the gap: at 782 the columns start at 150 and 463 and
// leave 150 on both sides.
void MixerFadePage::resized()
{
    const int w = getWidth();
    helpArea = {0, 0, w, 76};
    const int x0 = (w - 481) / 2;
    const bool odd = (w - 481) % 2 != 0;
    const int x1 = x0 + 312 + (odd ? 1 : 0);
    // Measured in the label's own font, so setUpLabel must have set it. The label is made about
    // three digits wide and `u` is the space left on each side of it.
    const auto valueWidth = (int)std::ceil (fadeOutLabel->getFont().getStringWidthFloat ("000"));
    const int u = (169 - valueWidth) / 2;

    const auto placeColumn = [u] (int x, juce::Label& caption, juce::Label& unit, juce::Label& value, juce::Path& box)
    {
        caption.setBounds (x, 76, 169, 39);
        unit.setBounds (x, 165, 169, 23);
        value.setBounds (x + u, 115, 169 - 2 * u, 40);
        box.clear();
        box.addRoundedRectangle ((float)x + 4.0f, 80.0f, 161.0f, 81.0f, 8.0f);
    };
    placeColumn (x0, fadeOutCaption, fadeOutUnit, *fadeOutLabel, fadeOutBox);
    placeColumn (x1, fadeInCaption, fadeInUnit, *fadeInLabel, fadeInBox);

    // The gap's width. Both icons are placed about its middle, a quarter of it to either side; 143
    // in the lines below is the column's 169 less half of an icon's 52.
    const int g = odd ? 144 : 143;
    fadeOutIconArea = {x0 + 143 + g / 2 - g / 4, 106, 52, 28};
    fadeInIconArea = {x0 + 143 + g / 2 + g / 4, 106, 52, 28};
    // One pixel is added when the spare width is odd, to keep the margins equal: at 781 the switch
    // is 67 wide with 357 on each side.
    excludeSwitch->setBounds ((w - 66) / 2, 218, 66 + ((w - 66) % 2 != 0 ? 1 : 0), 66);
    excludeCaption.setBounds (0, 294, w, 32);
}

// Draws only what resized has laid out: the outlines, the icon areas and the help text, which is
// fitted into at most two lines above the captions.
void MixerFadePage::paint (juce::Graphics& g)
{
    const juce::PathStrokeType stroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (AppColours::get (70));
    g.strokePath (fadeOutBox, stroke);
    g.strokePath (fadeInBox, stroke);
    PadArtwork::drawCentred (g, fadeOutIcon.get(), fadeOutIconArea);
    PadArtwork::drawCentred (g, fadeInIcon.get(), fadeInIconArea);
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.setColour (AppColours::get (64));
    g.drawFittedText (helpText, helpArea, juce::Justification::centred, 2);
}
