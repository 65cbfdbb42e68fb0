#pragma once

#include "sync/Signals.h"
#include "transport/hid/HidBackend.h"
#include "transport/hid/HidDeviceInfo.h"
#include "transport/hid/HidPort.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

/** The one registry through which the application reaches the HID interfaces of the
    maker's devices. Every 250 ms it lists the present interfaces, keeps those of supported
    models, gives each device a stable id and announces arrivals and departures; users then
    open a device through a HidDeviceLease and exchange reports through the registry.
    While no interface of a supported model is present and the platform announces changes
    of the listing, it does not poll: it lists again when told, and polls again from the
    moment something of ours is there.

    Threads: scans, the signals and every change of the maps run on the message thread.
    getDeviceInfo, openDevice, closeDevice, write, read and readReport may be called from
    any thread. The map lock is held only for look-ups; a report transfer holds its port's
    own read or write lock, so a stuck device never holds up another device or the GUI.
    Opening and closing ports is serialised by a lock of its own, so that a device never has
    two ports at once (a second port would collect copies of the first one's replies).
    Lock order: a device's transaction lock, then the open lock, then mapLock, then a port's locks. */
class HidDevices : public juce::Timer, private juce::AsyncUpdater
{
public:
    /** Default wait of a write that the device does not take at once. */
    static constexpr int defaultWriteTimeoutMs = 2000;
    /** Wait of readReport for a report. */
    static constexpr int readReportTimeoutMs = 2;
    /** Scan period. */
    static constexpr int scanIntervalMs = 250;
    /** Scans in a row that must find a supported interface refused to this user before it
        is reported: udev grants the seat's user access a moment after the node appears,
        and listeners connect only after the constructor's scan. */
    static constexpr int accessDeniedScansBeforeReport = 4;

    /** Follows the backend's change notices, scans once (before anybody listens) and starts
        the 250 ms scan timer unless it is idle (see isIdle). */
    explicit HidDevices (HidBackend& backend = HidBackend::system());

    /** Stops scanning, closes every open port and forgets every device, then waits, bounded,
        for the work still held by holdForQueuedWork (which now fails at once). */
    ~HidDevices() override;

    /** Keeps the registry for work queued to one device that outlives the object that
        queued it (see holdForQueuedWork); the work is over when the hold goes. */
    class QueuedWorkHold
    {
    public:
        ~QueuedWorkHold();
        QueuedWorkHold (const QueuedWorkHold&) = delete;
        QueuedWorkHold& operator= (const QueuedWorkHold&) = delete;

    private:
        friend class HidDevices;
        struct State;
        QueuedWorkHold (std::shared_ptr<State> state, int id, uint64_t serial);

        const std::shared_ptr<State> state;
        const int id;
        const uint64_t serial;
    };

    /** The id to hold the registry with for work that is for no one device. */
    static constexpr int noDevice = -1;

    /** Holds the registry for work queued to device id after its object has gone (the
        writes a user made just before), or for other work that outlives its owner (a
        question to a unit, held with noDevice): until the hold goes, the registry's
        destructor waits for it, and the device's next user can wait for it with
        waitForQueuedWork, so that its own requests follow. Release it only once the work no
        longer calls the registry. Any thread. */
    std::shared_ptr<QueuedWorkHold> holdForQueuedWork (int id);

    /** A mark of the work held for device id now, 0 when there is none. Any thread. */
    uint64_t markQueuedWork (int id) const;

    /** Waits until the work held for device id when mark was taken is over, or the registry
        goes (a mark of 0 returns at once). The work waits for its unit: never call this on
        the message thread. */
    void waitForQueuedWork (int id, uint64_t mark) const;

    /** A device entered the registry (message thread, map lock released). */
    sigslot::signal<int> deviceAdded;
    /** A device left the registry (message thread, map lock released). */
    sigslot::signal<int> deviceRemoved;
    /** A supported interface is present but this user may not open it, so it is not
        registered; carries the model name. Emitted once per interface while it stays
        plugged in; the interface is checked again on every scan and registered as soon as
        it may be opened (message thread). */
    sigslot::signal<juce::String> deviceAccessDenied;

    /** Returns the lock that request-and-reply exchanges with one device hold around their
        write and reply wait, so that two exchanges with it never interleave. Each device has
        its own: a unit that does not answer holds up only its own exchanges. Never taken
        inside the registry; take it before any call of the registry. Any thread. */
    std::mutex& transactionLock (int id);

    /** Runs one scan; stops polling when it leaves the registry idle. */
    void timerCallback() override;

    /** Returns true when the last scan found no interface of a supported model and the
        backend announces changes: nothing is polled until it does. Message thread. */
    bool isIdle() const noexcept { return changeWatch != nullptr && !supportedInterfacePresent; }

    /** Updates the registry from a fresh enumeration; announces every removal before any
        addition. Message thread. */
    void scan();

    /** Returns the ids of all registered devices, ascending. Message thread. */
    std::vector<int> getDeviceIds() const;

