#pragma once

#include "emulators/ChangeNotices.h"
#include "transport/hid/HidBackend.h"
#include "transport/hid/SupportedModels.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace emulators
{
/** Faults a virtual HID device can be told to show. */
struct VirtualHidFaults
{
    bool openFails = false;           ///< open() gives nullptr
    bool permissionDenied = false;    ///< checkAccess() and open() refuse this user, as EACCES does
    bool writeTimesOut = false;       ///< writes hang until their time-out, a cancel or releaseBlockedWrites(), then fail
    bool serialUnreadable = false;    ///< readSerialNumber() gives nothing
    bool releaseUnreadable = false;   ///< readReleaseNumber() gives nothing
    bool usagePageUnreadable = false; ///< readUsagePage() gives 0xFFFF
};

/** What a virtual HID interface looks like to the registry. */
struct VirtualHidDeviceDescription
{
    juce::String path; ///< identity; unique among plugged devices
    uint16_t vendorId = makerUsbVendorId;
    uint16_t productId = 0;
    uint16_t usagePage = 0xFF00;
    juce::String serialNumber;
    uint16_t releaseNumber = 0x0100;
    juce::String siblingInterface;    ///< what findSiblingInterface() gives (any interface number)
    uint32_t outputReportLength = 65; ///< report id byte included, as the registry counts it
    uint32_t inputReportLength = 65;

    /** Takes the usage page and report lengths from a report descriptor. */
    VirtualHidDeviceDescription& withReportDescriptor (const std::vector<uint8_t>& descriptor);
};

/** One scripted HID interface. Emulators answer requests by installing an output handler
    that calls sendInputReport(); tests inspect outputReports() and inject faults. All
    members may be called from any thread. */
class VirtualHidDevice
{
public:
    /** Called for every written output report (byte 0 = report id, full report length), on
        the writing thread, with no lock of the device held. */
    using OutputHandler = std::function<void (VirtualHidDevice& device, const std::vector<uint8_t>& report)>;

    explicit VirtualHidDevice (VirtualHidDeviceDescription deviceDescription);

    const VirtualHidDeviceDescription deviceDescription;

    /** Delivers one input report (byte 0 = report id) to every open connection; dropped
        when none is open, as a real device's reports are. */
    void sendInputReport (std::vector<uint8_t> report);

    /** Delivers report id followed by data. */
    void sendInputReport (uint8_t reportId, const std::vector<uint8_t>& data);

    /** Installs the handler of written output reports (nullptr for none). Returns once no
        other thread is inside the handler it replaces, so an emulator that removes its
        handler may then go while a device thread still writes. */
    void setOutputHandler (OutputHandler handler);

    /** Returns every output report written so far, oldest first. */
    std::vector<std::vector<uint8_t>> outputReports() const;

    /** Replaces the faults. */
    void setFaults (const VirtualHidFaults& faults);

    /** Returns the current faults. */
    VirtualHidFaults faults() const;

    /** Returns the number of connections open now. */
    int openConnections() const;

    /** Returns how many times the interface has been opened. */
    int timesOpened() const;

    /** Waits until at least count writes hang in writeTimesOut; false after timeoutMs. */
    bool waitForBlockedWrites (int count, int timeoutMs);

    /** Returns the number of writes hanging in writeTimesOut now. */
    int writesHanging() const;

    /** Ends every hanging write now (they fail as timed out). */
    void releaseBlockedWrites();

    /** Waits until every open connection has taken all delivered input reports and is
        waiting for the next one; false after timeoutMs. */
    bool waitUntilDrained (int timeoutMs);

    /** Returns true while the device is plugged in. */
    bool isPlugged() const;

private:
    friend class VirtualHidBackend;
    friend class VirtualHidConnection;

    struct Inbox
    {
        std::mutex lock;
        std::condition_variable changed;
        std::deque<std::vector<uint8_t>> reports;
        bool cancelled = false;
        bool gone = false;
        int releaseGeneration = 0;
        int readersWaiting = 0;
    };

    std::shared_ptr<Inbox> connect();
    void disconnect (const std::shared_ptr<Inbox>& inbox);
    void setUnplugged();
    void releaseAll (bool unplugged);

    mutable std::mutex lock;
    std::condition_variable blockedChanged;
    std::vector<std::shared_ptr<Inbox>> inboxes;
    std::vector<std::vector<uint8_t>> written;
    OutputHandler outputHandler;
    // The threads inside a handler call; setOutputHandler waits for the others to leave.
    std::vector<std::thread::id> handlerThreads;
    std::condition_variable handlerLeft;
    VirtualHidFaults currentFaults;
    int opened = 0;
    int blockedWrites = 0;
    bool plugged = true;
};

/** A HID backend of scripted devices for tests and device emulators: plug and unplug
    devices, then let the registry find them on its next scan. */
class VirtualHidBackend final : public HidBackend
{
public:
    /** Plugs a device in (replacing one with the same path) and returns it for scripting. */
    std::shared_ptr<VirtualHidDevice> plug (VirtualHidDeviceDescription deviceDescription);

    /** Unplugs the device: it leaves the listing and its open connections fail. */
    void unplug (const juce::String& path);

    /** Returns the plugged device with this path, or nullptr. */
    std::shared_ptr<VirtualHidDevice> device (const juce::String& path) const;

    /** Returns how many times the interfaces were listed. */
    int enumerations() const;

    /** Returns how many times a usage page, serial number or release number was read. */
    int propertyReads() const;

    /** Makes the backend announce changes, as a platform with device events does: from then
        on watchInterfaces gives a watch, and plug and unplug notify every live watch. Off by
        default, which leaves the registry polling. */
    void announceChanges (bool on = true);

    /** Returns how many watches are live. */
    int liveWatches() const;

    std::vector<HidInterfaceInfo> enumerateInterfaces() override;
    uint16_t readUsagePage (const juce::String& path) override;
    std::optional<juce::String> readSerialNumber (const juce::String& path) override;
    std::optional<uint16_t> readReleaseNumber (const juce::String& path) override;
    juce::String findSiblingInterface (const juce::String& path, int interfaceNumber) override;
    HidAccess checkAccess (const juce::String& path) override;
    std::unique_ptr<HidConnection> open (const juce::String& path, HidAccess& access) override;
    std::unique_ptr<ChangeWatch> watchInterfaces (ChangeWatch::Notice notice) override;

private:
    ChangeNotices notices;
    mutable std::mutex lock;
    std::vector<std::shared_ptr<VirtualHidDevice>> devices; // in plug order
    int enumerationCount = 0;
    int propertyReadCount = 0;
};
} // namespace emulators
