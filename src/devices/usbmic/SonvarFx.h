#pragma once

// The processing block of one input channel of a USB microphone or interface: four
// records (compressor, noise gate, exciter, bass enhancer) read from the device when it is
// attached and sent to it, changed parameters only, whenever a record changes.
//
// Threads: the message thread, but for the exchanges: the read at attach and the writes of
// changed records run on the block's own request thread, in order, and hand what they found
// back to the message thread.

#include "devices/MicProcessingParams.h"
#include "devices/wireless/UnitExchangeQueue.h"
#include "sync/Property.h"
#include "transport/hid/HidDeviceInfo.h"
#include "transport/hid/HidDeviceLease.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class HidDevices;

class SonvarFx
{
public:
    /** Length of a request and of a reply. */
    static constexpr size_t messageLength = 28;
    /** Reply wait of one exchange. */
    static constexpr uint32_t defaultTransactionTimeoutMs = 500;

    /** Block numbers; a block's address is channel × 4 + number. */
    enum Block : uint8_t
    {
        compressorBlock = 0,
        noiseGateBlock = 1,
        exciterBlock = 2,
        bassEnhancerBlock = 3
    };

    /** Request commands (byte 1). */
    enum Command : uint8_t
    {
        writeBlock = 0,
        readBlock = 1,
        writeParameter = 2,
        readParameter = 3
    };

    /** Makes an inactive block for the channel; nothing is read or sent. */
    SonvarFx (HidDevices& devices, uint8_t channel);
    /** Disconnects every watch and releases the lease. */
    ~SonvarFx();

    SonvarFx (const SonvarFx&) = delete;
    SonvarFx& operator= (const SonvarFx&) = delete;

    /** While true the block follows deviceId. */
    Property_Base<bool> active;
    /** The HidDevices id of the device; -1 for none. */
    Property_Base<int> deviceId{-1};
    Property_Base<CompressorParams> compressor;
    Property_Base<NoiseGateParams> noiseGate;
    Property_Base<ShimraExciterParams> exciter;
    Property_Base<GrundelParams> bassEnhancer;

    /** Reply wait of each exchange; tests shorten it. */
    uint32_t transactionTimeoutMs = defaultTransactionTimeoutMs;

    /** Reads the four blocks in order (stopping at the first failure) on the block's own
        request thread, then sets on the message thread each record that differs from what
        was read. A record the user changed since stands; nothing is set when the block was
        attached anew or is gone by then. Message thread. */
    void readAllFromDevice();
    /** Counts every record as set by the user now: a read on its way leaves them standing. */
    void claimRecords();
    /** Whether a read of the blocks is queued or running, or its result is not applied yet
        (message thread), or a write is queued or running. */
    bool hasQueuedReads() const { return readPending || !reads.isIdle(); }
    /** Whether a read or a write is queued or running. Any thread. */
    bool hasQueuedExchanges() const { return !reads.isIdle(); }

    /** True once a write of a changed record was refused or not answered; the next one the
        device accepts clears it. Set on the message thread. */
    Property_Base<bool> writeFailed;

    /** Returns the channel given at construction. */
    uint8_t getChannel() const { return channel; }

    /** True when the device takes its blocks parameter by parameter. */
    static bool usesParameterCommands (const std::optional<HidDeviceInfo>& info);
    /** True when the gate values travel as Q31 (same devices as parameter commands). */
    static bool supportsExtendedControls (const std::optional<HidDeviceInfo>& info);
    /** True when exciter and bass values travel as single bytes. */
    static bool usesLegacyParameterLayout (const std::optional<HidDeviceInfo>& info);
    /** Returns the compressor kind the device runs: 2, 1, or 0 for none. */
    static int compressorKindOf (const HidDeviceInfo& info);
    /** Returns whether the block attaches to this device (product and firmware). */
    static bool canAttach (const std::optional<HidDeviceInfo>& info);
    /** Returns the output report id of the blocks: 6 for product 35, 4 for the others. */
    static uint8_t reportIdFor (uint16_t productId);

private:
    using Message = std::array<uint8_t, messageLength>;

    void onActiveChanged (bool isActive);
    void attachDevice (int id);
    void disconnectRecordWatches();

    /** The user's writes: the requests a changed record needs are queued on the block's
        request thread; false when the record cannot be sent. Message thread. */
    bool writeCompressor (const CompressorParams& record);
    bool writeNoiseGate (const NoiseGateParams& record);
    bool writeExciter (const ShimraExciterParams& record);
    bool writeBassEnhancer (const GrundelParams& record);

    /** The requests that carry a record to the device, given what was last sent (none: the
        whole record); false when the record cannot be sent. Any thread. */
    bool encodeCompressor (const CompressorParams& record, const CompressorParams* sent, std::vector<Message>& out) const;
    bool encodeNoiseGate (const NoiseGateParams& record, const NoiseGateParams* sent, std::vector<Message>& out) const;
    bool encodeExciter (const ShimraExciterParams& record, const ShimraExciterParams* sent, std::vector<Message>& out) const;
    bool encodeBassEnhancer (const GrundelParams& record, const GrundelParams* sent, std::vector<Message>& out) const;

    template <typename Record>
    bool queueWrite (Block block, const Record& record, Record& sent, bool& sentValid,
                     bool (SonvarFx::*encode) (const Record&, const Record*, std::vector<Message>&) const);
    void applyWriteResult (Block block, uint32_t attach, bool accepted);

    bool readCompressor (CompressorParams& record);
    bool readNoiseGate (NoiseGateParams& record);
    bool readExciter (ShimraExciterParams& record);
    bool readBassEnhancer (GrundelParams& record);

    struct BlocksRead;
    void applyRead (const BlocksRead& found);

    bool transact (const Message& request, Message& reply);
    bool transactWith (int id, const Message& request, Message& reply);
    bool readParameterOf (uint8_t block, uint8_t index, Message& reply);
    uint8_t addressOf (uint8_t block) const { return (uint8_t)(channel * 4 + block); }
    std::optional<HidDeviceInfo> info() const;

    HidDevices& devices;
    std::unique_ptr<HidDeviceLease> lease;
    const uint8_t channel;

    CompressorParams sentCompressor;
    NoiseGateParams sentNoiseGate;
    ShimraExciterParams sentExciter;
    GrundelParams sentBassEnhancer;
    bool compressorSent = false, noiseGateSent = false, exciterSent = false, bassEnhancerSent = false;

    // The id exchanges go to (deviceId as last attached), readable from the read thread.
    std::atomic<int> target{-1};
    // Counted on the message thread: each attach, and the user's changes per block.
    uint32_t attachCount = 0;
    std::array<uint32_t, 4> userChanges{};
    bool readPending = false;
    std::shared_ptr<SonvarFx*> alive;
    // The read at attach; finished before the lease goes.
    UnitExchangeQueue reads;

    sigslot::scoped_connection activeWatch;
    sigslot::scoped_connection deviceIdWatch;
    sigslot::scoped_connection compressorWatch, noiseGateWatch, exciterWatch, bassEnhancerWatch;
};
