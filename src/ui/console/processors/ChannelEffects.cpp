/*
 * Shows the echo or the reverb editor according to the effect-type property and lets Done reset
 * that property. Done hides nothing itself: its click sets `noEffect`, the property reports the
 * change, and the connection made in the constructor calls showEffect(), which hides both editors
 * while a channel is chosen.
 */
#include "ui/console/processors/ChannelEffects.h"

#include "ui/common/AppColours.h"

ChannelEffects::DoneButton::DoneButton()
    : juce::Button ({})
{
    setOpaque (false);
    setUpEffectLabel (*this, caption, juce::translate ("Done"), 12.0f, 0, AppColours::get (64), false);
    // Presses on the caption, which covers the whole button, have to reach the button.
    caption.setInterceptsMouseClicks (false, false);
    setDescription (caption.getText());
}

void ChannelEffects::DoneButton::resized()
{
    caption.setBounds (getLocalBounds());
}

void ChannelEffects::DoneButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (AppColours::get (0));
    g.fillRoundedRectangle (bounds, 3.0f);

    if (shouldDrawButtonAsDown)
    {
        g.setColour (AppColours::get (1).withAlpha ((juce::uint8)0x1a));
        g.fillRoundedRectangle (bounds, 3.0f);
    }
}

ChannelEffects::ChannelEffects (SyncTree& tree, Property_Base<int>& channel, Property_Base<ChannelFXTypes>& effectType)
    : channelIndex (channel)
    , echo (tree, channel)
    , reverb (tree, channel)
{
    setOpaque (false);
    addChildComponent (echo);
    addChildComponent (reverb);
    done.onClick = [&effectType]
    { effectType.set (noEffect); };
    addAndMakeVisible (done);
    typeConnection = effectType.changed.connect ([this] (ChannelFXTypes type)
                                                 { showEffect (type); });
}

ChannelEffects::~ChannelEffects()
{
    typeConnection.disconnect();
}

void ChannelEffects::showEffect (ChannelFXTypes type)
{
    // A negative index returns before either editor is touched, so what was visible stays so.
    if (channelIndex.get() < 0)
        return;

    echo.setVisible (type == echoEffect);
    reverb.setVisible (type == reverbEffect);
}

void ChannelEffects::resized()
{
    const int W = getWidth(), H = getHeight();
    // At 400 by 300 the editors take 244, leaving 56; Done sits at x 141 and y 244 + 8 = 252.
    const int E = juce::jmin (H, editorHeight);
    echo.setBounds (0, 0, W, E);
    reverb.setBounds (0, 0, W, E);
    done.setBounds ((W - 118) / 2, E + (H - E - 39) / 2, 118, 39);
}
