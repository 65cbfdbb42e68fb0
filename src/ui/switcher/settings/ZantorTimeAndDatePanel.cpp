/*
 * Shows the selected switcher's date, clock format and time zone, and writes the user's changes to
 * that switcher's model. A change of active runs activeChanged, which hands deviceChanged to the
 * binding and shows or hides the page; deviceChanged then subscribes to the device's properties
 * and fills in their present values. updateTimeText and timeZoneChanged carry values from the
 * model to the controls without notification, while buttonClicked and comboBoxChanged carry them
 * the other way. The zone table's row number links the two directions: list ids are row + 1, and
 * the list index read back is the row.
 */
#include "ui/switcher/settings/ZantorTimeAndDatePanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorTimeZones.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"

namespace
{
constexpr juce::uint32 accentBlue = 0xff308fff;
constexpr float controlPoints = 17.0f;
constexpr int columnWidth = 522;

void styleLabel (juce::Label& label, const char* text, bool white)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (controlPoints, 0));
    if (white)
        label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
}

juce::Rectangle<int> within (const juce::Component& c, int x, int y, int w, int h)
{
    // Clipping keeps a control inside a panel smaller than the fixed layout; a rectangle wholly
    // outside comes back empty.
    return juce::Rectangle<int> (x, y, w, h).getIntersection (c.getLocalBounds());
}

// Hours without a leading zero and two-digit minutes: "21:05", or "9:05 PM" on the
// 12-hour clock, where both midnight and noon are 12.
juce::String clockText (juce::Time t, bool twentyFourHours)
{
    const int hours = t.getHours();
    const auto minutes = juce::String (t.getMinutes()).paddedLeft ('0', 2);
    if (twentyFourHours)
        return juce::String (hours) + ":" + minutes;
    // Hours 0 and 12 both leave remainder 0, so 0:05 reads "12:05 AM" and 12:05 reads "12:05 PM";
    // 21 leaves 9.
    const int twelve = hours % 12 == 0 ? 12 : hours % 12;
    return juce::String (twelve) + ":" + minutes + " " + juce::translate (hours < 12 ? "AM" : "PM");
}
} // namespace

ZantorSystemPanel::TimeAndDatePanel::TimeAndDatePanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    styleLabel (title, "Date and Time", true);
    addAndMakeVisible (title);

    clockSwitch.setComponentID (CorvaneLookAndFeelMarkers::iosStyle);
    clockSwitch.addListener (this);
    addAndMakeVisible (clockSwitch);
    styleLabel (clockLabel, "24H", false);
    addAndMakeVisible (clockLabel);
    addAndMakeVisible (separator);

    styleLabel (timeZoneLabel, "Select Time Zone", true);
    addAndMakeVisible (timeZoneLabel);

    const auto& zones = zantorTimeZones();
    // Items go in table order, so an item's index is its row. Ids start at 1 because a ComboBox
    // keeps id 0 for "nothing selected".
    for (size_t row = 0; row < zones.size(); ++row)
        timeZoneList.addItem (zones[row].displayText, (int)row + 1);
    timeZoneList.getProperties().set (CorvaneLookAndFeelMarkers::fontSizeKey, controlPoints);
    timeZoneList.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff535353));
    timeZoneList.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    timeZoneList.setColour (juce::ComboBox::buttonColourId, juce::Colour (accentBlue));
    timeZoneList.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    timeZoneList.setJustificationType (juce::Justification::centred);
    timeZoneList.addListener (this);
    addAndMakeVisible (timeZoneList);

    autoDetectButton.setButtonText (juce::translate ("Auto-detect"));
    autoDetectButton.getProperties().set (CorvaneLookAndFeelMarkers::fontSizeKey, controlPoints);
    autoDetectButton.setColour (juce::TextButton::buttonColourId, juce::Colour (accentBlue));
    autoDetectButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (accentBlue));
    autoDetectButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    autoDetectButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    autoDetectButton.addListener (this);
    addAndMakeVisible (autoDetectButton);

    timeText.setJustification (juce::Justification::centred);
    timeText.setWordWrap (juce::AttributedString::byWord);

    // No switcher is bound during construction; that waits for active to change, as activeChanged
    // is not called here.
    activeConnection = active.changed.connect ([this] (bool a)
                                               { activeChanged (a); });
}

ZantorSystemPanel::TimeAndDatePanel::~TimeAndDatePanel()
{
    // The connection and the binding run lambdas that capture this, so both are cut before the
    // controls they update are destroyed.
    activeConnection.disconnect();
    model.stopFollowing();
    clockSwitch.removeListener (this);
    autoDetectButton.removeListener (this);
    timeZoneList.removeListener (this);
}

void ZantorSystemPanel::TimeAndDatePanel::activeChanged (bool isActive)
{
    model.followKeyWhile (isActive, selectedDevice, emptySessionKey, [this] (UID uid)
                          { deviceChanged (uid); });
    setVisible (isActive);
}

