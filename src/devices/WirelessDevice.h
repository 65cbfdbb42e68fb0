#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/wireless/UnitExchangeQueue.h"
#include "sync/Property.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class HidDevices;
class HidDeviceLease;

/** Program-side object of one wireless unit (receiver, transmitter or relayed transmitter).

    It owns the conversation with the unit's HID interface: parameter reads and writes on
    report 9 ([id][1][sub-index] and [id][index][value]), the short commands of report 1,
    the report length chosen by firmware version, and a 500 ms poll of battery and clock.
    Values read from the unit are stored with applyingDeviceValues set, and every write
    handler checks that flag, so the unit's own values are never echoed back to it.

    Threads: the poll runs on the high-resolution timer's thread and only performs HID
    exchanges and posts results; everything else (attach, property signals, deliveries)
    runs on the message thread. The exchanges the message thread starts for the user's
    writes, and the full read at attach (readAll), run on the unit's own request queue, in
    the order they were made; their results come back as posted calls. The poll gives way
    to them: it skips its tick while they are queued, and one that runs lets those queued
    meanwhile go before its next exchange. When the object
    goes, the writes still queued reach the unit after it has gone (the queue keeps the
    unit's port open and holds the registry meanwhile), while the reads whose results it
    would store are dropped; the next object for the unit writes only after them. */
class WirelessDevice : public CommsTargeteable, public juce::HighResolutionTimer
{
public:
    /** Receiver output gain mode: 0 coarse, 1 "Manual", 2 "Preset", 3 "Headphone", 4 "Headset". */
    enum OutputGainMode : int32_t
    {
        outputGainCoarse = 0,
        outputGainManual = 1,
        outputGainPreset = 2,
        outputGainHeadphone = 3,
        outputGainHeadset = 4
    };

    /** Coarse output gain step, 0 to 2 (the value of gain mode 0). */
    enum CoarseGain : int32_t
    {
    };

    /** Fine output gain step 0 to 10, shown as 3 n - 30 dB ("-30" to "0"). */
    enum OutputFineGain : int32_t
    {
    };

    /** Index 0 to 9 of the gain preset in use. */
    enum OutputPresetGain : int32_t
    {
    };

    /** LED brightness, the byte the unit uses. */
    enum LEDsBrightnessType : uint8_t
    {
        ledsBright = 223,
        ledsMid = 254
    };

    /** Automatic gain (Gainwise) mode byte; 2 is the default, 2 to 32 imply a level of mode - 2. */
    enum GainwiseMode : int32_t
    {
    };

    /** Pairing state of one transmitter position. */
    enum PairingState : int32_t
    {
        notPaired = 0,
        pairing = 1,
        paired = 2
    };

    /** What the unit's button does; 3 records and couples with recording mode 3. */
    enum ButtonModeType : int32_t
    {
        buttonNone = 0,
        buttonMarker = 1,
        buttonMute = 2,
        buttonRecord = 3
    };

    /** Noise reduction mode of a relayed transmitter. */
    enum NoiseReductionMode : int32_t
    {
    };

    /** What kind of wireless unit the attached device is. */
    enum Role : int
    {
        roleReceiver = 0,
        roleTransmitter = 1,
        roleNotWireless = 2
    };

    /** Report id of parameter requests and replies. */
    static constexpr uint8_t parameterReportId = 9;
    /** Report id of the short commands. */
    static constexpr uint8_t commandReportId = 1;
    /** Reply byte 1 of an accepted request ('A'). */
    static constexpr uint8_t accepted = 0x41;
    /** Longest report-9 request and reply. */
    static constexpr uint8_t maxReportLength = 36;
    /** Report length of units with older firmware. */
    static constexpr uint8_t olderReportLength = 27;
    /** Bytes of the name parameter. */
    static constexpr uint8_t nameLength = 22;

    /** Parameter ids of the unit's own common values. */
    enum CommonParameter : uint8_t
    {
        batteryParameter = 0,
        clockParameter = 1,
        nameParameter = 3
    };

    /** The waits of the exchanges (the unit's defaults; tests shorten them). */
    struct Timeouts
    {
        uint32_t writeMs = 250;    ///< reply to a parameter write
        uint32_t readMs = 2000;    ///< reply to a parameter read
        uint32_t commandMs = 2000; ///< reply to a command of report 1
    };

