/*
 * Ties a toggle to the switcher's fade-to-black setting for as long as `active` is on. Switching
 * `active` on follows the device key and shows the panel; switching it off ends both. Each new key
 * replaces the link to the previous switcher, and the note below the toggle is painted directly,
 * not held in a child component.
 */
#include "ui/switcher/panels/control/FadeToBlackPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/panels/control/ControlPanelIcons.h"

#include <algorithm>

FadeToBlackPanel::FadeToBlackPanel (Session& s)
    : session (s)
    , icon (ControlPanelIcons::makeInfoIcon())
{
    if (icon != nullptr)
        icon->replaceColour (juce::Colour (0xffffffff), juce::Colour (0xff6c6c6c));

    // Without a border the text starts at x 0, in line with the divider and the icon.
    label.setBorderSize ({});
    label.setFont (getZantorFontWithPointHeight (16.0f));
    label.setColour (juce::Label::textColourId, juce::Colour (0xff6c6c6c));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setText (juce::translate ("SETTINGS").toUpperCase(), juce::dontSendNotification);
    addAndMakeVisible (label);
    addAndMakeVisible (divider);
    toggle.text.set (juce::translate ("FTB BUTTON"));
    addAndMakeVisible (toggle);

    activeConnection = active.changed.connect ([this] (bool on)
                                               { setActive (on); });
    // `setActive` runs only when `active` changes, so the hidden state has to be set here.
    setVisible (false);
}

FadeToBlackPanel::~FadeToBlackPanel()
{
    // Following ends first, so that no key change can call `bindDevice` during destruction.
    deviceBinding.stopFollowing();
    activeConnection.disconnect();
}

juce::String FadeToBlackPanel::noteText()
{
    return juce::translate ("TURNING THE FTB BUTTON OFF WILL DISABLE FEATURE");
}

void FadeToBlackPanel::setActive (bool on)
{
    // The empty key is handed over as the "no device" value, for which `bindDevice` only clears.
    deviceBinding.followKeyWhile (on, deviceKey, emptySessionKey, [this] (BaseSessionInfo::UID key)
                                  { bindDevice (key); });
    setVisible (on);
}

void FadeToBlackPanel::bindDevice (BaseSessionInfo::UID key)
{
    // Without this the toggle would stay linked to the previous switcher as well.
    deviceBinding.clear();
    if (key == emptySessionKey)
        return;
    // The switcher's value is the source: the toggle takes it first, and a click on the
    // toggle reaches the switcher once.
    deviceBinding.link (session.getZantorInfo (deviceKey.get()).ftbEnable, toggle.on);
}

void FadeToBlackPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // At height 40 the label and divider fit whole, and the toggle, starting at 37, keeps 3 of its
    // 18 px.
    auto clipped = [h] (int y, int height)
    { return std::max (0, std::min (height, h - y)); };
    label.setBounds (0, 0, w, clipped (0, 26));
    divider.setBounds (0, 26, w, clipped (26, 1));
    toggle.setBounds (0, 37, w, clipped (37, 18));
}

void FadeToBlackPanel::paint (juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> (0.0f, 82.0f, 17.0f, 17.0f), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colour (0xff6c6c6c));
    g.setFont (getZantorFontWithPointHeight (15.5f));
    // At most two lines; the scale of 1.0 stops JUCE from squeezing the letters to make a long
    // translation fit.
    g.drawFittedText (noteText(), juce::Rectangle<int> (0, 103, getWidth(), 60), juce::Justification::centredLeft, 2, 1.0f);
}
