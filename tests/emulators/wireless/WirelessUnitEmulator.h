#pragma once

#include "emulators/hid/VirtualHidBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace emulators
{
/** What plugs in: a wireless unit of one model and firmware. */
struct WirelessUnitDescription
{
    uint16_t productId = 88;
    uint16_t releaseNumber = 0x0300; ///< firmware 3.0.0
    juce::String serialNumber = "WL-0001";
    juce::String path;                ///< empty: made from product id and serial
    uint32_t outputReportLength = 65; ///< report id included
};

/** Report-9 length a unit answers with: Pellan2 units (30, 31, 41, 42, 45, 46) below
    2.3.3 and Ostrel units (68, 70) below 1.1.1 use 27 bytes, every other unit 36. */
uint8_t wirelessReportLengthFor (uint16_t productId, uint8_t major, uint8_t minor, uint8_t patch);

/** A generic wireless unit behind the virtual HID backend, for the wireless device tests.

    - Report 9, parameters: a store of values by id and sub-index. A request [id][1][sub]
      reads (reply [id]['A'][value...]); any other [id][index][data...] writes the data
      bytes at (id, index) (reply [id]['A']). Replies are as long as the unit's report
      length (27 or 36 by model and firmware). Reading a value never stored is refused
      (reply byte 1 'N').
    - Report 1, commands: "B" answers the power toggle, "Y"/"N" switch it (only "N" is
      answered), "Q" counts a restart, "M" (pairing) and the status questions 0x36, 0x38,
      0x76, 0x77 are accepted; any command can be given a reply of its own.
    - Report 15: the RFID ([0][1] reads it at reply bytes 3 to 6, [0][0][0][value] writes it).
    - Onboard storage (a folder given with setStorageFolder) and where it is reached: in the
      unit, or as a USB drive the computer mounts. The restart command "Q" with byte 1 = 0
      (mass-storage mode) makes it a drive and with byte 1 = 1 (normal mode) takes the drive
      away; a unit in its charging case (parameter 32, byte 0 = 1) offers its drive by itself
      until it leaves the case. The format command "J" (0x4A) of a unit with storage empties
      the folder and is confirmed; a unit without storage leaves it unanswered.
    - Unsolicited button reports (report 9, first byte 0xB0) at any time, or before every
      reply, which a host must drop while it waits for its answer.
    - The button bridge (parameter 0x1D): while it is switched on, pressing a button sends
      the bridge's state reports ([0x1C]['A'][button bits]), a release and then a press.
    - The integrity questions: the pending-update flag (command 0x38) and the over-the-air
      update (command 0x36) answer as set by setIntegrityAnswers.
    - Faults per parameter id: not accepted, wrong echo, silence, a reply of the report id
      alone; or the whole unit silent. */
class WirelessUnitEmulator
{
public:
    /** How the unit misanswers requests for one parameter id. */
    enum class Fault
    {
        none,
        notAccepted, ///< [id]['N']
        wrongEcho,   ///< [id + 1]['A'][value]
        silent,      ///< no reply
        idOnly       ///< an input report of the report id alone
    };

    /** One report-9 request as the unit saw it. */
    struct ParameterRequest
    {
        std::vector<uint8_t> bytes; ///< the data bytes, report id excluded, cut to the report length
        bool isRead() const { return bytes.size() > 1 && bytes[1] == 1; }
        uint8_t id() const { return bytes.empty() ? 0 : bytes[0]; }
        /** The first count bytes. */
        std::vector<int> head (size_t count) const;
    };

    static constexpr uint8_t buttonReportKey = 0xB0;

    /** Plugs the unit in; the registry finds it on its next scan. */
    WirelessUnitEmulator (VirtualHidBackend& backend, WirelessUnitDescription deviceDescription);
    /** Unplugs the unit. */
    virtual ~WirelessUnitEmulator();

    /** The registry id the unit gets. */
    int deviceId() const;
    /** The report length the unit answers with. */
    uint8_t reportLength() const;

    /** Stores a parameter value (shorter values read as zero padded). */
    void setParameter (uint8_t id, std::vector<uint8_t> value, uint8_t subIndex = 0);
    /** Returns the stored value (empty when none). */
    std::vector<uint8_t> parameter (uint8_t id, uint8_t subIndex = 0) const;
    /** Forgets a value, so reading it is refused. */
    void eraseParameter (uint8_t id, uint8_t subIndex = 0);
    /** Misanswers the next times requests for id (-1: all). */
    void setFault (uint8_t id, Fault fault, int times = -1);

    /** Every report-9 request, oldest first. */
    std::vector<ParameterRequest> parameterRequests() const;
    /** The report-9 writes only. */
    std::vector<ParameterRequest> parameterWrites() const;
    /** The report-9 reads only. */
    std::vector<ParameterRequest> parameterReads() const;
    /** The data bytes of every report-1 command, oldest first. */
    std::vector<std::vector<uint8_t>> commands() const;
    /** The data bytes of every report-15 request. */
    std::vector<std::vector<uint8_t>> rfidRequests() const;
    /** Forgets every logged request. */
    void clearLog();

    /** The power-toggle setting. */
    bool powerToggle() const;
    void setPowerToggle (bool on);
    /** Restart commands received. */
    int restarts() const;
    /** Answers command with reply (data bytes) instead of the built-in answer. */
    void setCommandReply (uint8_t command, std::vector<uint8_t> reply);
    /** Never answers command. */
    void silenceCommand (uint8_t command);
    /** Answers nothing at all while on, as a unit that has gone quiet (requests are still
        logged). */
    void setSilent (bool on);

    uint32_t rfid() const;
    void setRfid (uint32_t value);
    /** RFID replies byte 1 (0x41 accepted). */
    void setRfidAcceptance (uint8_t byte1);

    /** Where the unit's recordings are reached. */
    enum class StorageMode
    {
        unit, ///< through the unit only (its normal mode)
        drive ///< as a USB drive the computer mounts (mass-storage mode)
    };
    /** The storage mode, as the unit's commands and its charging case have left it. */
    StorageMode storageMode() const;
    /** Gives the unit onboard storage: the folder holding what it recorded (not made here). */
    void setStorageFolder (const juce::File& folder);
    /** The storage folder; none for a unit without storage. */
    juce::File storageFolder() const;
    /** Format commands the unit carried out. */
    int formats() const;

    /** Sends a button report the host did not ask for. */
    void sendButtonReport (uint8_t state);
    /** Sends a button report before every reply from now on. */
    void setButtonReportBeforeEachReply (bool on);

    /** Answers the integrity questions: an update is pending, an over-the-air update runs. */
    void setIntegrityAnswers (bool updatePending, bool otaRunning);

    static constexpr uint8_t bridgeParameter = 0x1D;
    static constexpr uint8_t bridgeReportKey = 0x1C;
    /** True while the host has the button bridge switched on. */
    bool bridgeEnabled() const;
    /** Presses and lets go of the button on `bit` of the bridge's reports, as a person does:
        a report with every button up, one with the button down, one with it up again. Sends
        nothing while the bridge is off; returns whether the reports went out. */
    bool pressButton (uint8_t bit);
    /** Sends one bridge report of raw data bytes (report 9), for malformed reports. */
    void sendBridgeReport (std::vector<uint8_t> bytes);

    /** The virtual device (faults, raw reports). */
    VirtualHidDevice& device() { return *virtualDevice; }

protected:
    /** Takes an output report before the built-in answers; true when it was handled. Called
        on the writing thread, no lock held. */
    virtual bool handleOwnReport (const std::vector<uint8_t>&) { return false; }
    /** Sends an input report from the unit as it is plugged in now. */
    void sendFromUnit (uint8_t reportId, const std::vector<uint8_t>& data);
    /** Takes the unit off the bus and, when present, plugs it in afresh (a new path, the same
        serial number) under this product id and release number, as after a restart. */
    void replug (uint16_t productId, uint16_t releaseNumber, bool present = true);
    /** Stops the unit's answers before a derived emulator goes. */
    void detach();

private:
    struct FaultRule
    {
        Fault fault;
        int timesLeft;
    };

    void handleOutput (const std::vector<uint8_t>& report);
    std::vector<uint8_t> answerParameter (const std::vector<uint8_t>& data, bool& send);
    std::vector<uint8_t> answerCommand (const std::vector<uint8_t>& data, bool& send);
    std::vector<uint8_t> answerRfid (const std::vector<uint8_t>& data);
    /** Empties the storage folder; the lock is held. */
    void formatStorage();

    VirtualHidBackend& backend;
    WirelessUnitDescription deviceDescription;
    std::shared_ptr<VirtualHidDevice> virtualDevice;
    int generation = 0;
    uint8_t length = 36;

    mutable std::mutex lock;
    // Held from a request's answer to its reply being sent: a button pressed as soon as the
    // bridge reads as on comes after the reply that switched it on, as on a unit.
    std::mutex answering;
    std::map<std::pair<uint8_t, uint8_t>, std::vector<uint8_t>> store;
    std::map<uint8_t, FaultRule> faults;
    std::map<uint8_t, std::vector<uint8_t>> commandReplies;
    std::vector<uint8_t> silentCommands;
    std::vector<ParameterRequest> requestLog;
    std::vector<std::vector<uint8_t>> commandLog;
    std::vector<std::vector<uint8_t>> rfidLog;
    bool power = false;
    int restartCount = 0;
    uint32_t rfidValue = 0x12345678;
    uint8_t rfidAcceptance = 0x41;
    StorageMode storage = StorageMode::unit;
    juce::File storageRoot;
    int formatCount = 0;
    bool buttonBeforeReplies = false;
    bool silent = false;
};
} // namespace emulators
