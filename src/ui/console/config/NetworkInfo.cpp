/*
 * Shows a console's network settings as rows of name and value labels that follow the record. The
 * constructor builds the labels, listens to the five text properties and the DHCP flag, then calls
 * the change handlers itself, so first values and later changes take the same path through
 * showText. Nothing is written back to the record. The two subclasses at the end differ only in
 * the footer text.
 */
#include "ui/console/config/NetworkInfo.h"

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
// Untranslated keys, looked up when the page is built. The first five stand in the order of
// `addresses`, so one index serves the name, the value and the property; DHCP comes last and has
// no entry there.
constexpr const char* rowNames[NetworkInfo::numRows] = {"IP Address", "Subnet Mask", "Gateway", "Primary DNS", "Secondary DNS", "DHCP"};
constexpr int dhcpRow = 5;

void setUpRowLabel (juce::Label& label, juce::Justification justification)
{
    label.setFont (AppFonts::getFontWithPointHeight (23.0f, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (justification);
    label.setEditable (false);
}
} // namespace

NetworkInfo::NetworkInfo (TdSyncTypes::Network& record)
    : network (record)
    , addresses{&record.ipAddress, &record.subnetMask, &record.gateway, &record.primaryDns, &record.secondaryDns}
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);

    for (int row = 0; row < numRows; ++row)
    {
        auto& name = names[(size_t)row];
        setUpRowLabel (name, juce::Justification::centredRight);
        name.setText (juce::translate (rowNames[row]), juce::dontSendNotification);
        addAndMakeVisible (name);

        auto& value = values[(size_t)row];
        setUpRowLabel (value, juce::Justification::centredLeft);
        // The value is spoken through its name label's description (see showText), so a screen
        // reader doesn't meet it twice.
        value.setAccessible (false);
        addAndMakeVisible (value);
    }

    footer.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    footer.setColour (juce::Label::textColourId, AppColours::get (64));
    footer.setJustificationType (juce::Justification::centred);
    footer.setEditable (false);
    footer.setOpaque (false);
    addAndMakeVisible (footer);

    for (auto* address : addresses)
        textListeners.listen (*address, *this);
    flagListeners.listen (network.wifiDHCP, *this);

    // Listening reports only later changes, so the values already held are fetched here.
    for (auto* address : addresses)
        syncPropertyChanged (*address);
    syncPropertyChanged (network.wifiDHCP);
}

NetworkInfo::~NetworkInfo()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    textListeners.clear();
    flagListeners.clear();
}

void NetworkInfo::showText (int row, const juce::String& text)
{
    values[(size_t)row].setText (text, juce::dontSendNotification);
    names[(size_t)row].setDescription (text);
}

// The property is recognised by its address, not its content, so two rows holding the same text
// can't be confused. One that isn't in the table changes nothing.
void NetworkInfo::syncPropertyChanged (SyncPropertyBase<juce::String>& property)
{
    for (int row = 0; row < (int)addresses.size(); ++row)
        if (&property == addresses[(size_t)row])
            showText (row, addresses[(size_t)row]->get());
}

void NetworkInfo::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (&property == &network.wifiDHCP)
        showText (dhcpRow, juce::translate (network.wifiDHCP.get() ? "ON" : "OFF"));
}

// Rows are 32 apart and mirrored about the centre line. At width 600, c is 300: names span 44 to
// 278, values 323 to 557. The DHCP row starts at 53 + 160 = 213 and ends at 246, 30 above the
// footer.
void NetworkInfo::resized()
{
    const int c = getWidth() / 2;
    for (int row = 0; row < numRows; ++row)
    {
        const int height = row == dhcpRow ? 33 : 32;
        names[(size_t)row].setBounds (c - 256, 53 + 32 * row, 234, height);
        values[(size_t)row].setBounds (c + 23, 53 + 32 * row, 234, height);
    }
    footer.setBounds (c - 222, 276, 445, 31);
}

// The base constructor has already styled and added the footer, so only its text is set here.
NetworkInfoHalvex::NetworkInfoHalvex (TdSyncTypes::Network& record)
    : NetworkInfo (record)
{
    footer.setText (juce::translate ("Network can be configured from your Halvex"), juce::dontSendNotification);
}

NetworkInfoBrisko::NetworkInfoBrisko (TdSyncTypes::Network& record)
    : NetworkInfo (record)
{
    footer.setText (juce::translate ("Network can be configured from your Brisko"), juce::dontSendNotification);
}