    /** Returns a copy of the record of a registered id, nothing otherwise. */
    std::optional<HidDeviceInfo> getDeviceInfo (int id) const;

    /** Opens the device, or counts one more opener of an open device. A device that cannot
        be opened stays closed and nothing is counted; one refused to this user is logged
        once until it opens again. Returns whether an opener was counted. */
    bool openDevice (int id);

    /** Counts one opener less and closes the port when none is left. */
    void closeDevice (int id);

    /** Returns true when the id has an open port. */
    bool isOpen (int id) const;

    /** Returns true when an exchange with the registered id, or an open of it, found it
        unplugged, before the next scan takes it out of the registry: work asking it
        questions can tell a unit that has gone from one that answers wrongly. Any thread. */
    bool hasLostDevice (int id) const;

    /** Writes one output report (byte 0 reportId, then the data, zero padded to the output
        report length). False when the id is not open, the data do not fit in the output
        report length minus 1, or the write fails or takes longer than timeoutMs. */
    bool write (int id, uint8_t reportId, const uint8_t* data, uint16_t length, int timeoutMs = defaultWriteTimeoutMs);

    /** Takes the oldest received input report of the open id, waiting up to timeoutMs, and
        copies at most length of the bytes after its report id. False when the id is not
        open or nothing arrived. */
    bool read (int id, uint8_t* buffer, uint8_t length, int timeoutMs);

    /** Takes the oldest received input report, copies at most 255 bytes after its report id
        into buffer and returns the report id; 0 when the id is not open, 255 when nothing
        arrived within timeoutMs. */
    uint8_t readReport (int id, uint8_t* buffer, int timeoutMs = readReportTimeoutMs);

    /** Takes the id out of the registry (closing its port whatever its open count) and
        announces the removal; the next scan registers it again if it is still present.
        Message thread. */
    void removeDevice (int id);

    /** Returns the device id: the low 32 bits of the 64-bit FNV-1a hash of
        "<vendor id>#<product id>#<serial>", the numbers in decimal. */
    static int makeDeviceId (uint16_t vendorId, uint16_t productId, const juce::String& serial);

    /** Returns true when the device shows the product id its model has in its bootloader. */
    static bool isInBootloader (const HidDeviceInfo& info);

    /** Returns the output report id that carries the restart command of the bootloader
        protocol to this device: 2 for an unknown device, one in its bootloader and the
        models that take it there; 0 for the older firmware of the rest. */
    static uint8_t restartReportId (const std::optional<HidDeviceInfo>& info);

    /** Returns true when an interface with this usage page is the one to use for the product. */
    static bool acceptsUsagePage (uint16_t productId, uint16_t usagePage);

    /** Returns the interface number of the sibling USB interface for the product. */
    static int siblingInterfaceNumberForProduct (uint16_t productId);

    /** Returns the sibling interface name in its Windows form ("MI_01", "MI_03", "MI_00"). */
    static juce::String interfaceNameForProduct (uint16_t productId);

private:
    /** A change notice: scans, then polls while something of ours is there. */
    void handleAsyncUpdate() override;

    std::shared_ptr<HidPort> findOpenPort (int id) const;
    void addDevice (const HidInterfaceInfo& iface, uint16_t usagePage);
    bool mayOpen (const HidInterfaceInfo& iface, uint16_t usagePage);
    void eraseAndAnnounce (int id);

    HidBackend& backend;
    // One exchange lock per device id ever used; kept for the registry's life, since an
    // exchange may still hold one while its device leaves and comes back.
    std::mutex transactionLocksLock;
    std::unordered_map<int, std::unique_ptr<std::mutex>> transactionLocks;
    std::mutex openLock;
    mutable std::mutex mapLock;
    std::unordered_map<int, HidDeviceInfo> devices;
    std::unordered_map<int, std::shared_ptr<HidPort>> openPorts;
    // Registered ids found unplugged by a port since closed, or by an open (mapLock).
    std::set<int> lostDevices;

    // Interfaces that share the id of a registered device on another path that is still
    // present: ignored while that holds, logged once. Message thread only.
    std::unordered_map<juce::String, int> ignoredDuplicates;

    // Accepted interfaces this user may not open: left out of the registry and checked
    // again on every scan. Message thread only.
    struct RefusedInterface
    {
        uint16_t usagePage = 0xFFFF;
        int scans = 0; // in a row
        bool reported = false;
    };
    std::unordered_map<juce::String, RefusedInterface> refusedInterfaces;

    // Paths of registered devices whose opening was refused (access taken away after they
    // were registered) and logged; under openLock.
    std::set<juce::String> refusedOpensLogged;
    // Whether the last scan listed any interface of a supported model. Message thread only.
    bool supportedInterfacePresent = false;
    std::unique_ptr<ChangeWatch> changeWatch;
    // Shared with the holds, so that a hold that outlives a bounded wait finds it still there.
    const std::shared_ptr<QueuedWorkHold::State> queuedWork;
};
