#pragma once

// The "Date and Time" sub-page of the switcher's system page: the switcher's date and time
// as it last reported or was given them, its 12/24-hour clock, its time zone, and setting
// zone and clock from the computer's ("Auto-detect"). The page only reads and sets the
// selected switcher's model; the remote control sends every change and writes the
// switcher's answers back.
//
// Message thread only.

#include "ui/common/FillComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/settings/ZantorSystemPanel.h"
#include "ui/switcher/settings/ZantorTimeZoneDetection.h"

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class ZantorSystemPanel::TimeAndDatePanel : public juce::Component,
                                            public juce::Button::Listener,
                                            public juce::ComboBox::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    TimeAndDatePanel (Session* session, Property_Base<UID>* selectedDevice);
    ~TimeAndDatePanel() override;

    /** True while the system page shows this sub-page: it is then bound and visible. */
    Property_Base<bool> active{false};

    /** Where "Auto-detect" reads the computer's clock and zone. */
    ZantorComputerTime computerTime;

    void activeChanged (bool isActive);
    void deviceChanged (UID uid);
    void updateTimeText();
    void timeZoneChanged (int row);

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ToggleButton& getClockSwitch() { return clockSwitch; }
    juce::ComboBox& getTimeZoneList() { return timeZoneList; }
    juce::TextButton& getAutoDetectButton() { return autoDetectButton; }
    /** The date and time text as drawn, the two lines joined by "\n". */
    juce::String getTimeText() const { return timeText.getText(); }

private:
    Session& session;
    Property_Base<UID>& selectedDevice;
    juce::Label title;
    juce::ToggleButton clockSwitch;
    juce::Label clockLabel;
    FillComponent separator{juce::Colour (0xff6c6c6c), FillComponent::rectangle, 3.0f};
    juce::Label timeZoneLabel;
    juce::ComboBox timeZoneList;
    juce::TextButton autoDetectButton;
    juce::AttributedString timeText;
    sigslot::scoped_connection activeConnection;
    RecordBinding model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeAndDatePanel)
};
