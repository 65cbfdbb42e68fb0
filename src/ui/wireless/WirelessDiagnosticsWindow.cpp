#include "ui/wireless/WirelessDiagnosticsWindow.h"

#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/ToolWindows.h"

WirelessDiagnosticsComponent::WirelessDiagnosticsComponent (HidDevices& hid, Session& s, Pellan2Checker& c,
                                                            sigslot::signal<>& firmwareRequest, Property_Base<bool>& activeFlag)
    : hidDevices (hid)
    , session (s)
    , checker (c)
    , firmwareWindowRequest (firmwareRequest)
    , windowActive (activeFlag)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setSize (standardWidth, standardHeight);
}

WirelessDiagnosticsComponent::~WirelessDiagnosticsComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

std::vector<int> WirelessDiagnosticsComponent::getEligibleDevices (HidDevices& hidDevices, Session& session)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    std::vector<int> eligible;
    for (auto id : hidDevices.getDeviceIds())
    {
        const auto info = hidDevices.getDeviceInfo (id);
        if (!info.has_value() || !(isReceiverProductId (info->productId) || isTransmitterProductId (info->productId)))
            continue;
        if (!isDeviceExcluded (hidDevices, session, id))
            eligible.push_back (id);
    }
    return eligible;
}

bool WirelessDiagnosticsComponent::isDeviceExcluded (HidDevices& hidDevices, Session& session, int deviceId)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto info = hidDevices.getDeviceInfo (deviceId);
    if (!info.has_value())
        return true;

    // A docked Varnel unit answers to its case, not to the wizard's tests.
    const auto key = makeDeviceKey (info->productId, deviceId);
    if (key.deviceClass != DeviceClass::varnelRx && key.deviceClass != DeviceClass::varnelTx)
        return false;
    return session.getDeviceState (key).wireless.nestraPresent.get();
}

void WirelessDiagnosticsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff222222));
}

//==============================================================================
WirelessDiagnosticsWindow::WirelessDiagnosticsWindow (HidDevices& hidDevices, Session& session, Pellan2Checker& checker,
                                                      sigslot::signal<>& firmwareWindowRequest)
    : ToolWindow (juce::Colour (0x00000000), titleBarHeight)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    content = std::make_unique<WirelessDiagnosticsComponent> (hidDevices, session, checker, firmwareWindowRequest, active);
    holdContent (*content);

    exitConnection = content->exitRequest.connect ([this]
                                                   {
        removeFromDesktop();
        if (active.get())
            active.set (false); });
}

WirelessDiagnosticsWindow::~WirelessDiagnosticsWindow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    exitConnection.disconnect();
    clearContentComponent();
    content.reset();
}

void WirelessDiagnosticsWindow::showAround (juce::Component& around)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    bringUpToolWindow (*this, around);
    if (!active.get())
        active.set (true);
}
