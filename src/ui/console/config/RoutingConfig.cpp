/*
 * Builds a page of mix buttons above a panel that shows and edits the mode of the selected mix.
 * The two halves meet in selectedMix: a click on a mix button just writes it, and the button
 * highlights and the panel follow through its changed signal. A click on a mode button writes the
 * selected mix's mode property, and syncPropertyChanged() brings the change back to the panel.
 * Both routes end in refresh(), which reads the mode again and sets colours, strips and texts. The
 * panel follows selectedMix while active is true, whereas the page's own connections last until
 * its destructor.
 */
#include "ui/console/config/RoutingConfig.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/config/MixType.h"
#include "ui/console/config/RoutingIcons.h"

namespace
{
// Indexed by mix number, so the order has to match the mix constants. The texts are plain literals
// here and go through juce::translate when the buttons are set up.
const char* const mixButtonDescriptions[numMixTypes]{"Headphones 1 Mix", "Headphones 2 Mix", "Headphones 3 Mix", "Headphones 4 Mix",
                                                     "Monitor Mix", "Record Mix", "Bluetooth Mix", "USB 1 Main Mix",
                                                     "USB 1 Comms Mix", "USB 2 Main Mix"};

// Five buttons and their four gaps fill a row exactly: 5 * 120 + 4 * 12 = 648. Change the three
// constants together.
constexpr int routingRowWidth = 648;
constexpr int mixButtonWidth = 120;
constexpr int mixButtonGap = 12;
} // namespace

juce::String mixHeaderText (int mix, int mode)
{
    if (mode == mainMixMode)
    {
        // Mixes 0 to 3 are the headphone outputs and share one text.
        if (mix >= 0 && mix <= 3)
            return juce::translate ("All channels will be included in the Headphone output.");

        switch (mix)
        {
        case monitorMix:
            return juce::translate ("All channels will be included in the Monitor output.");
        case recordMix:
            return juce::translate ("All channels will be included in the Recording output.");
        case bluetoothMix:
            return juce::translate ("All channels will be included in the Bluetooth output.");
        case usb1MainMix:
            return juce::translate ("All channels will be included in the USB Main (Stereo) output.");
        case usb1CommsMix:
            return juce::translate ("All channels will be included in the USB Chat output.");
        case usb2MainMix:
            return juce::translate ("All channels will be included in the USB Secondary output.");
        default:
            return {};
        }
    }

    if (mode == mixMinusMode)
    {
        // Mix minus leaves out the input that belongs to the output, so just the Bluetooth and USB
        // mixes have a text here.
        switch (mix)
        {
        case bluetoothMix:
            return juce::translate ("Bluetooth input will not be included in the Bluetooth output.");
        case usb1MainMix:
            return juce::translate ("USB Main input will not be included in the USB Main (Stereo) output.");
        case usb1CommsMix:
            return juce::translate ("USB Chat input will not be included in the USB Chat output.");
        case usb2MainMix:
            return juce::translate ("USB Secondary input will not be included in the USB Secondary output.");
        default:
            return {};
        }
    }

    return {};
}

juce::String mixWarningText (int mix, int mode)
{
    // The warnings concern an output that gets its own input back, which main mix allows because
    // it includes all channels.
    if (mode != mainMixMode)
        return {};

    if (mix == monitorMix)
        return juce::translate ("This setting can cause unwanted feedback if used incorrectly");

    // A range test, which relies on the Bluetooth and USB mix constants being consecutive.
    if (mix >= bluetoothMix && mix <= usb2MainMix)
        return juce::translate ("This setting can cause unwanted echo if used incorrectly");

    return {};
}

