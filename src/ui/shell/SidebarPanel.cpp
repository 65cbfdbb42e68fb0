/*
 * Builds the sidebar column and lays it out in one of two states, chosen by `selectedDevice`. With
 * no selection the scrolling device list fills the column; with one, the viewport shrinks to the
 * height of the selected tile and the footer may take the bottom. A change of the selection or of
 * the device list runs updateOtherDevices, which sets the footer and scroll bar and ends in
 * resized; new bounds of the selected tile go straight to resized.
 */
#include "ui/shell/SidebarPanel.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/shell/MainComponent.h"

SidebarPanel::SidebarPanel (Session& owningSession, HidDevices& hid, UsbDeviceWatch& watch, sigslot::signal<>& deviceListChanged,
                            sigslot::signal<>& showFirmwareUpdate, Property_Base<UID>& selected, Property_Base<UID>& pageDevice,
                            Property_Base<HalvexUIMode>& halvexUIMode, DeviceListPanel::StorageVolumes& storageVolumes,
                            ApplicationSettings& settings, Property_Base<juce::Colour>& frame, Clock& clock)
    : session (owningSession)
    , hidDevices (hid)
    , usbWatch (watch)
    , selectedDevice (selected)
    , frameColour (frame)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    deviceList = std::make_unique<DeviceListPanel> (session, hidDevices, usbWatch, deviceListChanged, showFirmwareUpdate, selectedDevice,
                                                    pageDevice, halvexUIMode, storageVolumes, settings, clock);
    footer = std::make_unique<OtherDevices> (selectedDevice);

    setOpaque (true);
    // The false leaves ownership with `deviceList`, so the viewport never deletes the list.
    viewport.setViewedComponent (deviceList.get(), false);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, AppColours::get (5));
    addAndMakeVisible (viewport);
    addChildComponent (*footer);

    connections.emplace_back (deviceList->selectedTileBounds.changed.connect ([this] (juce::Rectangle<int>)
                                                                              { resized(); }));
    connections.emplace_back (selectedDevice.changed.connect ([this] (UID)
                                                              { updateOtherDevices(); }));
    connections.emplace_back (deviceListChanged.connect ([this]
                                                         { updateOtherDevices(); }));
    connections.emplace_back (frameColour.changed.connect ([this] (juce::Colour)
                                                           { repaint(); }));
    updateOtherDevices();
}

SidebarPanel::~SidebarPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The connections go first, as their lambdas use the footer and list deleted below. The
    // viewport lets go of the list before it dies.
    connections.clear();
    viewport.setViewedComponent (nullptr, false);
    footer.reset();
    deviceList.reset();
}

void SidebarPanel::updateOtherDevices()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const bool selected = selectedDevice.get() != MainComponent::noDeviceKey;
    const int n = (int)getConnectedDeviceList (session, hidDevices, usbWatch).size();
    // One is taken off for the selection: three devices show 2, while a single one hides the
    // footer and sets 0.
    const bool showFooter = selected && n >= 2;
    footer->setVisible (showFooter);
    footer->otherCount.set (showFooter ? n - 1 : 0);
    // The last two arguments also stop wheel scrolling while the bar is hidden.
    viewport.setScrollBarsShown (!selected, false, false, false);
    // The footer can appear or go without a change of the panel's size, so the layout is run by
    // hand.
    resized();
}

void SidebarPanel::paint (juce::Graphics& g)
{
    g.fillAll (frameColour.get());
}

void SidebarPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    if (selectedDevice.get() == MainComponent::noDeviceKey)
    {
        viewport.setBounds (0, 0, w, h);
        return;
    }
    viewport.setViewPosition (0, 0);
    const int top = juce::jmin (h, deviceList->selectedTileBounds.get().getHeight() + 1);
    viewport.setBounds (0, 0, w, top);
    if (footer->isVisible())
    {
        // The footer is 80 high, or whatever the tile leaves: with h = 150 and a tile of 96, top
        // is 97 and the footer gets 53.
        const int m = juce::jmin (h - top, 80);
        footer->setBounds (0, h - m, w, m);
    }
}
