#include "ui/switcher/settings/ZantorNetworkPanel.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"

ZantorNetworkPanel::ZantorNetworkPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    activeConnection = active.changed.connect ([this] (bool a)
                                               { activeChanged (a); });
    setVisible (false);
}

ZantorNetworkPanel::~ZantorNetworkPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    activeConnection.disconnect();
}

void ZantorNetworkPanel::activeChanged (bool isActive)
{
    setVisible (isActive);
}