//==============================================================================
RoutingConfig::RoutingConfig (SyncTree& tree, Property_Base<UID>& selectedDevice, HidDevices& devices, Property_Base<int>& mix)
    : hidDevices (devices)
    , selectedMix (mix)
{
    // The buttons and the panel have to exist before the device binding below, because
    // selectedDeviceChanged() ends in resized(), which dereferences all of them.
    for (auto& b : mixButtons)
        b = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape);

    modePanel = std::make_unique<MixesPanel> (tree, active, selectedMix, selectedDevice, hidDevices);

    for (int i = 0; i < numMixTypes; ++i)
    {
        setUpMixButton (i);
        mixButtons[(size_t)i]->setDescription (juce::translate (mixButtonDescriptions[i]));
    }

    addAndMakeVisible (separator);
    addAndMakeVisible (*modePanel);

    mixConnection = selectedMix.changed.connect ([this] (int m)
                                                 { selectedMixChanged (m); });
    deviceBinding.followKey (selectedDevice, [this] (UID key)
                             { selectedDeviceChanged (key); });
    // Comes after the device binding because the highlight of headphone mixes 3 and 4 depends on
    // deviceType, which selectedDeviceChanged() sets.
    selectedMixChanged (selectedMix.get());
}

RoutingConfig::~RoutingConfig()
{
    // The page's own callbacks are cut first, so none can run against a half-destroyed page.
    // Turning active off while the panel still exists then lets it drop its listeners before it is
    // deleted.
    mixConnection.disconnect();
    deviceBinding.stopFollowing();
    active.set (false);
    modePanel.reset();
}

void RoutingConfig::setUpMixButton (int mix)
{
    auto& button = *mixButtons[(size_t)mix];
    button.imageIndent.set (0.2f);
    button.setOpaque (false);

    // The icon is null if its SVG does not parse, hence the checks. The copy is made before
    // recolouring because replaceColour() edits a drawable in place, and the first four image
    // slots need the icon unchanged.
    auto icon = makeMixIcon (mix);
    auto grey = icon != nullptr ? icon->createCopy() : nullptr;

    if (grey != nullptr)
        grey->replaceColour (AppColours::get (1), juce::Colour (0xff696969));

    button.setImages (icon.get(), icon.get(), icon.get(), icon.get(), grey.get(), grey.get(), grey.get(), grey.get());
    button.setColours (AppColours::get (118), AppColours::get (112), AppColours::get (2), AppColours::get (2));
    button.repaint();
    button.addListener (this);
    addAndMakeVisible (button);
}

bool RoutingConfig::hasExtraHeadphones() const noexcept
{
    return consoleFamilyOf ((uint16_t)deviceType) == ConsoleFamily::halvex;
}

void RoutingConfig::selectedMixChanged (int mix)
{
    for (int i = 0; i < numMixTypes; ++i)
    {
        // On a console without these two outputs their buttons keep their toggle state, so
        // selecting mix 2 or 3 there lights no button.
        if ((i == headphones3Mix || i == headphones4Mix) && !hasExtraHeadphones())
            continue;

        // dontSendNotification keeps this update from coming back as a click and writing
        // selectedMix again.
        mixButtons[(size_t)i]->setToggleState (mix == i, juce::dontSendNotification);
    }
}

void RoutingConfig::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < numMixTypes; ++i)
    {
        // The sender is identified by address, and its index in the array is the mix number.
        if (button != mixButtons[(size_t)i].get())
            continue;

        if ((i == headphones3Mix || i == headphones4Mix) && !hasExtraHeadphones())
            return;

        // No highlight is set here; that happens in selectedMixChanged() when the property reports
        // its new value.
        selectedMix.set (i);
        return;
    }
}

void RoutingConfig::selectedDeviceChanged (UID key)
{
    const auto info = hidDevices.getDeviceInfo (key.id);

    // With no information for the key, the page keeps the previous device type and layout.
    if (!info)
        return;

    deviceType = info->productId;

    for (int i : {0, 1, 4, 5, 6, 7, 8, 9})
        mixButtons[(size_t)i]->setVisible (true);

    const auto family = consoleFamilyOf ((uint16_t)deviceType);

    // Mixes 2 and 3 are shown for halvex and hidden for brisko. Any other family leaves their
    // visibility as it was.
    if (family == ConsoleFamily::halvex || family == ConsoleFamily::brisko)
        for (int i : {2, 3})
            mixButtons[(size_t)i]->setVisible (family == ConsoleFamily::halvex);

    // The first row's contents and start depend on the family, so the buttons have to be placed
    // again even though the size is unchanged.
    resized();
}

