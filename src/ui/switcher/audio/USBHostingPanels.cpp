/*
 * Three views of a hosted USB microphone that draw or edit nothing but their own state. The type
 * panel turns `pid` into a model name once per change and paints the stored text. The filter panel
 * shows its three properties through update(), and a click writes `filter`, whose change signal
 * brings the new setting back to the labels and the toggle. The overlay paints an opaque cover
 * with a warning icon and a message.
 */
#include "ui/switcher/audio/USBHostingPanels.h"

#include "transport/hid/SupportedModels.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

namespace
{
// The even-odd fill rule leaves the bar and the dot inside the triangle unfilled, so the
// background shows through them as the exclamation mark.
constexpr const char* warningSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"58\" height=\"51\" viewBox=\"0 0 58 51\">"
                                   "<path fill=\"#f4c10d\" fill-rule=\"evenodd\" d=\"M29 0 L58 51 L0 51 Z "
                                   "M26.5 17 L31.5 17 L30.8 36 L27.2 36 Z M29 39 A3 3 0 1 0 29 45 A3 3 0 1 0 29 39 Z\"/></svg>";
} // namespace

juce::String usbHostedModelName (uint16_t pid)
{
    // The switcher names the consoles it hosts by ids of its own, which no USB model has.
    if (pid == switcherHostedHalvexId)
        return "Halvex";
    if (pid == switcherHostedBriskoId)
        return "Brisko";
    // A model the table knows still gives an empty name unless it has the hostedOnSwitcher
    // feature.
    const auto* model = findModel (pid);
    return model != nullptr && model->has (ModelFeature::hostedOnSwitcher) ? model->name : juce::String();
}

USBHostingTypePanel::USBHostingTypePanel()
{
    // The name is worked out only when `pid` changes, so it stays empty until the first change.
    pidConnection = pid.changed.connect ([this] (uint16_t id)
                                         {
                                             modelName = usbHostedModelName (id);
                                             repaint(); });
}

USBHostingTypePanel::~USBHostingTypePanel() = default;

void USBHostingTypePanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff3a3a3a));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (14.0f));
    g.drawText (modelName.toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}

USBHostingHPFPanel::USBHostingHPFPanel()
    : toggle (makeToggleWithHold())
{
    toggle->onColour = juce::Colour (0xffbdff00);

    for (auto* label : {&titleLabel, &valueLabel})
    {
        label->setBorderSize (juce::BorderSize<int> (0));
        label->setFont (getZantorFontWithPointHeight (14.0f));
        label->setJustificationType (juce::Justification::centredLeft);
    }
    titleLabel.setText ("HPF", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xff6c6c6c));

    // Every click lands on the panel, whichever part of it is hit.
    for (auto* child : std::initializer_list<juce::Component*>{toggle.get(), &titleLabel, &valueLabel})
    {
        // The toggle therefore cannot flip itself; its state comes from update() alone and follows
        // `filter`.
        child->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (child);
    }

    connections.emplace_back (has150Hz.changed.connect ([this] (bool)
                                                        { update(); }));
    connections.emplace_back (sixtyHz.changed.connect ([this] (bool)
                                                       { update(); }));
    connections.emplace_back (filter.changed.connect ([this] (HighPassFiltrable)
                                                      { update(); }));
    // No change signal has fired yet, so this call fills in the value label for the initial
    // settings.
    update();
}

USBHostingHPFPanel::~USBHostingHPFPanel() = default;

void USBHostingHPFPanel::update()
{
    // Filter 0 is off, 1 the low setting and 2 is 150 Hz. `sixtyHz` changes the text of setting 1
    // only, and the toggle is on for both 1 and 2.
    const auto f = (int)filter.get();
    toggle->setToggleState (f != 0, juce::dontSendNotification);
    if (f == 0)
        valueLabel.setText (juce::translate ("Off").toUpperCase(), juce::dontSendNotification);
    else if (f == 1)
        valueLabel.setText (sixtyHz.get() ? "60Hz" : "75Hz", juce::dontSendNotification);
    else if (f == 2)
        valueLabel.setText ("150Hz", juce::dontSendNotification);
}

void USBHostingHPFPanel::mouseDown (const juce::MouseEvent&)
{
    // With `has150Hz` the clicks run 0, 1, 2, 0; without it 0, 1, 0. If the filter is 2 while
    // `has150Hz` is false, next is 3, above the highest 1, and the click switches the filter off.
    auto next = (int)filter.get() + 1;
    const auto highest = has150Hz.get() ? 2 : 1;
    if (next > highest)
        next = 0;
    filter.set (HighPassFiltrable (next));
}

void USBHostingHPFPanel::resized()
{
    auto area = getLocalBounds();
    // The fixed parts take 22 + 6 + 29 + 6 pixels, so the value label starts at x = 63 and gets
    // the remaining width.
    toggle->setBounds (area.removeFromLeft (juce::jmin (getWidth(), 22)));
    area.removeFromLeft (6);
    titleLabel.setBounds (area.removeFromLeft (29));
    area.removeFromLeft (6);
    valueLabel.setBounds (area);
}

USBHostUpdateRequiredOverlay::USBHostUpdateRequiredOverlay()
    : icon (makeSvgDrawable (warningSvg))
{
}

USBHostUpdateRequiredOverlay::~USBHostUpdateRequiredOverlay() = default;

void USBHostUpdateRequiredOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff171717));
    if (icon != nullptr)
        icon->drawWithin (g, iconSquare (getWidth()).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    auto area = getLocalBounds();
    // The icon's square ends at y = 120, which leaves 30 pixels above the message. The message is
    // drawn even when there is no icon.
    area.removeFromTop (150);
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (18.0f));
    g.drawFittedText (juce::translate ("The firmware of your USB device is not fully compatible.\nPlease update your firmware using Corvane to continue."),
                      area, juce::Justification::centredTop, 2, 1.0f);
}
