/*
 * Shows two live console values as caption and value rows, with a button below that only emits a
 * signal. Each SyncProperty reports changes to valueChanged, which picks the row by the property's
 * address; the constructor calls it once per property, so the first fill and later updates share
 * one path. The rows sit in a holder inside a viewport used purely as a clipping frame. resized()
 * places the viewport first, since the holder, the rows and the button are measured from it.
 */
#include "ui/console/config/DeviceInfo.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

InfoPageButton::InfoPageButton (const juce::String& text)
    : juce::Button ({})
{
    setOpaque (false);
    label.setText (text, juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    // The label covers the whole button, so it must let the mouse through or no click would reach
    // the button. It is hidden from accessibility clients too; the button carries the text as its
    // description.
    label.setInterceptsMouseClicks (false, false);
    label.setEditable (false);
    label.setAccessible (false);
    label.setOpaque (false);
    addAndMakeVisible (label);
    setDescription (text);
}

void InfoPageButton::resized()
{
    label.setBounds (getLocalBounds());
}

void InfoPageButton::paintButton (juce::Graphics& g, bool, bool down)
{
    auto top = AppColours::get (136);
    auto bottom = AppColours::get (137);
    if (down)
    {
        top = top.darker (0.4f);
        bottom = bottom.darker (0.4f);
    }
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float)getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

DeviceInfo::ContentComponent::ContentComponent (SyncTree& tree)
    : firmwareVersion (tree, {"SYSTEM"}, "systemFirmwareVersion", juce::String())
    , serialNumber (tree, {"SYSTEM"}, "systemSerialNumber", juce::String())
{
    setOpaque (false);
    listener.listen (firmwareVersion, *this);
    listener.listen (serialNumber, *this);

    for (auto* label : {&firmwareCaption, &serialCaption, &firmwareValue, &serialValue})
    {
        label->setFont (AppFonts::getFontWithPointHeight (22.0f, 0));
        label->setOpaque (false);
        label->setEditable (false);
        label->setColour (juce::Label::textColourId, AppColours::get (64));
        addAndMakeVisible (*label);
    }
    firmwareCaption.setJustificationType (juce::Justification::centredRight);
    serialCaption.setJustificationType (juce::Justification::centredRight);
    firmwareValue.setJustificationType (juce::Justification::centredLeft);
    serialValue.setJustificationType (juce::Justification::centredLeft);
    firmwareCaption.setText (juce::translate ("Firmware Version") + " :", juce::dontSendNotification);
    serialCaption.setText (juce::translate ("Serial Number") + " :", juce::dontSendNotification);
    firmwareValue.setAccessible (false);
    serialValue.setAccessible (false);

    valueChanged (firmwareVersion);
    valueChanged (serialNumber);
}

DeviceInfo::ContentComponent::~ContentComponent()
{
    listener.clear();
}

// The value also goes into the caption's description, because the value labels are hidden from
// accessibility clients.
void DeviceInfo::ContentComponent::valueChanged (SyncPropertyBase<juce::String>& property)
{
    const auto apply = [&property] (juce::Label& value, juce::Label& caption)
    {
        value.setText (property.get(), juce::dontSendNotification);
        caption.setDescription (property.get());
    };

    if (&property == &firmwareVersion)
        apply (firmwareValue, firmwareCaption);
    else if (&property == &serialNumber)
        apply (serialValue, serialCaption);
}

void DeviceInfo::ContentComponent::resized()
{
    const int w = getWidth();
    // At the width of 566 the captions take 0 to 270 and the values 296 to 566. With less room the
    // value column shrinks first: at 400 it is 130 wide and starts at 270.
    const int captionWidth = juce::jmin (w, 270);
    const int valueWidth = juce::jmax (0, juce::jmin (w - 270, 270));
    firmwareCaption.setBounds (0, 0, captionWidth, 32);
    serialCaption.setBounds (0, 32, captionWidth, 32);
    firmwareValue.setBounds (w - valueWidth, 0, valueWidth, 32);
    serialValue.setBounds (w - valueWidth, 32, valueWidth, 32);
}

DeviceInfo::ResetButton::ResetButton()
    : InfoPageButton (juce::translate ("Reset Device"))
{
}

DeviceInfo::DeviceInfo (SyncTree& tree, sigslot::signal<bool>& showResetDevice, Property_Base<bool>& mainViewAccessible)
{
    content = std::make_unique<ContentComponent> (tree);
    resetButton = std::make_unique<ResetButton>();
    setOpaque (false);

    addAndMakeVisible (viewport);
    addAndMakeVisible (holder);
    holder.addAndMakeVisible (*content);
    // False leaves ownership here: the holder is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&holder, false);
    // A fixed clipping frame: no scroll bars, no scrolling.
    viewport.setScrollBarsShown (false, false, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    resetButton->onClick = [&showResetDevice]
    { showResetDevice (true); };
    addAndMakeVisible (*resetButton);

    accessibleConnection = mainViewAccessible.changed.connect ([this] (bool accessible)
                                                               { setAccessible (accessible); });
}

DeviceInfo::~DeviceInfo()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    accessibleConnection.disconnect();
    // The holder is declared after the viewport and so is destroyed before it; it is detached
    // first.
    viewport.setViewedComponent (nullptr, false);
}

void DeviceInfo::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Centres a frame 566 wide. On a narrower page m goes negative and the frame overhangs both
    // sides: a width of 500 gives m = -33.
    const int m = (w - contentWidth) / 2;
    viewport.setBounds (m, 47, juce::jmax (0, w - 2 * m), juce::jmax (0, juce::jmin (109, h - 47)));
    holder.setSize (contentWidth, viewport.getY() + juce::jmax (contentHeight, viewport.getHeight()));
    content->setBounds (viewport.getX(), viewport.getY(), contentWidth, contentHeight);
    viewport.setViewPosition (0, 0);

    const int rowY = viewport.getBottom() + 12;
    // The button's right edge lies 33 % of the width in from the right: a width of 810 gives right
    // = 543 and a button from 315 to 543. Its height drops to zero, not below, when the page is
    // too short.
    const int right = w - (int)(w * 0.33);
    resetButton->setBounds (right - 228, rowY, 228, juce::jmax (0, juce::jmin (47, h - rowY)));
}
