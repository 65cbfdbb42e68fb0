/*
 * Shows whether echo and reverb are on for the selected channel. The constructor makes one echo
 * and one reverb record per channel and listens to their on flags, so a flag change or a channel
 * change both end in refresh(), which reads the flags again. Clicks go the other way: they set the
 * effect type and never touch the flags. Any press, on the row or on a button, also emits the
 * close signal.
 */
#include "ui/console/source/EffectsBasicControls.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/source/ProcessingUnitIcons.h"

EffectsBasicControls::EffectsBasicControls (SyncTree& tree, Property_Base<int>& channel, Property_Base<ChannelFXTypes>& effectType,
                                            sigslot::signal<>& closeSignal)
    : selectedChannel (channel)
    , closeColourSelector (closeSignal)
{
    setOpaque (false);

    for (int n = 0; n < numChannels; ++n)
    {
        reverbs[(size_t)n] = std::make_unique<TdSyncEffects::Reverb<0>> (tree, SyncNodePath{"EFFECTS_PARAMETERS"}, n);
        echoes[(size_t)n] = std::make_unique<TdSyncEffects::Echo<0>> (tree, SyncNodePath{"EFFECTS_PARAMETERS"}, n);
        reverbs[(size_t)n]->reverbOn.addListener (this);
        echoes[(size_t)n]->echoOn.addListener (this);
    }

    const auto setUp = [&] (juce::Label& label, DeviceConfigButton& button, const char* text, ProcessingUnitIcons::Icon icon,
                            float iconWidth, float iconHeight, ChannelFXTypes type)
    {
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setOpaque (false);
        label.setEditable (false);
        label.setWantsKeyboardFocus (false);
        label.setAccessible (false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, AppColours::get (64));
        label.setFont (AppFonts::getFont (1.0f, 0).withPointHeight (16.0f));
        addAndMakeVisible (label);

        button.setDescription (label.getText());
        button.setOnColour (AppColours::get (1));
        button.setOffColour (AppColours::get (2));
        button.setIcon (ProcessingUnitIcons::make (icon), iconWidth, iconHeight);
        // The type is captured by value because setUp's parameter is gone once the call returns;
        // effectType refers to the caller's property, which must outlive the button.
        button.onClick = [&effectType, type]
        { effectType.set (type); };
        // Presses on the button and its children also reach mouseDown() here, so they close the
        // colour selector as well.
        button.addMouseListener (this, true);
        addAndMakeVisible (button);
    };

    setUp (echoLabel, echoButton, "Echo", ProcessingUnitIcons::echo, 32.0f, 24.0f, echoEffect);
    setUp (reverbLabel, reverbButton, "Reverb", ProcessingUnitIcons::reverb, 33.0f, 26.0f, reverbEffect);

    channelConnection = selectedChannel.changed.connect ([this] (int)
                                                         { refresh(); });
    // The connection reports later changes only, so the first state is read by hand.
    refresh();
}

EffectsBasicControls::~EffectsBasicControls()
{
    channelConnection.disconnect();
    echoButton.removeMouseListener (this);
    reverbButton.removeMouseListener (this);

    for (int n = 0; n < numChannels; ++n)
    {
        reverbs[(size_t)n]->reverbOn.removeListener (this);
        echoes[(size_t)n]->echoOn.removeListener (this);
    }
}

// A negative channel returns before the buttons are touched, so they keep their last state.
void EffectsBasicControls::refresh()
{
    const auto channel = selectedChannel.get();

    // The console has effects on its nine channels only (not on the USB host channel).
    if (channel < 0)
        return;

    // The range test comes first in each condition and guards the array index: channel 9 reads no
    // record and switches both buttons off.
    const bool inRange = channel < numChannels;
    echoButton.setSelected (inRange && echoes[(size_t)channel]->echoOn.get());
    echoButton.repaint();
    reverbButton.setSelected (inRange && reverbs[(size_t)channel]->reverbOn.get());
    reverbButton.repaint();
}

void EffectsBasicControls::setBypassed (bool bypassed)
{
    echoButton.setEnabled (!bypassed);
    reverbButton.setEnabled (!bypassed);
    const auto alpha = bypassed ? 0.4f : 1.0f;

    if (getAlpha() != alpha)
    {
        setAlpha (alpha);
        repaint();
    }
}

void EffectsBasicControls::mouseDown (const juce::MouseEvent&)
{
    closeColourSelector();
}

void EffectsBasicControls::resized()
{
    const int w = getWidth(), h = getHeight();
    const int y = (h - 80) / 2;

    // Places a button and its label. At width 400 the buttons start at 95 and 225, 50 px apart. At
    // width 180 each has 65 px, less than its 80, so echo moves to (65 - 80) / 2 = -7 and reverb
    // to 115 - 7 = 108.
    const auto place = [&] (DeviceConfigButton& button, juce::Label& label, int x, int spaceLeft, int spaceX)
    {
        // Too little room: centred on the room there is.
        if (spaceLeft < 80)
            x = spaceX + (spaceLeft - 80) / 2;

        button.setBounds (x, y, 80, 80);
        const int lw = juce::jmin (80, button.getWidth());
        // The label starts at the button's bottom edge: at height 200 the button spans 60 to 140
        // and the label 140 to 160.
        label.setBounds (button.getBounds().getCentreX() - lw / 2, h / 2 + 50 - 10, lw, 20);
    };

    place (echoButton, echoLabel, w / 2 - 25 - 80, w / 2 - 25, 0);
    place (reverbButton, reverbLabel, w / 2 + 25, w - (w / 2 + 25), w / 2 + 25);
}
