#pragma once

#include "transport/hid/HidBackend.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

/** A report connection over a hidraw file descriptor (or anything that delivers one report
    per read, such as a SOCK_SEQPACKET socket). Takes ownership of the descriptor. */
class LinuxHidrawConnection final : public HidConnection
{
public:
    /** Wraps fd; numberedReports tells whether the device's reports start with a report id
        (when not, reads get a 0 put in front). The lengths are those of the descriptor. */
    LinuxHidrawConnection (int fd, bool numberedReports, uint32_t outputReportLength, uint32_t inputReportLength);
    ~LinuxHidrawConnection() override;

    uint32_t outputReportLength() const override { return outputLength; }
    uint32_t inputReportLength() const override { return inputLength; }
    HidIoResult writeReport (const uint8_t* report, size_t length, int timeoutMs) override;
    HidIoResult readReport (uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) override;
    void cancel() override;

private:
    /** Waits until fd is ready for events or cancel(); ok, timedOut, cancelled or failed. */
    HidIoResult waitFor (short events, int timeoutMs);

    const int fd;
    int cancelFd = -1;
    const bool numbered;
    const uint32_t outputLength;
    const uint32_t inputLength;
    std::atomic<bool> cancelled{false};
};

/** The HID backend of Linux: interfaces are listed from <sysfs>/class/hidraw, their
    properties read from the HID device's sysfs directory (uevent, report_descriptor) and
    its USB ancestors (bcdDevice, bInterfaceNumber); reports go through <dev>/hidrawN.
    Listing reads no descriptor and opens nothing. */
class LinuxHidrawBackend final : public HidBackend
{
public:
    /** Opens a device node for reading and writing; returns a descriptor, or -1 with errno set. */
    using NodeOpener = std::function<int (const juce::String& devicePath)>;

    /** Returns 0 when this process may open a device node for reading and writing, else the
        errno that says why not. */
    using NodeAccessCheck = std::function<int (const juce::String& devicePath)>;

    /** The udev rule, shipped with the application, that gives the user at the seat access
        to the maker's hidraw and USB device nodes, which otherwise belong to root. */
    static constexpr const char* udevRuleFileName = "70-velk-devices.rules";

    /** Uses the sysfs tree under sysfsRoot and the device nodes under devRoot; openNode
        defaults to open(2) with O_RDWR | O_CLOEXEC, checkNode to faccessat(2) for reading
        and writing with the effective ids. */
    explicit LinuxHidrawBackend (juce::File sysfsRoot = juce::File ("/sys"),
                                 juce::File devRoot = juce::File ("/dev"),
                                 NodeOpener openNode = {},
                                 NodeAccessCheck checkNode = {});

    std::vector<HidInterfaceInfo> enumerateInterfaces() override;
    uint16_t readUsagePage (const juce::String& path) override;
    std::optional<juce::String> readSerialNumber (const juce::String& path) override;
    std::optional<uint16_t> readReleaseNumber (const juce::String& path) override;
    juce::String findSiblingInterface (const juce::String& path, int interfaceNumber) override;
    HidAccess checkAccess (const juce::String& path) override;
    std::unique_ptr<HidConnection> open (const juce::String& path, HidAccess& access) override;
    /** Follows the kernel's hidraw device events. */
    std::unique_ptr<ChangeWatch> watchInterfaces (ChangeWatch::Notice notice) override;

private:
    struct Node
    {
        juce::File hidDevice; // the HID device's sysfs directory, symbolic links resolved
        juce::String hidraw;  // "hidraw3"
    };

    std::optional<Node> findNode (const juce::String& path);
    std::optional<juce::String> readUevent (const juce::String& path, const juce::String& key);

    const juce::File sysfsRoot;
    const juce::File devRoot;
    NodeOpener openNode;
    NodeAccessCheck checkNode;
    struct ListedEntry
    {
        std::string linkTarget;
        HidInterfaceInfo info;
        Node node;
    };

    std::mutex listingLock;
    std::map<std::string, ListedEntry> listingCache; // by class entry path, from the last listing
    std::mutex nodesLock;
    std::map<juce::String, Node> nodes; // by HID device name, from the last listing
};