void RoutingConfig::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (14);
    // Centres the 648-pixel rows: a page 700 wide gives x0 = 26. A narrower page gives a negative
    // x0, and the rows overhang equally on both sides.
    const int x0 = (getWidth() - routingRowWidth) / 2;

    auto placeRow = [&] (juce::Rectangle<int> row, int startX, std::initializer_list<int> mixes)
    {
        int x = startX;
        for (int mix : mixes)
        {
            mixButtons[(size_t)mix]->setBounds (x, row.getY(), mixButtonWidth, row.getHeight());
            x += mixButtonWidth + mixButtonGap;
        }
    };

    const auto firstRow = area.removeFromTop (86);
    const auto family = consoleFamilyOf ((uint16_t)deviceType);

    // Three buttons take 3 * 120 + 2 * 12 = 384 pixels, so starting one button and one gap (132)
    // further in centres them: (648 - 384) / 2 = 132.
    if (family == ConsoleFamily::halvex)
        placeRow (firstRow, x0, {headphones1Mix, headphones2Mix, headphones3Mix, headphones4Mix, monitorMix});
    else if (family == ConsoleFamily::brisko)
        placeRow (firstRow, x0 + mixButtonWidth + mixButtonGap, {headphones1Mix, headphones2Mix, monitorMix});

    area.removeFromTop (12);
    placeRow (area.removeFromTop (86), x0, {recordMix, bluetoothMix, usb1MainMix, usb1CommsMix, usb2MainMix});

    area.removeFromTop (15);
    separator.setBounds (x0, area.getY(), routingRowWidth, juce::jmin (2, area.getHeight()));
    area.removeFromTop (2);
    area.removeFromTop (15);

    // On a page of full height the panel starts at 14 + 86 + 12 + 86 + 15 + 2 + 15 = 230 and stops
    // 25 pixels above the bottom. The jmax keeps its height from going negative on a short page.
    const int panelBottom = juce::jmax (area.getY(), getHeight() - 25);
    modePanel->setBounds (x0, area.getY(), juce::jmax (0, getWidth() - 2 * x0), panelBottom - area.getY());
}

//==============================================================================
RoutingConfig::MixesPanel::MixesPanel (SyncTree& tree, Property_Base<bool>& active, Property_Base<int>& mix,
                                       Property_Base<UID>& selectedDevice, HidDevices& hidDevices)
    : selectedMix (mix)
    , usbHostOnUsb2 (tree, -1, {"SYSTEM"}, "usbHostOnUsb2", 0)
{
    // One mode property per mix, with the mix number as index, so currentMode() can read any of
    // them without rebuilding.
    for (int m = 0; m < numMixTypes; ++m)
        mixModes[(size_t)m] = std::make_unique<SyncProperty<MixMinusType>> (tree, m, SyncNodePath{"MIXMINUSES"}, "outputMixMinus", MixMinusType (0));

    const char* texts[]{"Main Mix", "Mix Minus", "Custom", "USB Microphone Headphone Mix"};

    for (int b = 0; b < 4; ++b)
    {
        modeButtons[(size_t)b] = std::make_unique<TextButtonWithGradient> (juce::translate (texts[b]));

        // The microphone button gets no listener: it shows a state and cannot be used to choose
        // one.
        if (b != usbMicrophoneButton)
            modeButtons[(size_t)b]->addListener (this);

        addAndMakeVisible (*modeButtons[(size_t)b]);
    }

    warningIcon = makeRoutingWarningIcon();

    for (int c = 0; c < numStrips; ++c)
    {
        strips[(size_t)c] = std::make_unique<MixStrip> (tree, selectedMix, active, c, selectedDevice, hidDevices);
        addAndMakeVisible (*strips[(size_t)c]);
    }

    // Nothing else is connected yet; selectedMix and the mode property are followed from the first
    // time active turns true.
    activeConnection = active.changed.connect ([this] (bool v)
                                               { activeChanged (v); });
}

RoutingConfig::MixesPanel::~MixesPanel()
{
    // The connections hold lambdas that capture this, so they are cut before any member they use
    // is destroyed.
    activeConnection.disconnect();
    mixConnection.disconnect();
    modeListener.clear();

    for (auto& b : modeButtons)
        b->removeListener (this);
}

int RoutingConfig::MixesPanel::currentMode() const
{
    const int mix = selectedMix.get();
    // The check keeps an out-of-range mix from indexing the array; -1 then stands for no mode.
    return isMixType (mix) ? (int)mixModes[(size_t)mix]->get() : -1;
}

