#pragma once

// An emulated console on the session's tree with the engine's console records, and the
// console container connected as the main component connects it.

#include "ConsoleAudioSetupRig.h"

#include "core/ConsoleSyncRecords.h"
#include "ui/common/LockoutOverlays.h"
#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/console/quelby/QuelbyAudioSetup.h"

#include <memory>

namespace console_container_tests
{
using namespace console_audio_setup_tests;

/** Adds the nodes the container and the home panel watch, which the shaped state lacks. */
inline void addStatusNodes (juce::ValueTree& state)
{
    auto system = state.getChildWithName ("SYSTEM");
    system.setProperty ("transferModeType", 0, nullptr);
    system.setProperty ("disableAllPhysicalButtons", false, nullptr);
    system.setProperty ("systemChannelSelected", 0, nullptr);
    system.setProperty ("boardType", 0, nullptr);
    for (int i = 0; i < 3; ++i)
        appendChild (system, "STORAGEVOLUME").setProperty ("storageVolumeInserted", false, nullptr);
    appendChild (state, "RECORDER").setProperty ("recordState", 0, nullptr);
    appendChild (state, "PADRECORDER").setProperty ("padRecordState", 0, nullptr);
    auto show = appendChild (state, "CURRENTSHOW");
    show.setProperty ("currentShowIcon", 0, nullptr);
    show.setProperty ("currentShowName", "Show", nullptr);
    auto control = appendChild (state, "SHOWCONTROL");
    control.setProperty ("showControlImport", -1, nullptr);
    control.setProperty ("showControlLockoutCorvane", false, nullptr);
    control.setProperty ("showControlExport", false, nullptr);
}

/** Returns a shape with sources on channels and the status nodes. */
inline std::function<void (juce::ValueTree&)> consoleWith (ChannelSources sources, std::function<void (juce::ValueTree&)> extra = {})
{
    return shapeWith (std::move (sources), {}, [extra] (juce::ValueTree& state)
                      {
        addStatusNodes (state);
        if (extra)
            extra (state); });
}

struct ConsoleContainerRig : ConsoleAudioSetupRig
{
    Property_Base<UID> selectedDevice{emptySessionKey};
    Property_Base<HalvexUIMode> uiMode{HalvexUIMode::Home};
    sigslot::signal<> backRequested, recordingsBack;
    sigslot::signal<bool> popupShowRequest, showPresentInfo;
    Property_Base<int> configTab{1}, configButton{7}, mixType{0};
    Property_Base<std::pair<UID, bool>> reconnectSelection{std::pair<UID, bool>{emptySessionKey, false}};
    sigslot::signal<bool> showResetTreeDevice, showQuelbyInfo;
    std::unique_ptr<ConsoleSyncRecords> records;
    std::unique_ptr<HalvexSettings> container;
    std::vector<bool> popupRequests;
    int padsBacks = 0, recordingsBacks = 0;
    std::vector<sigslot::scoped_connection> watches;
    UID consoleKey;

    void TearDown() override
    {
        watches.clear();
        container.reset();
        records.reset();
        ConsoleAudioSetupRig::TearDown();
    }

    /** Plugs and switches on a console of the product with the shape, builds the records. */
    void startConsoleWith (uint16_t productId, std::function<void (juce::ValueTree&)> shape)
    {
        const auto family = consoleFamilyOf (productId);
        deviceClass = (uint32_t)family;
        consoleKey = plugConsole (productId, deviceClass, std::move (shape));
        ASSERT_TRUE (switchOn (consoleKey));
        records = std::make_unique<ConsoleSyncRecords> (consoleTree());
    }

    /** Builds the container, connected; the console's records must exist. */
    void buildContainer (int width = 1000, int height = 700)
    {
        if (records == nullptr)
            records = std::make_unique<ConsoleSyncRecords> (consoleTree());
        container = std::make_unique<HalvexSettings> (*session);
        container->setSize (width, height);
        container->connectConsole ({*records, *hid, selectedDevice, uiMode, interfaceEnabled, backRequested, popupShowRequest,
                                    openChannelConfig, recordingsBack, configTab, configButton, mixType, reconnectSelection,
                                    showResetTreeDevice, showQuelbyInfo, showPresentInfo});
        watches.emplace_back (popupShowRequest.connect ([this] (bool shown)
                                                        { popupRequests.push_back (shown); }));
        watches.emplace_back (container->padsBackRequest.connect ([this]
                                                                  { ++padsBacks; }));
        watches.emplace_back (recordingsBack.connect ([this]
                                                      { ++recordingsBacks; }));
    }

    /** Plugs a bare HID device of a product (no emulated console behind it); returns its key. */
    UID plugBare (uint16_t productId, const juce::String& serial, uint16_t release, bool releaseUnreadable = false)
    {
        emulators::VirtualHidDeviceDescription deviceDescription;
        deviceDescription.path = pathOf (serial);
        deviceDescription.productId = productId;
        deviceDescription.serialNumber = serial;
        deviceDescription.releaseNumber = release;
        auto device = backend.plug (deviceDescription);
        emulators::VirtualHidFaults faults;
        faults.releaseUnreadable = releaseUnreadable;
        device->setFaults (faults);
        device->setOutputHandler ([] (emulators::VirtualHidDevice& d, const std::vector<uint8_t>& report)
                                  {
                                      if (report.size() > 1)
                                          d.sendInputReport (report[0], {report[1], 0x41}); });
        hid->scan();
        return {HidDevices::makeDeviceId (makerUsbVendorId, productId, serial), (uint32_t)consoleFamilyOf (productId)};
    }

    /** Returns true when a child is visible; false for a missing one. */
    static bool shows (const juce::Component* c) { return c != nullptr && c->isVisible(); }

    /** The transfer mode the session's tree holds for the console. */
    int sessionTransferMode() { return (int)sessionNode ({"SYSTEM"}, -1).getProperty ("transferModeType"); }
};
} // namespace console_container_tests
