/*
 * Scans a virtual backend whose device refuses access, and checks that the alert listening to
 * those scans shows one message naming the device and the rule file, and falls silent once it is
 * destroyed.
 */
#include "core/DeviceAccessAlert.h"

#include "core/ErrorAlert.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/LinuxHidrawBackend.h"

#include <gtest/gtest.h>

namespace
{
struct RecordingAlert final : ErrorAlert
{
    juce::StringArray titles, messages;
    // The callback is ignored; the two texts of one call land at the same index in both arrays.
    void show (const juce::String& title, const juce::String& message, std::function<void()>) override
    {
        titles.add (title);
        messages.add (message);
    }
};
} // namespace

TEST (DeviceAccessAlert, NamesEachRefusedDeviceAndTheRuleThatAllowsIt)
{
    emulators::VirtualHidBackend backend;
    emulators::VirtualHidDeviceDescription halvex;
    halvex.path = "hid-a";
    halvex.productId = 48;
    backend.plug (halvex)->setFaults ({.permissionDenied = true});

    HidDevices devices (backend);
    devices.stopTimer();
    RecordingAlert alert;
    auto shown = std::make_unique<DeviceAccessAlert> (devices, alert);
    // Scanning for twice the reporting threshold makes the single message expected below also
    // prove that a lasting refusal is not reported again.
    for (int i = 0; i < HidDevices::accessDeniedScansBeforeReport * 2; ++i)
        devices.scan();

    ASSERT_EQ (alert.messages.size(), 1);
    EXPECT_EQ (alert.titles[0], DeviceAccessAlert::title());
    const auto& message = alert.messages[0];
    EXPECT_TRUE (message.contains ("the Halvex")) << message;
    EXPECT_TRUE (message.contains (LinuxHidrawBackend::udevRuleFileName)) << message;
    EXPECT_TRUE (message.contains ("scripts/setup")) << message;
    EXPECT_TRUE (message.contains ("/etc/udev/rules.d/")) << message;

    // The second unit has its own path and serial number, so the silence cannot be put down to its
    // refusal having been reported already.
    shown.reset();
    emulators::VirtualHidDeviceDescription other = halvex;
    other.path = "hid-b";
    other.serialNumber = "B";
    backend.plug (other)->setFaults ({.permissionDenied = true});
    for (int i = 0; i < HidDevices::accessDeniedScansBeforeReport; ++i)
        devices.scan();
    EXPECT_EQ (alert.messages.size(), 1) << "nothing is shown once the alert is gone";
}
