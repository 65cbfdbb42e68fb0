#pragma once

#include "emulators/hid/VirtualHidBackend.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace emulators
{
/** How a scripted device answers one request. */
struct ScriptedReply
{
    enum class Kind
    {
        reply,             ///< the reply, after delayMs (0: before the write returns)
        wrongKeyThenRight, ///< a report with another first byte at once, the reply after delayMs
        silent,            ///< nothing at all
        unplug             ///< the device is pulled out after delayMs, nothing answered
    };

    Kind kind = Kind::reply;
    /** Input report id of the reply. */
    uint8_t reportId = 0;
    /** Data bytes of the reply (after its report id); byte 0 is what requests are matched by. */
    std::vector<uint8_t> data;
    int delayMs = 0;

    /** Answers data at once. */
    static ScriptedReply answer (uint8_t reportId, std::vector<uint8_t> data);
    /** Answers data after delayMs. */
    static ScriptedReply after (int delayMs, uint8_t reportId, std::vector<uint8_t> data);
    /** Sends a report whose first byte differs at once, then data after delayMs. */
    static ScriptedReply wrongKeyThenRight (int delayMs, uint8_t reportId, std::vector<uint8_t> data);
    /** Never answers. */
    static ScriptedReply silent();
    /** Unplugs the device after delayMs. */
    static ScriptedReply unplugAfter (int delayMs);
};

/** A HID unit that answers request-and-reply protocols from a table of rules, for the
    device-model tests: each rule matches output reports by report id and first data byte
    and says how the unit answers (instantly, late, wrong key first, never, or by being
    unplugged). Tests can also push unsolicited input reports.

    It checks that exchanges never interleave: a request that arrives while the answer to
    an earlier one is still outstanding is counted as an overlap (overlaps() must stay 0
    for hosts that serialise their transactions). */
class ScriptedHidDevice
{
public:
    /** One output report the unit received. */
    struct Request
    {
        uint8_t reportId = 0;
        std::vector<uint8_t> data; ///< the bytes after the report id
        bool matched = false;      ///< a rule answered it
    };

    /** Plugs the unit into the backend; the registry finds it on its next scan. */
    ScriptedHidDevice (VirtualHidBackend& backend, VirtualHidDeviceDescription deviceDescription);

    /** Stops answering (pending delayed answers are dropped) and unplugs the unit. */
    ~ScriptedHidDevice();

    /** Adds a rule: output report reportId whose first data byte is key gets reply.
        times limits how often the rule applies (-1: always); the first applicable rule wins. */
    void on (uint8_t reportId, uint8_t key, ScriptedReply reply, int times = -1);

    /** Adds a rule for every output report of reportId not matched by an earlier rule. */
    void onAny (uint8_t reportId, ScriptedReply reply, int times = -1);

    /** Removes every rule. */
    void clearRules();

    /** Sends an input report the host did not ask for. */
    void sendUnsolicited (uint8_t reportId, std::vector<uint8_t> data);

    /** Unplugs the unit now. */
    void unplug();

    /** Returns every request received so far, oldest first. */
    std::vector<Request> requests() const;

    /** Waits until every late answer due so far has been sent and the host's readers have
        taken it; false after timeoutMs. */
    bool waitUntilAnswered (int timeoutMs);

    /** Returns the number of requests that arrived while an earlier answer was outstanding. */
    int overlaps() const;

    /** Returns the registry id the unit will get. */
    int deviceId() const;

    /** Returns the virtual device (for faults and raw reports). */
    VirtualHidDevice& device() { return *virtualDevice; }

    /** Data bytes of every output and input report, report id excluded. */
    static uint32_t reportLengthFor (const VirtualHidDeviceDescription& deviceDescription) { return deviceDescription.outputReportLength - 1; }

private:
    struct Rule
    {
        uint8_t reportId;
        int key; // -1: any
        ScriptedReply reply;
        int timesLeft;
    };

    struct Pending
    {
        std::chrono::steady_clock::time_point due;
        ScriptedReply reply;
    };

    void handleOutput (const std::vector<uint8_t>& report);
    void runTimer();
    void perform (const ScriptedReply& reply);

    VirtualHidBackend& backend;
    const juce::String path;
    std::shared_ptr<VirtualHidDevice> virtualDevice;

    mutable std::mutex lock;
    std::condition_variable wake;
    std::vector<Rule> rules;
    std::vector<Request> received;
    std::vector<Pending> pending;
    int outstanding = 0;
    bool performing = false; // a late answer is being sent
    int overlapCount = 0;
    bool stopping = false;
    std::thread timer;
};
} // namespace emulators
