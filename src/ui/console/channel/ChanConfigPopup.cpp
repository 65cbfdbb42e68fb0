#include "ui/console/channel/ChanConfigPopup.h"

#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "ui/common/AppColours.h"

ChanConfigPopup::ChanConfigPopup (HidDevices& hid, Property_Base<BaseSessionInfo::UID>& selectedDevice,
                                  Property_Base<bool>& interfaceEnabled, sigslot::signal<>& advancedOff,
                                  sigslot::signal<>& deletePreset, sigslot::signal<>& savePreset)
    : CoveringDialog ("Channel Configuration", AppColours::get (2), true, &interfaceEnabled)
    , hidDevices (hid)
    , advancedOffConfirmed (advancedOff)
    , deletePresetConfirmed (deletePreset)
    , savePresetRequested (savePreset)
{
    selectionConnection = selectedDevice.changed.connect ([this] (BaseSessionInfo::UID key)
                                                          { onDeviceSelected (key); });
    onDeviceSelected (selectedDevice.get());
}

ChanConfigPopup::~ChanConfigPopup()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A window may hold no children of its own when it goes.
    if (sourceSetup != nullptr)
        removeChildComponent (sourceSetup.get());
}

void ChanConfigPopup::setSourceSetup (std::unique_ptr<juce::Component> sourceSetupToOwn)
{
    if (sourceSetup != nullptr)
        removeChildComponent (sourceSetup.get());

    sourceSetup = std::move (sourceSetupToOwn);

    if (sourceSetup != nullptr)
        juce::Component::addAndMakeVisible (sourceSetup.get());

    resized();
}

void ChanConfigPopup::resized()
{
    CoveringDialog::resized();

    if (sourceSetup != nullptr)
        sourceSetup->setBounds (getLocalBounds().withHeight (getHeight() / 2));
}

void ChanConfigPopup::onDeviceSelected (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A channel of a device that is gone (or no device at all) cannot stay open.
    if (!hidDevices.getDeviceInfo (key.id).has_value())
        showRequest (false);
}

void ChanConfigPopup::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x99));
}
