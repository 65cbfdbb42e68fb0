#pragma once

// The "Date and Time" sub-page of the switcher's system page. Shown while `active`.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/settings/ZantorSystemPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class ZantorSystemPanel::TimeAndDatePanel : public juce::Component
{
public:
    TimeAndDatePanel (Session* session, Property_Base<UID>* selectedDevice);
    ~TimeAndDatePanel() override;

    Property_Base<bool> active{false};

    void activeChanged (bool isActive);

private:
    Session& session;
    Property_Base<UID>& selectedDevice;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeAndDatePanel)
};