juce::String RoutingConfig::MixesPanel::getHeaderText() const
{
    return mixHeaderText (selectedMix.get(), currentMode());
}

juce::String RoutingConfig::MixesPanel::getWarningText() const
{
    return mixWarningText (selectedMix.get(), currentMode());
}

void RoutingConfig::MixesPanel::activeChanged (bool isActive)
{
    if (isActive)
    {
        mixConnection = selectedMix.changed.connect ([this] (int m)
                                                     { selectedMixChanged (m); });
        // Changes made while the panel was inactive were not seen, so the current mix is applied
        // at once.
        selectedMixChanged (selectedMix.get());
    }
    else
    {
        mixConnection.disconnect();
        modeListener.clear();
    }
}

void RoutingConfig::MixesPanel::selectedMixChanged (int mix)
{
    // Just the selected mix's mode is listened to. An out-of-range mix leaves the listener alone,
    // and refresh() then works with mode -1 and hides the strips.
    if (isMixType (mix))
        modeListener.listen (*mixModes[(size_t)mix], *this);

    refresh();
    updateDescription();
    updateModeButtons();
    resized();
}

void RoutingConfig::MixesPanel::syncPropertyChanged (SyncPropertyBase<MixMinusType>&)
{
    // The changed property is not examined, since refresh() reads the mode again through
    // currentMode().
    refresh();
}

void RoutingConfig::MixesPanel::refresh()
{
    const int mode = currentMode();

    // The hosted microphone mode counts as custom here. A mode that matches none of these leaves
    // selected at -1, and the buttons keep their colours.
    int selected = -1;
    if (mode == mainMixMode)
        selected = mainMixButton;
    else if (mode == mixMinusMode)
        selected = mixMinusButton;
    else if (mode == customMixMode || mode == usbMicrophoneMixMode)
        selected = customButton;

    if (selected >= 0)
    {
        for (int b = mainMixButton; b <= customButton; ++b)
        {
            auto& button = *modeButtons[(size_t)b];
            button.topColour.set (b == selected ? juce::Colour (0xff0645bf) : AppColours::get (0));
            button.bottomColour.set (b == selected ? juce::Colour (0xff2c6ae2) : AppColours::get (0));
        }
    }

    const bool stripsShown = mode == customMixMode || mode == usbMicrophoneMixMode;

    for (auto& strip : strips)
    {
        // With a hosted microphone the USB2Main strip is the exception: the model connected to the
        // second USB port decides whether it is shown, and its link is switched off. All other
        // strips stay visible and linkable.
        if (mode == usbMicrophoneMixMode && strip->getSource() == USB2Main)
        {
            strip->setVisible (!deviceTypeHas (usbHostOnUsb2.get(), ModelFeature::noMixStripOnSecondUsb));
            strip->linkEnabled = false;
        }
        else
        {
            strip->setVisible (stripsShown);
            strip->linkEnabled = true;
        }

        // Has to follow the assignments to linkEnabled so that the link button reflects the new
        // value.
        strip->updateLinkButton();
    }

    updateDescription();
    updateModeButtons();
    repaint();
}

void RoutingConfig::MixesPanel::updateModeButtons()
{
    const int mix = selectedMix.get();
    // Mix minus is offered for these mixes alone. Bluetooth in main mix shows three buttons, the
    // monitor mix shows Main Mix and Custom, and a hosted microphone replaces them all with its
    // single button.
    const bool returnMix = mix >= bluetoothMix && mix <= usb2MainMix;
    const bool hostedMix = returnMix && currentMode() == usbMicrophoneMixMode;

    modeButtons[mainMixButton]->setVisible (!hostedMix);
    modeButtons[mixMinusButton]->setVisible (returnMix && !hostedMix);
    modeButtons[customButton]->setVisible (!hostedMix);
    modeButtons[usbMicrophoneButton]->setVisible (hostedMix);
    // The button bounds depend on the mix and the mode, so a change in visibility needs a new
    // layout.
    resized();
}

void RoutingConfig::MixesPanel::updateDescription()
{
    auto text = getHeaderText();

    if (const auto warning = getWarningText(); warning.isNotEmpty())
        text << " " << warning;

    // The painted text is not a component of its own, so the same words become the panel's
    // description for accessibility clients such as screen readers.
    setDescription (text);
}

