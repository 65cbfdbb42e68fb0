#include "ui/switcher/settings/ZantorTimeAndDatePanel.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"

ZantorSystemPanel::TimeAndDatePanel::TimeAndDatePanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    activeConnection = active.changed.connect ([this] (bool a)
                                               { activeChanged (a); });
    setVisible (false);
}

ZantorSystemPanel::TimeAndDatePanel::~TimeAndDatePanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    activeConnection.disconnect();
}

void ZantorSystemPanel::TimeAndDatePanel::activeChanged (bool isActive)
{
    setVisible (isActive);
}