    /** Runs a call on the message thread later. */
    using Poster = std::function<void (std::function<void()>)>;

    /** Makes an unattached object. skipInitialUpdate non-zero: enabling polling never runs
        the initial update (short-lived objects that send one command). */
    WirelessDevice (HidDevices& devices, int skipInitialUpdate = 0);

    /** Stops the poll (a running tick gives up its wait for the unit), lets the request
        queue go with the writes still queued (see stopDeviceThreads) and discards results
        still on their way to the message thread. Never waits for the unit. */
    ~WirelessDevice() override;

    HidDevices& hidDevices;

    /** When true and the unit is a known wireless unit, the 500 ms poll runs. */
    Property_Base<bool> pollingEnabled{false};
    /** The unit's user name (parameter 3). */
    Property_Base<juce::String> deviceName;
    /** Battery charge in percent (parameter 0). */
    Property_Base<uint8_t> batteryLevel{0};
    /** The unit's clock as seconds since 1970 in local time (parameter 1). */
    Property_Base<uint32_t> deviceClock{0};
    /** The unit's power-toggle setting (commands "B", "Y", "N"). */
    Property_Base<bool> powerToggle{false};
    /** True once a write or command the user made was refused or not answered; the next one
        the unit accepts, or a new attachment, clears it. Set on the message thread. */
    Property_Base<bool> writeFailed{false};