void RoutingConfig::MixesPanel::buttonClicked (juce::Button* button)
{
    const int mix = selectedMix.get();

    if (!isMixType (mix))
        return;

    // The button index doubles as the mode value written to the console. Colours and strips change
    // later, when syncPropertyChanged() runs.
    for (int b = mainMixButton; b <= customButton; ++b)
        if (button == modeButtons[(size_t)b].get())
            mixModes[(size_t)mix]->setAsync (MixMinusType (b));
}

void RoutingConfig::MixesPanel::resized()
{
    const int mix = selectedMix.get();
    const bool returnMix = mix >= bluetoothMix && mix <= usb2MainMix;
    const int mode = currentMode();

    if (returnMix && mode != usbMicrophoneMixMode)
    {
        // Three buttons of 196 with gaps of 7: 8 + 196 + 7 = 211 and 211 + 196 + 7 = 414.
        modeButtons[mainMixButton]->setBounds (8, 9, 196, 51);
        modeButtons[mixMinusButton]->setBounds (211, 9, 196, 51);
        modeButtons[customButton]->setBounds (414, 9, 196, 51);
        modeButtons[usbMicrophoneButton]->setButtonText (juce::translate ("USB Microphone Headphone Mix"));
    }
    else if (returnMix)
    {
        modeButtons[usbMicrophoneButton]->setBounds (8, 9, 632, 51);
        // The button is named after the connected model, with a generic name when the table has
        // none for this product id.
        auto name = SupportedModels::nameOf (makerUsbVendorId, (uint16_t)usbHostOnUsb2.get());

        if (name.isEmpty())
            name = juce::translate ("USB Microphone");

        modeButtons[usbMicrophoneButton]->setButtonText (name + juce::translate (" Headphone Mix"));
    }
    else
    {
        modeButtons[mainMixButton]->setBounds (8, 9, 302, 51);
        modeButtons[customButton]->setBounds (317, 9, 302, 51);
    }

    int x = 0;
    const int w = getWidth();

    for (auto& strip : strips)
    {
        // Strips are 65 wide with gaps of 7, so nine need 9 * 65 + 8 * 7 = 641 pixels. In a panel
        // 100 wide the second strip starts at 72 and gets 28, and the rest get zero width instead
        // of a negative one.
        const int width = juce::jmax (0, juce::jmin (65, w - x));
        strip->setBounds (x, 86, width, 225);
        x += width + juce::jmax (0, juce::jmin (7, w - x - width));
    }
}

void RoutingConfig::MixesPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (AppColours::get (130));
    // The bar is 69 high, which leaves 9 pixels above and below the 51-pixel mode buttons.
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, juce::jmin (w, 648), juce::jmin (h, 69)).toFloat(), 10.0f);

    const int mode = currentMode();

    // In custom mode the strips occupy the area where the texts would go.
    if (mode == customMixMode)
        return;

    const auto font = AppFonts::getFontWithPointHeight (18.0f, 0);
    g.setFont (font);
    g.setColour (AppColours::get (64));
    const int textTop = juce::jmin (h, 103);
    const int textHeight = juce::jmin (h - textTop, 58);
    g.drawText (getHeaderText(), juce::Rectangle<int> (0, textTop, w, textHeight), juce::Justification::centred, true);

    const auto warning = getWarningText();

    if (warning.isEmpty())
        return;

    // Offsets build on each other: with enough height the text starts at 103, is 58 high, and the
    // icon follows at 103 + 58 + 31 = 192.
    const int iconTop = textTop + textHeight + 31;

    if (warningIcon != nullptr)
        warningIcon->drawWithin (g, juce::Rectangle<int> ((w - 29) / 2, iconTop, 29, 26).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (67));
    // drawMultiLineText() takes the baseline of the first line, not the top of a box. With h = 350
    // and iconTop = 192 it is 218 + (350 - 244) / 2 = 271.
    const float baseline = (float)(iconTop + 26) + (float)(h - iconTop - 52) / 2.0f;
    g.drawMultiLineText (warning, (w - 390) / 2, (int)baseline, 390, juce::Justification::centred, 0.0f);
}
