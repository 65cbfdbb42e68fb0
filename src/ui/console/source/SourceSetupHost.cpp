/*
 * Turns a change of the selected console into a visible setup page. The binding's callback runs
 * showPageFor, which has getPage build the page on first need and then sets the visibility of each
 * built page by comparing it with findPage's answer. The pages array is the shared state, indexed
 * by the device class less one. Bounds reach a page when it is built and afterwards through
 * resized.
 */
#include "ui/console/source/SourceSetupHost.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"

SourceSetupHost::SourceSetupHost (SyncTree& syncTree, TdSyncTypes::Radio& radioRecord, ChanConfigPopup& configPopup,
                                  CorvanePropertyEngine& propertyEngine, const SourceSetupConsoleContext& context,
                                  Property_Base<BaseSessionInfo::UID>& selectedDevice)
    : tree (syncTree)
    , radio (radioRecord)
    , popup (configPopup)
    , engine (propertyEngine)
    , consoleContext (context)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);

    selectionBinding.followKey (selectedDevice, [this] (BaseSessionInfo::UID key)
                                { showPageFor (key); });
}

SourceSetupHost::~SourceSetupHost()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    selectionBinding.stopFollowing();
}

SourceSetupBase& SourceSetupHost::getPage (uint32_t deviceClass)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Clamped so that the index stays within the array whatever class is asked for: 2 gives index
    // 1, while 0 gives index 0 and 7 gives index 2.
    const auto index = (size_t)juce::jlimit ((int)DeviceClass::halvex, (int)DeviceClass::quelby, (int)deviceClass) - 1;
    auto& page = pages[index];
    if (page == nullptr)
    {
        const std::array<ChanConfigCompBase*, 3> channelPages{&popup.getHalvexPage(), &popup.getBriskoPage(), &popup.getQuelbyPage()};
        auto& channelPage = *channelPages[index];
        const SourceSetupContext context{tree, radio, channelPage.closeColourSelector, popup.selectedChannel, channelPage.channelColourChanged, engine};
        page = makeSourceSetupPage ((uint32_t)index + 1, context, consoleContext);
        addChildComponent (*page);
        page->setBounds (getLocalBounds());
    }
    return *page;
}

SourceSetupBase* SourceSetupHost::findPage (uint32_t deviceClass) const noexcept
{
    if (deviceClass < DeviceClass::halvex || deviceClass > DeviceClass::quelby)
        return nullptr;
    return pages[deviceClass - 1].get();
}

void SourceSetupHost::showPageFor (BaseSessionInfo::UID key)
{
    // A device that is no console must not reach getPage, whose clamping would build a page for it
    // all the same; findPage then returns null and the loop hides every built page.
    if (key.deviceClass >= DeviceClass::halvex && key.deviceClass <= DeviceClass::quelby)
        getPage (key.deviceClass);
    for (auto& page : pages)
        if (page != nullptr)
            page->setVisible (page.get() == findPage (key.deviceClass));
}

SourceSetupBase* SourceSetupHost::getShownPage()
{
    for (auto& page : pages)
        if (page != nullptr && page->isVisible())
            return page.get();

    return nullptr;
}

void SourceSetupHost::resized()
{
    for (auto& page : pages)
        if (page != nullptr)
            page->setBounds (getLocalBounds());
}