    /** Reads battery and clock; returns true when both were read. Synchronous: stores them
        now, else posts them to the message thread. Called by the poll with false. */
    virtual bool refreshFromDevice (bool synchronous);
    /** Starts the full read at attach (message thread): every value readAll reads, read on
        the unit's request queue (where the exchanges are inline: now) and applied on the
        message thread once all are read. A result is dropped when the unit was attached
        anew or the object went meanwhile; a value whose parameter the user wrote since the
        read was asked for stands. */
    void update();
    /** Stores what a read found: during the full read it is kept and run after all reads on
        the message thread, with applyingDeviceValues set; at any other time it runs now. */
    void applyUnitValue (std::function<void()> apply);
    /** Counts an exchange that is no parameter read (a command's query, by its key) among
        those the next applyUnitValue of a full read stands on. */
    void noteUnitRead (uint16_t key);
    /** The key of a parameter exchange: what a write [id][index] and a read [id][1][index]
        share, so that a user's write can be told from the values a full read found. */
    static constexpr uint16_t exchangeKey (uint8_t id, uint8_t index) { return (uint16_t)((id << 8) | index); }
    /** The key of the power-toggle command and its query. */
    static constexpr uint16_t powerToggleKey = 0xFFFF;
    /** Chooses 27-byte reports for older firmware, else 36. */
    virtual void selectReportLength (bool olderFirmware);
    /** Returns whether the firmware counts as older for the report length (models override). */
    virtual bool isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch);
    /** Writes the name as parameter 3 unless applying the unit's values. */
    virtual void setName (juce::String name);
    /** Writes the clock as parameter 1 unless applying the unit's values. */
    virtual void setParameter1 (uint32_t value);
    /** Sends the power toggle "Y" or "N" unless applying the unit's values. */
    virtual void sendToggleCommand (bool on);

    /** Writes parameter id with count value bytes (little-endian integers) and indexByte as
        request byte 1; true only when the unit answered with the id and 'A'. From the
        message thread the exchange is queued behind the unit's earlier requests and the
        result is true once queued: a page never waits for the reply, which reaches
        writeFailed. */
    bool writeParameter (uint8_t id, const uint8_t* value, uint8_t count, uint8_t indexByte = 0);
    /** Reads count bytes of parameter id at subIndex into output; true only when the unit
        answered with the id and 'A' (output untouched otherwise). count is capped at the
        report length minus 2. From the message thread it waits for the unit's queued
        requests first, so it reads what they wrote. */
    bool readParameter (uint8_t id, uint8_t* output, uint8_t count, uint8_t subIndex = 0);
    /** Writes a one-byte parameter. */
    bool writeParameterByte (uint8_t id, uint8_t value, uint8_t indexByte = 0);
    /** Writes a name of fewer than 22 UTF-8 bytes as parameter id; a longer name is not sent (false). */
    bool writeName (const juce::String& name, uint8_t id);
    /** The user's name change: written as parameter id; a name too long to send is refused
        and the property shows the unit's name again (read on the request queue, unless the
        user has typed another name by then). */
    void writeUserName (const juce::String& name, uint8_t id);
    /** Reads a name from parameter id; false only when the read failed. */
    bool readName (juce::String& output, uint8_t id);

    /** Sends the "B" query; true when accepted, on is then reply byte 2 == 1. */
    bool queryPowerToggle (bool& on);

    /** The poll tick: refreshFromDevice (false), skipped while requestsWaiting, its exchanges
        giving way to requests queued while it runs and given up once the object is going.
        Tests call it directly. */
    void hiResTimerCallback() final;
    /** Whether requests the message thread made wait or run on this unit's request queue (or,
        for a receiver, on its relayed transmitters'): the poll then gives way. Any thread. */
    virtual bool requestsWaiting() const { return !exchanges.isIdle(); }

    /** The report length in use (27 or 36). */
    uint8_t getReportLength() const noexcept { return reportLength.load(); }
    /** The role of the attached unit. */
    Role getRole() const noexcept { return role.load(); }
    /** The attached unit's USB serial number, empty when detached. */
    juce::String getSerialNumber() const
    {
        const std::lock_guard<std::mutex> hold (serialLock);
        return serialNumber;
    }
    /** Whether requests the message thread made still wait on the unit's queue or run, or
        a full read's result has not been applied yet. */
    bool hasQueuedRequests() const { return fullReadPending || !exchanges.isIdle(); }
    /** Whether the first full update after the attach has run. */
    bool isInitialUpdateDone() const noexcept { return initialUpdateDone; }
    /** The id exchanges go to (the attached unit; -1 when none). */
    int unitId() const noexcept { return attachedId.load(); }
    /** The product id of the attached unit, 0 when none. */
    uint16_t unitProductId() const noexcept { return attachedProductId.load(); }
    /** Whether the poll is switched on (in manual mode: whether it would run). */
    bool isPolling() const noexcept { return pollActive.load(); }

    /** True while values from the unit are being stored; setters then do not write. */
    bool applyingDeviceValues = false;

    /** Sets a flag for a scope and restores its previous value, also on exceptions. */
    class ScopedFlag
    {
    public:
        /** Saves *flag and sets it. */
        explicit ScopedFlag (bool* flagToSet)
            : flag (flagToSet)
            , saved (*flagToSet)
        {
            *flag = true;
        }
        ~ScopedFlag() { *flag = saved; }
        ScopedFlag (const ScopedFlag&) = delete;
        ScopedFlag& operator= (const ScopedFlag&) = delete;

    private:
        bool* flag;
        bool saved;
    };

    /** Runs call on the message thread, unless this object is gone by then. */
    void postToMessageThread (std::function<void()> call);
    /** What a read hands back to the message thread: the store of what it found, or none. */
    using UnitReadResult = std::function<void()>;
    /** Runs read on the unit's request queue, after the requests queued before it, and what
        it returns on the message thread afterwards (unless this object has gone by then), so
        that a page never waits for the reply. A read still queued when the object goes is
        dropped, and one that runs then gives up its waits for the unit. Where the exchanges
        are inline (another thread, or inline exchanges) both run now. */
    void readOnUnitQueue (std::function<UnitReadResult()> read);

    /** Replaces how calls reach the message thread (default: the framework's async call).
        Tests install a queue they drain by hand. */
    void setPoster (Poster poster);
    /** When manual, the poll timer never starts a thread; tests call hiResTimerCallback(). */
    void setManualPollTimer (bool manual);
    /** When inline, the message thread's exchanges run where they are made, waiting for
        the unit, instead of on the request queue; tests that step an object by hand. */
    void setInlineExchanges (bool runInline) { inlineExchanges = runInline; }
    /** The waits of this object's exchanges. */
    Timeouts timeouts;

    /** Poll period in ms (500; set before polling starts). */
    int pollPeriodMs = 500;

