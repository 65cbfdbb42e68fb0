/*
 * Builds the page's two setting rows and its two buttons, and carries the console's button levels
 * into the brightness row. The constructor creates the rows first, because valueChanged writes
 * into the brightness row without a null check. From then on the listener sends each level change
 * down that same path. The buttons change nothing here and only emit true on the signals passed
 * in. resized computes the band that paint fills, and the rows and buttons are placed relative to
 * it.
 */
#include "ui/console/quelby/QuelbyDeviceSettings.h"

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/config/BrightnessConfig.h"

QuelbyDeviceSettings::QuelbyDeviceSettings (TdSyncTypes::Gui& guiRecord, Property_Base<bool>& mainViewAccessible,
                                            sigslot::signal<bool>& showResetDevice, sigslot::signal<bool>& showDeviceInfo)
    : gui (guiRecord)
{
    dimAfter = std::make_unique<DimAfterComponent> (gui);
    buttonBrightness = std::make_unique<ButtonBrightnessComponent> (gui);
    resetButton = std::make_unique<SettingsButton> (juce::translate ("Reset Device"));
    infoButton = std::make_unique<SettingsButton> (juce::translate ("Device Information"));
    setOpaque (false);
    addAndMakeVisible (*dimAfter);
    addAndMakeVisible (*buttonBrightness);

    listener.listen (gui.inactiveButtonsBrightness, *this);
    listener.listen (gui.activeButtonsBrightness, *this);

    title.setText (juce::translate ("Device Configuration | Quelby"), juce::dontSendNotification);
    title.setFont (AppFonts::getFontWithPointHeight (28.0f, 1));
    title.setJustificationType (juce::Justification::centredLeft);
    title.setEditable (false);
    title.setOpaque (false);
    title.setColour (juce::Label::textColourId, AppColours::get (64));
    addAndMakeVisible (title);

    resetButton->onClick = [&showResetDevice]
    { showResetDevice (true); };
    infoButton->onClick = [&showDeviceInfo]
    { showDeviceInfo (true); };
    addAndMakeVisible (*resetButton);
    addAndMakeVisible (*infoButton);

    accessibleConnection = mainViewAccessible.changed.connect ([this] (bool accessible)
                                                               { setAccessible (accessible); });
    // Shows the levels the record already holds, by the same path later changes take.
    valueChanged (gui.inactiveButtonsBrightness);
    valueChanged (gui.activeButtonsBrightness);
}

QuelbyDeviceSettings::~QuelbyDeviceSettings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Both call back into this object, so they are cut while its members still exist.
    accessibleConnection.disconnect();
    listener.clear();
}

void QuelbyDeviceSettings::valueChanged (SyncPropertyBase<int>& property)
{
    // Properties are told apart by address, so any other int property is ignored.
    if (&property == &gui.inactiveButtonsBrightness)
        buttonBrightness->inactiveBrightness.set (property.get());
    else if (&property == &gui.activeButtonsBrightness)
        buttonBrightness->activeBrightness.set (property.get());
}

void QuelbyDeviceSettings::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    title.setBounds (37, 0, juce::jmax (0, w - 37), juce::jmin (h, 104));
    band = {0, 104, w, juce::jmax (0, juce::jmin (h - 104, 382))};

    // Each row is centred in its half of the band, inside 40 px margins. At a height of 600 the
    // band runs from 104 to 486 and innerHeight is 302, so the halves are 151 each and the rows
    // start at 183 and 343.
    const int innerHeight = juce::jmax (0, band.getHeight() - 80);
    const int upper = (int)(innerHeight * 0.5);
    const int lower = innerHeight - upper;
    const int rowWidth = juce::jmax (0, w - 200);
    buttonBrightness->setBounds (100, band.getY() + 40 + (upper - 73) / 2, rowWidth, 73);
    dimAfter->setBounds (100, band.getY() + 40 + upper + (lower - 55) / 2, rowWidth, 55);

    const int rowY = band.getBottom() + 24;
    const int rowHeight = juce::jmax (0, juce::jmin (47, h - rowY));
    // The buttons sit 5 px either side of the middle: at a width of 800 they span 167 to 395 and
    // 405 to 633.
    const int middle = (int)(w * 0.5);
    resetButton->setBounds (middle - 5 - 228, rowY, 228, rowHeight);
    infoButton->setBounds (middle + 5, rowY, juce::jmax (0, juce::jmin (228, w - middle - 5)), rowHeight);
}

void QuelbyDeviceSettings::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (136), (float)band.getY(), AppColours::get (137), (float)band.getBottom()));
    g.fillRect (band);
}
