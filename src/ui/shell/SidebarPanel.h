#pragma once

// The left column of the main window: the device list in a viewport, and while a device is
// selected the footer that counts the others. Selecting a tile collapses the column to that
// tile; a click on the footer clears the selection and the whole list comes back.
//
// Message thread only.

#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/OtherDevices.h"

#include <memory>
#include <vector>

class SidebarPanel : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    /** None of the references is owned; `frameColour` is the column's background. `clock`
        times the tiles' waits. */
    SidebarPanel (Session& session, HidDevices& hidDevices, UsbDeviceWatch& usbWatch, sigslot::signal<>& deviceListChanged,
                  sigslot::signal<>& showFirmwareUpdate, Property_Base<UID>& selectedDevice, Property_Base<UID>& pageDevice,
                  Property_Base<HalvexUIMode>& halvexUIMode, DeviceListPanel::StorageVolumes& storageVolumes, ApplicationSettings& settings,
                  Property_Base<juce::Colour>& frameColour, Clock& clock = Clock::system());
    /** Deletes the footer, then the list. */
    ~SidebarPanel() override;

    /** Shows the footer with the count of the other devices while a device is selected and
        others are connected, and sets the scroll bar for the state. */
    void updateOtherDevices();

    void paint (juce::Graphics& g) override;
    void resized() override;

    DeviceListPanel& getDeviceList() noexcept { return *deviceList; }
    OtherDevices& getFooter() noexcept { return *footer; }
    juce::Viewport& getViewport() noexcept { return viewport; }

private:
    Session& session;
    HidDevices& hidDevices;
    UsbDeviceWatch& usbWatch;
    Property_Base<UID>& selectedDevice;
    Property_Base<juce::Colour>& frameColour;
    juce::Viewport viewport;
    std::unique_ptr<DeviceListPanel> deviceList;
    std::unique_ptr<OtherDevices> footer;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidebarPanel)
};
