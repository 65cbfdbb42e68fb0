/*
 * Shows one of three multitrack panels under a row of tabs. A tab click raises multiModeSelected,
 * which the constructor connects to setMultiMode(); that sets shownMode, the selected tab and the
 * visible panel together. The firmware version decides separately whether the third tab is
 * visible, and resized() reads that visibility to share out the row. Visibility therefore has to
 * be updated before the layout, and the tabs and panels must exist before resized() first runs.
 */
#include "ui/console/config/MultitrackConfig.h"

#include "devices/console/TdSyncOutput.h"
#include "sync/FirmwareVersion.h"
#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"
#include "ui/console/config/MultitrackPanels.h"

namespace
{
// The label covers its whole button, so it lets clicks through. It is kept from accessibility
// because the button carries the same text as its description.
void setUpMultitrackButtonLabel (juce::Component& owner, juce::Label& label, float points, const juce::String& text)
{
    label.setFont (AppFonts::getFontWithPointHeight (points, 0));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    label.setText (text, juce::dontSendNotification);
    owner.addAndMakeVisible (label);
}

// The gradient runs from y = 0 to the area's height, so the area has to start at the component's
// origin, as getLocalBounds() does.
void paintMultitrackFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom, float corner)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, area.getHeight(), false));
    g.fillRoundedRectangle (area, corner);
}
} // namespace

bool firmwareOffersExpandedUsb (const juce::String& firmwareVersion)
{
    // Major and minor alone count: 1.3.9 gives false, 1.4.0 and 2.0.1 give true.
    const auto version = FirmwareVersion::fromString (firmwareVersion);

    // An unreadable text reads as 0.0.0: the tab stays, as for a version that offers it.
    return !(version.major == 1 && version.minor <= 3);
}

//==============================================================================
MultiButton::MultiButton (const juce::String& text, juce::Colour accentColour)
    : juce::Button ({})
    , accent (accentColour)
{
    setUpMultitrackButtonLabel (*this, label, 21.0f, text);
    setDescription (text);
}

// Sets the colours that paintButton() uses. Both start as transparent black, so a new button shows
// no face until this has been called once, with either value.
void MultiButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    label.setColour (juce::Label::textColourId, AppColours::get (shouldBeSelected ? 65 : 64));

    if (shouldBeSelected)
    {
        topColour = accent;
        bottomColour = ColourShading::scaled (accent, ColourShading::pressed);
        AccessibilityAnnouncer::announce (getDescription() + " selected");
    }
    else
    {
        topColour = ColourShading::towardsWhite (AppColours::get (119), ColourShading::pressed);
        bottomColour = ColourShading::towardsWhite (AppColours::get (119), 0.8333333f);
    }

    repaint();
}

void MultiButton::resized()
{
    label.setBounds (getLocalBounds());
}

void MultiButton::paintButton (juce::Graphics& g, bool, bool)
{
    paintMultitrackFace (g, getLocalBounds().toFloat(), topColour, bottomColour, 4.0f);
}

std::unique_ptr<MultiButton> makeMultiButton (const juce::String& text, juce::Colour accent)
{
    return std::make_unique<MultiButton> (text, accent);
}

//==============================================================================
MultitrackConfig::DestinationButton::DestinationButton (int tabType)
    : juce::Button ({})
    , type (tabType)
{
    static const char* const texts[]{"Recording", "USB 1 Output", "USB 1 Input"};
    // A type outside 0 to 2 gives an empty label and description, and setSelected() then announces
    // nothing.
    const auto text = type >= 0 && type <= 2 ? juce::translate (texts[type]) : juce::String();
    setUpMultitrackButtonLabel (*this, label, 18.0f, text);
    setDescription (text);
}

void MultitrackConfig::DestinationButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    label.setColour (juce::Label::textColourId, AppColours::get (shouldBeSelected ? 65 : 64));

    if (shouldBeSelected)
    {
        topColour = AppColours::get (112);
        bottomColour = ColourShading::towardsWhite (AppColours::get (112), ColourShading::pressed);

        // The page's constructor selects a tab before anything is on screen; this check keeps that
        // silent.
        if (isShowing())
        {
            static const char* const announcements[]{"Recording ", "USB Output ", "USB Input "};
            if (type >= 0 && type <= 2)
                AccessibilityAnnouncer::announce (juce::String (announcements[type]) + "selected");
        }
    }
    else
    {
        topColour = ColourShading::scaled (AppColours::get (118), 0.7692308f);
        bottomColour = ColourShading::scaled (AppColours::get (118), 0.5555556f);
    }

    repaint();
}

void MultitrackConfig::DestinationButton::resized()
{
    label.setBounds (getLocalBounds());
}

void MultitrackConfig::DestinationButton::paintButton (juce::Graphics& g, bool, bool)
{
    paintMultitrackFace (g, getLocalBounds().toFloat(), topColour, bottomColour, 4.5f);
}

