/*
 * Joins the registry's refusal signal to the alert, building the text from the reported model name
 * on each report.
 */
#include "core/DeviceAccessAlert.h"

#include "core/ApplicationFolders.h"
#include "core/ErrorAlert.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/LinuxHidrawBackend.h"

DeviceAccessAlert::DeviceAccessAlert (HidDevices& devices, ErrorAlert& alertToUse)
    : alert (alertToUse)
{
    // The handler uses this object, so the scoped connection is a member and ends with it; the
    // alert must outlive both.
    refused = devices.deviceAccessDenied.connect ([this] (const juce::String& name)
                                                  { alert.show (title(), messageFor (name), nullptr); });
}

juce::String DeviceAccessAlert::title()
{
    return "No access to a device";
}

juce::String DeviceAccessAlert::messageFor (const juce::String& deviceName)
{
    const juce::String app (applicationName);
    const juce::String rule (LinuxHidrawBackend::udevRuleFileName);
    // An empty model name becomes "device", so the text still reads "may not open the device that
    // is plugged in".
    const auto device = deviceName.isNotEmpty() ? deviceName : juce::String ("device");
    return app + " may not open the " + device + " that is plugged in: its device node belongs to another user.\n\n" + "Install the udev rule " + rule + " that comes with " + app + ": run scripts/setup from " + app + "'s source folder, or as root copy packaging/udev/" + rule + " to /etc/udev/rules.d/ and run " + "\"udevadm control --reload-rules && udevadm trigger\". Then unplug the " + device + " and plug it in again.";
}