// The old connections are cleared even for the empty key, where nothing new is bound. Subscribing
// only covers later changes, so the two calls at the end show the values the device holds now.
void ZantorSystemPanel::TimeAndDatePanel::deviceChanged (UID uid)
{
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& device = session.getZantorInfo (uid).device;
    device.timeGet();
    model.connect (device.time24H.changed, [this] (bool)
                   { updateTimeText(); });
    model.connect (device.timeDateTime.changed, [this] (juce::Time)
                   { updateTimeText(); });
    model.connect (device.timeZone.changed, [this] (int row)
                   { timeZoneChanged (row); });
    updateTimeText();
    timeZoneChanged (device.timeZone.get());
}

void ZantorSystemPanel::TimeAndDatePanel::updateTimeText()
{
    const auto& device = session.getZantorInfo (selectedDevice.get()).device;
    const bool twentyFourHours = device.time24H.get();
    // A notification here would reach buttonClicked and flip the model's value again.
    clockSwitch.setToggleState (twentyFourHours, juce::dontSendNotification);

    // Read in the computer's zone, as the remote control reads the switcher's report, so the
    // switcher's own clock digits appear unchanged.
    const auto t = device.timeDateTime.get();
    // Clearing drops the text and its fonts and colours but keeps the justification and word wrap
    // set in the constructor.
    timeText.clear();
    // The short month name gives a first line such as "5 Mar 2024".
    timeText.append (juce::String (t.getDayOfMonth()) + " " + t.getMonthName (true) + " " + juce::String (t.getYear()),
                     AppFonts::getFontWithPointHeight (20.0f, 0), juce::Colours::white);
    timeText.append ("\n");
    timeText.append (clockText (t, twentyFourHours), AppFonts::getFontWithPointHeight (30.0f, 0), juce::Colours::white);
    // The text is drawn by paint and is no component of its own, so nothing else would refresh it.
    repaint();
}

void ZantorSystemPanel::TimeAndDatePanel::timeZoneChanged (int row)
{
    // Row 4 selects id 5. A row the table does not hold selects id 0, which leaves the list with
    // no choice instead of a wrong one.
    const bool inTable = findZantorTimeZone (row) != nullptr;
    timeZoneList.setSelectedId (inTable ? row + 1 : 0, juce::dontSendNotification);
}

void ZantorSystemPanel::TimeAndDatePanel::buttonClicked (juce::Button* button)
{
    auto& device = session.getZantorInfo (selectedDevice.get()).device;
    if (button == &clockSwitch)
    {
        // The model's value, not the switch's: the switch follows the model's changed signal.
        device.time24H.set (!device.time24H.get());
    }
    else if (button == &autoDetectButton)
    {
        // One reading serves both the zone detection and the time that is set, so the offset is
        // worked out for the same instant.
        const auto now = computerTime.clock->wallTime();
        const int row = detectZantorTimeZone (computerTime.zoneName(), now);
        // The zone goes first, so the switcher reads the clock in its new zone.
        if (row >= 0)
            device.timeZone.set (row);
        // The time is set even when no row fits and the zone is left as it was.
        device.timeDateTime.set (now);
    }
}

void ZantorSystemPanel::TimeAndDatePanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &timeZoneList)
        return;
    // The index is -1 when nothing is selected, and then the model is left alone.
    const int row = timeZoneList.getSelectedItemIndex();
    if (row >= 0)
        session.getZantorInfo (selectedDevice.get()).device.timeZone.set (row);
}

void ZantorSystemPanel::TimeAndDatePanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    timeText.draw (g, juce::Rectangle<int> (0, 130, w, 65).toFloat());
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    g.drawText (juce::translate ("The time is set automatically based on the time zone"),
                juce::Rectangle<int> (0, 223, w, 20), juce::Justification::centred, true);
}

void ZantorSystemPanel::TimeAndDatePanel::resized()
{
    const int w = getWidth();
    // A panel narrower than the two 21-pixel margins would otherwise give a negative width.
    const int inner = juce::jmax (0, w - 42);
    // Centres the column between the margins. A width of 636 gives 21 + 72 / 2 = 57; a width of
    // 400 gives -61, and within() cuts the column to the panel's own 400 pixels.
    const int columnX = 21 + (w - 42 - columnWidth) / 2;
    title.setBounds (within (*this, 21, 63, inner, 26));
    clockSwitch.setBounds (within (*this, w - 107, 128, 46, 26));
    clockLabel.setBounds (within (*this, w - 107, 162, 46, 16));
    separator.setBounds (within (*this, columnX, 269, columnWidth, 1));
    timeZoneLabel.setBounds (within (*this, 21, 298, inner, 26));
    timeZoneList.setBounds (within (*this, columnX, 330, columnWidth, 49));
    autoDetectButton.setBounds (within (*this, columnX, 396, columnWidth, 49));
}