//==============================================================================
MultitrackConfig::MultitrackConfig (TdSyncTypes::Output& output, sigslot::signal<ApplyAction>& applyRequest,
                                    Property_Base<bool>& mainViewAccessible, Property_Base<std::pair<UID, bool>>& reconnectSelection,
                                    Property_Base<UID>& selectedDevice, sigslot::signal<juce::String>& applyPrompt, SyncTree& tree)
{
    for (int t = 0; t < 3; ++t)
        tabs[(size_t)t] = std::make_unique<DestinationButton> (t);

    // The panels are made before the resized() call below, which places them without a null check.
    recorderPanel = std::make_unique<RecorderPanel> (output);
    usbOutPanel = std::make_unique<USBOutPanel> (output, applyRequest, reconnectSelection, selectedDevice, applyPrompt);
    usbInPanel = std::make_unique<USBInPanel> (output, applyRequest, reconnectSelection, selectedDevice, applyPrompt, tree);
    firmwareVersion = std::make_unique<SyncProperty<juce::String>> (tree, -1, SyncNodePath{"SYSTEM"}, "systemFirmwareVersion", juce::String());

    // Clicks go through the signal, so other code connected to multiModeSelected hears them too. A
    // direct call of setMultiMode() does not raise it.
    for (int t = 0; t < 3; ++t)
        tabs[(size_t)t]->onClick = [this, t]
        { multiModeSelected ((MultiModeType)t); };

    addAndMakeVisible (*tabs[0]);
    addAndMakeVisible (*tabs[1]);
    addChildComponent (*tabs[2]);

    firmwareVersion->addListener (this);
    // Must precede resized(), which lays out two or three tabs by this visibility.
    tabs[2]->setVisible (firmwareOffersExpandedUsb (firmwareVersion->get()));
    resized();

    addChildComponent (*recorderPanel);
    addChildComponent (*usbOutPanel);
    addChildComponent (*usbInPanel);

    modeConnection = multiModeSelected.connect ([this] (MultiModeType t)
                                                { setMultiMode (t); });
    accessibleConnection = mainViewAccessible.changed.connect ([this] (bool v)
                                                               { setAccessible (v); });
    // The panels were added hidden; this shows the one for shownMode, initially recording, and
    // gives the tabs their first colours.
    setMultiMode (shownMode);
}

// Stops listening before the property goes, then drops the panels in the reverse of the order they
// were made. The two scoped connections end after this body, with the other members.
MultitrackConfig::~MultitrackConfig()
{
    firmwareVersion->removeListener (this);
    firmwareVersion.reset();
    usbInPanel.reset();
    usbOutPanel.reset();
    recorderPanel.reset();
}

void MultitrackConfig::setMultiMode (MultiModeType type)
{
    shownMode = type;

    // Updates all three tabs, so the one selected before is cleared in the same pass.
    for (int t = 0; t < 3; ++t)
        tabs[(size_t)t]->setSelected (type == t);

    recorderPanel->setVisible (type == recording);
    usbOutPanel->setVisible (type == usbOutput);
    usbInPanel->setVisible (type == usbInput);
}

void MultitrackConfig::firmwareVersionChanged()
{
    tabs[2]->setVisible (firmwareOffersExpandedUsb (firmwareVersion->get()));
    resized();
}

void MultitrackConfig::syncPropertyChanged (SyncPropertyBase<juce::String>&)
{
    firmwareVersionChanged();
}

void MultitrackConfig::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (31);
    auto row = area.removeFromTop (50);
    // Three tabs use 3 * 180 + 2 * 14 = 568 of the 570 pixels; two use 2 * 278 + 14 = 570.
    row = row.withSizeKeepingCentre (570, row.getHeight());

    if (tabs[2]->isVisible())
    {
        tabs[0]->setBounds (row.removeFromLeft (180));
        row.removeFromLeft (14);
        tabs[1]->setBounds (row.removeFromLeft (180));
        row.removeFromLeft (14);
        tabs[2]->setBounds (row.removeFromLeft (180));
    }
    else
    {
        tabs[0]->setBounds (row.removeFromLeft (278));
        row.removeFromLeft (14);
        tabs[1]->setBounds (row.removeFromLeft (278));
    }

    recorderPanel->setBounds (area);
    usbOutPanel->setBounds (area);

    // While the tab is hidden its panel keeps its former bounds; firmwareVersionChanged() lays out
    // again when the tab returns.
    if (tabs[2]->isVisible())
        usbInPanel->setBounds (area);
}

// The box is 20 pixels wider than the tab row on each side and, given enough height, spans y = 10
// to 105 around tabs at 31 to 81. The panels start at 81, so its lowest 24 pixels lie behind them.
// The 2 pixels cut off by reduced() form the border.
void MultitrackConfig::paint (juce::Graphics& g)
{
    const int h = getHeight();
    const int top = juce::jmin (h, 10);
    const juce::Rectangle<float> box ((float)((getWidth() - 610) / 2), (float)top, 610.0f, (float)juce::jmin (h - 10, 95));

    g.setColour (AppColours::get (120));
    g.fillRoundedRectangle (box, 8.0f);

    const auto inner = box.reduced (2.0f);
    const auto face = AppColours::get (111);
    g.setGradientFill (juce::ColourGradient (face, 0.0f, inner.getY(), ColourShading::scaled (face, ColourShading::pressed), 0.0f, inner.getBottom(), false));
    g.fillRoundedRectangle (inner, 8.0f);
}