protected:
    /** The full read's reads (on the request queue, or inline): each value found goes to
        applyUnitValue, and no property is read or set here. Models call their base first. */
    virtual void readAll();
    /** Whether the full read running on the calling thread has been cancelled (a newer
        attach, the object's end): its reads then fail at once, and a command is not sent. */
    bool isFullReadCancelled() const;

    /** Attach or detach for a new commsTarget. */
    virtual void onCommsTargetChanged (int id);
    /** Starts or stops the poll (running the initial update first when due). */
    void setPollingEnabled (bool on);
    /** Stores battery and clock as the unit's values. */
    void deliverBatteryAndClock (uint8_t battery, uint32_t clock);
    /** Whether the base refresh runs for the attached product (wireless, not 105 or 106). */
    bool passesRefreshGate() const noexcept;
    /** Stops the poll timer (waiting for a running tick unless called from it). */
    void stopPollTimer();
    /** Ends the object's work without waiting for the unit: the poll and any read for the
        object give up their waits, the reads queued for it are dropped, and the writes still
        queued go on without it on the queue's thread, which keeps the unit's port open and
        the registry held (HidDevices::holdForQueuedWork) until they are done. Models call it
        first in their destructors, while what the poll and the queue's reads use is still
        there. */
    void stopDeviceThreads();
    /** Whether the caller is the message thread, whose exchanges go to the request queue. */
    static bool isMessageThread();
    /** Whether an exchange started here goes to the request queue (the message thread's do,
        unless inline). */
    bool queuesExchanges() const { return !inlineExchanges && isMessageThread(); }

    /** The unit's own request queue (the user's writes). */
    UnitExchangeQueue exchanges;

    std::atomic<uint8_t> reportLength{maxReportLength};
    bool initialUpdateDone = false;
    // Read by the full read on the request queue, changed on the message thread at attach.
    mutable std::mutex serialLock;
    juce::String serialNumber;
    const int skipInitialUpdate;

private:
    struct FullRead;
    struct Mailbox;
    void startPollTimer();
    /** Queues an exchange of the user's that needs nothing of this object; whether it returned
        true reaches writeFailed (unless the unit was attached anew meanwhile). */
    void queueUserWrite (std::function<bool()> exchange);
    void applyFullRead (FullRead& found);
    bool isFullReadCancelled (const FullRead& read) const;
    // The full read running on the calling thread, if any.
    static thread_local FullRead* activeFullRead;

    std::atomic<Role> role{roleNotWireless};
    std::atomic<int> attachedId{-1};
    std::atomic<uint16_t> attachedProductId{0};
    std::atomic<bool> pollActive{false};
    // Set once the object starts to go: its poll tick and its reads then stop waiting.
    std::atomic<bool> going{false};
    bool threadsStopped = false;
    // The unit the last queued write went to (message thread): the writes may outlast an
    // attachment, and the next object for that unit waits for them.
    int lastWriteTarget = -1;
    bool manualPollTimer = false;
    bool inlineExchanges = false;
    // Counted on the message thread: a queued read of the name is dropped when the name
    // was written after the read was queued.
    int nameWrites = 0;
    // The full read in flight: its number (a newer attach or the object's end cancels it),
    // and the exchange keys the user wrote since it was asked for (message thread).
    std::atomic<int> fullReadGeneration{0};
    bool fullReadPending = false;
    std::vector<uint16_t> keysWrittenDuringFullRead;
    std::unique_ptr<HidDeviceLease> openPort;
    std::shared_ptr<WirelessDevice*> aliveToken;
    // How calls reach the message thread; shared with the writes that outlast the object,
    // which post nothing once it has gone.
    std::shared_ptr<Mailbox> mailbox;
    // Counted on the message thread: a write's result is of use only to its own attachment.
    uint32_t attachCount = 0;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (WirelessDevice)
};

/** Returns the role a unit with these ids has: not the maker's vendor id, or an unknown
    product id, is roleNotWireless. */
WirelessDevice::Role wirelessRoleOf (uint16_t vendorId, uint16_t productId);

/** Decodes a name parameter value: 22 bytes, byte 21 counted as 0; all of bytes 0 to 20
    0x0F (never set) or text that is not valid UTF-8 give an empty name; the text ends at
    the first 0 byte. */
juce::String decodeWirelessName (const uint8_t* bytes, size_t size);

/** Asks a wireless unit for its battery (a read of parameter 0 with 36-byte reports)
    without a device object. Units that are not wireless, and product ids 105 and 106, give
    true with batteryLow false; otherwise true when the unit accepted, batteryLow is then
    (charge below 5 %). */
bool queryWirelessDeviceStatus (HidDevices& devices, int id, bool& batteryLow, uint32_t timeoutMs = 2000);
