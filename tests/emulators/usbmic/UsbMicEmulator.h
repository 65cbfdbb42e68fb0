#pragma once

#include "emulators/hid/VirtualHidBackend.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace emulators
{
/** A USB microphone or interface of the maker behind the virtual HID backend. It speaks
    the three request-and-reply protocols of these devices:

    | report | request (data bytes)                       | reply (same report id)           |
    |--------|--------------------------------------------|----------------------------------|
    | 8 / 10 | [id, 0 write / 1 read, value]              | [id, 'A', value]                 |
    | 8 / 10 | [0x0C, 0 write / 1 read, slot, amount]     | [0x0C, 'A', slot, amount]        |
    | 2      | [0x4E, 1]  (float-mode query)              | [0x4E, 'A', float mode]          |
    | 4 / 6  | [address, command, index, value...]        | [address, 'A', value or body...] |

    Report 10 and 6 are product 35's, 8 and 4 every other product's; a request on another
    report id is logged and never answered. Processing blocks are a register store: a
    parameter write (command 2) keeps bytes 3.. of the request under (address, index) and a
    parameter read (command 3) returns them from reply byte 2; whole-block commands (0 and
    1) keep and return the body from byte 2. Every request is logged in order. */
class UsbMicEmulator
{
public:
    /** One request the unit received: report id and data bytes. */
    struct Request
    {
        uint8_t reportId = 0;
        std::vector<uint8_t> data;
    };

    /** Plugs the unit in; the registry finds it on its next scan. releaseNumber 0x0213 is
        firmware 2.1.3; siblingInterface names the USB interface of its audio function (empty:
        none), where a capture endpoint can be plugged. */
    UsbMicEmulator (VirtualHidBackend& backend, uint16_t productId, uint16_t releaseNumber = 0x0100, juce::String serial = "MIC-1",
                    juce::String siblingInterface = {});
    /** Unplugs the unit. */
    ~UsbMicEmulator();

    /** Returns the registry id the unit gets. */
    int deviceId() const;
    /** Returns the parameter report id of the unit (10 for product 35, else 8). */
    uint8_t parameterReportId() const;
    /** Returns the processing-block report id of the unit (6 for product 35, else 4). */
    uint8_t blockReportId() const;

    /** Sets a single-byte parameter. */
    void setParameter (uint8_t id, uint8_t value);
    /** Returns a single-byte parameter (0 when never set). */
    uint8_t parameter (uint8_t id) const;
    /** Sets a tone amount slot (0 depth, 1 sparkle, 2 punch). */
    void setToneAmount (uint8_t slot, uint8_t amount);
    /** Returns a tone amount slot. */
    uint8_t toneAmount (uint8_t slot) const;
    /** Sets what the float-mode query answers. */
    void setFloatMode (bool on);

    /** Sets the bytes of one processing parameter register (as a parameter write would). */
    void setRegister (uint8_t address, uint8_t index, std::vector<uint8_t> bytes);
    /** Sets a 4-byte little-endian register. */
    void setRegister32 (uint8_t address, uint8_t index, int32_t value);
    /** Returns the bytes of a register (empty when never written). */
    std::vector<uint8_t> registerBytes (uint8_t address, uint8_t index) const;
    /** Returns the first four bytes of a register as a little-endian number. */
    int32_t register32 (uint8_t address, uint8_t index) const;
    /** Sets a whole-block body. */
    void setBlockBody (uint8_t address, std::vector<uint8_t> body);
    /** Returns a whole-block body (empty when never written). */
    std::vector<uint8_t> blockBody (uint8_t address) const;

    /** Where each parameter and processing-block request is also answered on the other of
        those two report ids, with what that report holds under the same first byte (the
        parameter's value, or the block's whole body), accepted: replies that only their
        report id tells apart. */
    enum class CrossedReplies
    {
        none,
        beforeTheReply, ///< the other report's answer comes first
        afterTheReply   ///< it follows: it is still queued when the exchange ends
    };
    void setCrossedReplies (CrossedReplies crossed);

    /** When set, nothing is answered. */
    void setSilent (bool silent);
    /** A parameter (report 8/10) whose requests are never answered. */
    void silenceParameter (uint8_t id);
    /** A parameter answered with a refusal ('E' at byte 1). */
    void refuseParameter (uint8_t id);
    /** A processing register whose reads are never answered. */
    void silenceRegister (uint8_t address, uint8_t index);

    /** Returns every request so far, oldest first. */
    std::vector<Request> requests() const;
    /** Forgets the requests logged so far. */
    void clearRequests();
    /** Returns the requests as short words, e.g. "w6=0" (write parameter 6 with 0), "r8",
        "tone-w0=50", "tone-r2", "float?", "fx-r0.3" (read block 0 parameter 3),
        "fx-w1.2", "fx-R0" and "fx-W0" (whole block), "?" for anything else. */
    std::vector<std::string> describedRequests() const;
    /** Waits, at most `timeoutMs`, until a request described as `word` has been received;
        runs no message loop. */
    bool waitForRequest (const std::string& word, int timeoutMs) const;
    /** Returns how many processing-block requests were received. */
    int blockRequests() const;

private:
    void handle (VirtualHidDevice& device, const std::vector<uint8_t>& report);
    static std::string describe (const Request& request, uint8_t parameterReport, uint8_t blockReport);

    VirtualHidBackend& backend;
    const uint16_t productId;
    juce::String path;
    std::shared_ptr<VirtualHidDevice> device;

    mutable std::mutex lock;
    mutable std::condition_variable heard; // a request was logged
    std::array<uint8_t, 256> parameters{};
    std::array<uint8_t, 3> toneAmounts{};
    bool floatMode = false;
    std::map<std::pair<uint8_t, uint8_t>, std::vector<uint8_t>> registers;
    std::map<uint8_t, std::vector<uint8_t>> bodies;
    std::set<uint8_t> silentParameters, refusedParameters;
    std::set<std::pair<uint8_t, uint8_t>> silentRegisters;
    bool silent = false;
    CrossedReplies crossedReplies = CrossedReplies::none;
    std::vector<Request> log;
};
} // namespace emulators
