#include "ui/console/source/SourceSetupHost.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"

SourceSetupHost::SourceSetupHost (SyncTree& tree, TdSyncTypes::Radio& radio, ChanConfigPopup& popup, CorvanePropertyEngine& engine,
                                  const SourceSetupConsoleContext& consoleContext, Property_Base<BaseSessionInfo::UID>& selectedDevice)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);

    const std::array<ChanConfigCompBase*, 3> channelPages{&popup.getHalvexPage(), &popup.getBriskoPage(), &popup.getQuelbyPage()};
    for (uint32_t deviceClass = DeviceClass::halvex; deviceClass <= DeviceClass::quelby; ++deviceClass)
    {
        auto& channelPage = *channelPages[deviceClass - 1];
        const SourceSetupContext context{tree,
                                         radio,
                                         channelPage.closeColourSelector,
                                         popup.selectedChannel,
                                         channelPage.channelColourChanged,
                                         engine};
        pages[deviceClass - 1] = makeSourceSetupPage (deviceClass, context, consoleContext);
        addChildComponent (*pages[deviceClass - 1]);
    }

    selectionConnection = selectedDevice.changed.connect ([this] (BaseSessionInfo::UID key)
                                                          { showPageFor (key); });
    showPageFor (selectedDevice.get());
}

SourceSetupHost::~SourceSetupHost()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    selectionConnection.disconnect();
}

void SourceSetupHost::showPageFor (BaseSessionInfo::UID key)
{
    for (uint32_t deviceClass = DeviceClass::halvex; deviceClass <= DeviceClass::quelby; ++deviceClass)
        pages[deviceClass - 1]->setVisible (key.deviceClass == deviceClass);
}

SourceSetupBase* SourceSetupHost::getShownPage()
{
    for (auto& page : pages)
        if (page->isVisible())
            return page.get();

    return nullptr;
}

void SourceSetupHost::resized()
{
    for (auto& page : pages)
        page->setBounds (getLocalBounds());
}
