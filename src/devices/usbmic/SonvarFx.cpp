#include "devices/usbmic/SonvarFx.h"

#include "devices/HidRequests.h"
#include "devices/ProcessingModelDefaults.h"
#include "devices/usbmic/SonvarConversions.h"
#include "devices/usbmic/SonvarRegisterTables.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

using namespace sonvar;

namespace
{
uint32_t firmwareOf (const HidDeviceInfo& info)
{
    return ((uint32_t)info.versionMajor << 16) | ((uint32_t)info.versionMinor << 8) | info.versionPatch;
}

bool isMakers (const std::optional<HidDeviceInfo>& info)
{
    return info.has_value() && info->vendorId == makerUsbVendorId;
}

// Builds a request: header bytes, then values appended from byte 3 (parameters) or byte 2
// (whole blocks), multi-byte numbers little-endian.
struct RequestWriter
{
    std::array<uint8_t, SonvarFx::messageLength> bytes{};
    size_t pos = 3;

    void put8 (uint8_t v)
    {
        if (pos < bytes.size())
            bytes[pos++] = v;
    }

    void put32 (int32_t v)
    {
        const auto u = (uint32_t)v;
        for (int i = 0; i < 4; ++i)
            put8 ((uint8_t)(u >> (8 * i)));
    }
};

// Reads values of a reply from byte 2 on.
struct ReplyReader
{
    const std::array<uint8_t, SonvarFx::messageLength>& bytes;
    size_t pos = 2;

    uint8_t get8() { return pos < bytes.size() ? bytes[pos++] : 0; }

    int32_t get32()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= (uint32_t)get8() << (8 * i);
        return (int32_t)u;
    }
};

// ---- compressor, kind 2 (the table-driven compressor) -------------------------------

void encodeCompressor2 (int index, const CompressorParams& r, RequestWriter& w)
{
    switch (index)
    {
    case 0:
        w.put8 (r.enabled ? 1 : 0);
        break;
    case 1:
        w.put32 (lookup (TableId::threshold, truncSaturated ((1.0 - (r.threshold + 60.0) / 60.0) * 255.0)));
        break;
    case 2:
        w.put8 (truncByte ((r.ratio - 1.5) / 3.0 * 255.0));
        break;
    case 3:
        w.put32 (lookup (TableId::attack, truncSaturated (std::log10 (r.attack / 0.1) / std::log10 (100.0) * 255.0)));
        break;
    case 4:
        w.put32 (lookup (TableId::release, truncSaturated (std::log10 (r.release / 5.0) / std::log10 (40.0) * 255.0)));
        break;
    case 5:
        w.put32 (lookup (TableId::gain, truncSaturated (r.gain / 9.0 * 255.0)));
        break;
    default:
        break;
    }
}

void decodeCompressor2 (int index, ReplyReader rd, CompressorParams& r)
{
    switch (index)
    {
    case 0:
        r.enabled = rd.get8() != 0;
        break;
    case 1:
        r.threshold = (float)((1.0 - firstIndexNotBelow (TableId::threshold, rd.get32()) / 255.0) * 60.0 - 60.0);
        break;
    case 2:
        r.ratio = (float)(rd.get8() / 255.0 * 3.0 + 1.5);
        break;
    case 3:
        r.attack = (float)(0.1 * std::pow (10.0, std::log10 (100.0) * firstIndexNotAbove (TableId::attack, rd.get32()) / 255.0));
        break;
    case 4:
        r.release = (float)(5.0 * std::pow (10.0, std::log10 (40.0) * firstIndexNotAbove (TableId::release, rd.get32()) / 255.0));
        break;
    case 5:
        r.gain = (float)(firstIndexNotBelow (TableId::gain, rd.get32()) / 255.0 * 9.0);
        break;
    default:
        break;
    }
}

bool sameCompressor2 (int index, const CompressorParams& a, const CompressorParams& b)
{
    switch (index)
    {
    case 0:
        return a.enabled == b.enabled;
    case 1:
        return a.threshold == b.threshold;
    case 2:
        return a.ratio == b.ratio;
    case 3:
        return a.attack == b.attack;
    case 4:
        return a.release == b.release;
    case 5:
        return a.gain == b.gain;
    default:
        return true;
    }
}

// ---- compressor, kind 1 (Levorant compressor-limiter) ---------------------------------

double levorantRegister (int index, const CompressorParams& r)
{
    switch (index)
    {
    case 1:
        return r.levorantThreshold;
    case 2:
        return 1.0 - 1.0 / r.levorantRatio;
    case 3:
        return std::min (8.0 / (r.levorantAttack / 1000.0 * sampleRate), 1.0);
    case 4:
        return r.levorantValue4;
    case 5:
        return 7.0 / (r.levorantRelease * sampleRate);
    case 6:
        return r.levorantGain;
    default:
        return 0.0;
    }
}

void encodeCompressor1 (int index, const CompressorParams& r, RequestWriter& w)
{
    if (index == 0)
        w.put8 (r.enabled ? 1 : 0);
    else if (index == 7)
        w.put8 (r.levorantFlag ? 1 : 0);
    else
        w.put32 (toQ16 (levorantRegister (index, r)));
}

void decodeCompressor1 (int index, ReplyReader rd, CompressorParams& r)
{
    // The registers are read back as they are, without undoing the write conversions.
    float* values[] = {nullptr, &r.levorantThreshold, &r.levorantRatio, &r.levorantAttack, &r.levorantValue4, &r.levorantRelease, &r.levorantGain};
    if (index == 0)
        r.enabled = rd.get8() != 0;
    else if (index == 7)
        r.levorantFlag = rd.get8() != 0;
    else
        *values[index] = (float)fromQ16 (rd.get32());
}

bool sameCompressor1 (int index, const CompressorParams& a, const CompressorParams& b)
{
    switch (index)
    {
    case 0:
        return a.enabled == b.enabled;
    case 1:
        return a.levorantThreshold == b.levorantThreshold;
    case 2:
        return a.levorantRatio == b.levorantRatio;
    case 3:
        return a.levorantAttack == b.levorantAttack;
    case 4:
        return a.levorantValue4 == b.levorantValue4;
    case 5:
        return a.levorantRelease == b.levorantRelease;
    case 6:
        return a.levorantGain == b.levorantGain;
    case 7:
        return a.levorantFlag == b.levorantFlag;
    default:
        return true;
    }
}

// ---- noise gate ------------------------------------------------------------------------

double gateRegister (int index, const NoiseGateParams& r)
{
    switch (index)
    {
    case 1:
        return decibelsToGain (r.threshold);
    case 2:
        return timeConstantToCoefficient (r.attack);
    case 3:
        return rateFromSeconds (r.hold);
    case 4:
        return rateFromSeconds (r.release);
    case 5:
        return decibelsToGain (r.range);
    case 6:
        return levelFromHysteresis (r.hysteresis);
    default:
        return 0.0;
    }
}

void encodeGate (int index, const NoiseGateParams& r, RequestWriter& w, bool q31)
{
    if (index == 0)
        w.put8 (r.enabled ? 1 : 0);
    else
        w.put32 (q31 ? toQ31 (gateRegister (index, r)) : toQ16 (gateRegister (index, r)));
}

// Hold and release outside 0.05..2.1 s are limited and mark the block out of range.
float limitedSeconds (double v, bool& outOfRange)
{
    const double s = secondsFromRate (v);
    if (s < 0.05)
        return outOfRange = true, 0.05f;
    if (s > 2.1)
        return outOfRange = true, 2.0f;
    return (float)s;
}

void decodeGateValue (int index, double v, NoiseGateParams& r, bool* outOfRange)
{
    bool ignored = false;
    bool& mark = outOfRange != nullptr ? *outOfRange : ignored;
    switch (index)
    {
    case 1:
        r.threshold = (float)gainToDecibels (v);
        break;
    case 2:
        r.attack = (float)coefficientToTimeConstant (v);
        break;
    case 3:
        r.hold = outOfRange != nullptr ? limitedSeconds (v, mark) : (float)secondsFromRate (v);
        break;
    case 4:
        r.release = outOfRange != nullptr ? limitedSeconds (v, mark) : (float)secondsFromRate (v);
        break;
    case 5:
        r.range = (float)gainToDecibelsZeroSafe (v);
        break;
    case 6:
        r.hysteresis = (float)hysteresisFromLevel (v);
        break;
    default:
        break;
    }
}

bool sameGate (int index, const NoiseGateParams& a, const NoiseGateParams& b)
{
    switch (index)
    {
    case 0:
        return a.enabled == b.enabled;
    case 1:
        return a.threshold == b.threshold;
    case 2:
        return a.attack == b.attack;
    case 3:
        return a.hold == b.hold;
    case 4:
        return a.release == b.release;
    case 5:
        return a.range == b.range;
    case 6:
        return a.hysteresis == b.hysteresis;
    default:
        return true;
    }
}

// ---- exciter and bass enhancer -----------------------------------------------------------

uint8_t amountByte (float amount)
{
    return truncByte (amount / 100.0 * 255.0);
}
uint8_t exciterTuneByte (float hz)
{
    return truncByte ((hz - 600.0) / 4400.0 * 255.0);
}
uint8_t bassTuneByte (float hz)
{
    return truncByte ((hz - 60.0) / 252.0 * 255.0);
}
float amountOf (uint8_t b)
{
    return (float)(b / 255.0 * 100.0);
}
float exciterTuneOf (uint8_t b)
{
    return (float)(b / 255.0 * 4400.0 + 600.0);
}
float bassTuneOf (uint8_t b)
{
    return (float)(b / 255.0 * 252.0 + 60.0);
}

void encodeAmount (float amount, RequestWriter& w, bool singleByte)
{
    const auto b = amountByte (amount);
    if (!singleByte)
        w.put32 (lookup (TableId::amount, b));
    w.put8 (b);
}

uint8_t amountByteOfReply (const std::array<uint8_t, SonvarFx::messageLength>& reply, bool singleByte)
{
    return singleByte ? reply[2] : reply[6];
}

bool isOneOfAddressedProducts (uint16_t productId)
{
    const auto* model = findModel (productId);
    return model != nullptr && model->sonvarReportId != 0;
}

/** Returns true when the model has the version column and the firmware is at or above it. */
bool fromVersion (const HidDeviceInfo& info, std::optional<FirmwareVersion> SupportedModel::*column)
{
    const auto* model = findModel (info.productId);
    return model != nullptr && (model->*column).has_value() && firmwareOf (info) >= (model->*column)->key();
}
} // namespace

// ---- gates ---------------------------------------------------------------------------------

bool SonvarFx::usesParameterCommands (const std::optional<HidDeviceInfo>& info)
{
    if (!isMakers (info))
        return false;
    return fromVersion (*info, &SupportedModel::parameterCommandsFrom);
}

bool SonvarFx::supportsExtendedControls (const std::optional<HidDeviceInfo>& info)
{
    return usesParameterCommands (info);
}

bool SonvarFx::usesLegacyParameterLayout (const std::optional<HidDeviceInfo>& info)
{
    if (!isMakers (info))
        return false;
    const auto* model = findModel (info->productId);
    return model != nullptr && model->legacyLayoutBelow.has_value() && firmwareOf (*info) < model->legacyLayoutBelow->key();
}

int SonvarFx::compressorKindOf (const HidDeviceInfo& info)
{
    if (fromVersion (info, &SupportedModel::secondCompressorFrom))
        return 2;
    return isOneOfAddressedProducts (info.productId) ? 1 : 0;
}

bool SonvarFx::canAttach (const std::optional<HidDeviceInfo>& info)
{
    if (!isMakers (info))
        return false;
    return fromVersion (*info, &SupportedModel::sonvarAttachFrom);
}

uint8_t SonvarFx::reportIdFor (uint16_t productId)
{
    // Every other product is addressed on the first block's report.
    const auto* model = findModel (productId);
    return model != nullptr && model->sonvarReportId != 0 ? model->sonvarReportId : (uint8_t)4;
}

// ---- life cycle ------------------------------------------------------------------------------

/** What one read at attach found: the blocks read before the first failure. */
struct SonvarFx::BlocksRead
{
    uint32_t attach = 0;
    std::array<uint32_t, 4> userChangesBefore{};
    std::optional<CompressorParams> compressor;
    std::optional<NoiseGateParams> noiseGate;
    std::optional<ShimraExciterParams> exciter;
    std::optional<GrundelParams> bassEnhancer;
};

SonvarFx::SonvarFx (HidDevices& d, uint8_t ch)
    : devices (d)
    , channel (ch)
    , alive (std::make_shared<SonvarFx*> (this))
{
    activeWatch = active.changed.connect ([this] (bool v)
                                          { onActiveChanged (v); });
}

SonvarFx::~SonvarFx()
{
    // The read uses this block: a microphone that stays quiet past the finish's wait has it
    // give up. What it posts finds the block gone.
    reads.finish();
    alive.reset();
    activeWatch.disconnect();
    deviceIdWatch.disconnect();
    disconnectRecordWatches();
    lease.reset();
}

std::optional<HidDeviceInfo> SonvarFx::info() const
{
    return devices.getDeviceInfo (target.load());
}

void SonvarFx::disconnectRecordWatches()
{
    compressorWatch.disconnect();
    noiseGateWatch.disconnect();
    exciterWatch.disconnect();
    bassEnhancerWatch.disconnect();
}

void SonvarFx::onActiveChanged (bool isActive)
{
    deviceIdWatch.disconnect();
    disconnectRecordWatches();
    if (!isActive)
    {
        // A read on its way belongs to the attachment that ends here.
        ++attachCount;
        readPending = false;
        return;
    }

    deviceIdWatch = deviceId.changed.connect ([this] (int id)
                                              { attachDevice (id); });
    attachDevice (deviceId.get());
}

void SonvarFx::attachDevice (int id)
{
    ++attachCount;
    readPending = false;
    writeFailed.set (false);
    target = id;
    lease.reset();
    disconnectRecordWatches();
    compressorSent = noiseGateSent = exciterSent = bassEnhancerSent = false;

    if (!canAttach (devices.getDeviceInfo (id)))
        return;

    lease = std::make_unique<HidDeviceLease> (devices, id);
    readAllFromDevice();

    // Each change counts as the user's, but for the values the read applies (which match
    // what was sent, so they send nothing).
    compressorWatch = compressor.changed.connect ([this] (const CompressorParams& r)
                                                  {
                                                      if (!(compressorSent && r == sentCompressor))
                                                          ++userChanges[compressorBlock];
                                                      writeCompressor (r); });
    noiseGateWatch = noiseGate.changed.connect ([this] (const NoiseGateParams& r)
                                                {
                                                    if (!(noiseGateSent && r == sentNoiseGate))
                                                        ++userChanges[noiseGateBlock];
                                                    writeNoiseGate (r); });
    exciterWatch = exciter.changed.connect ([this] (const ShimraExciterParams& r)
                                            {
                                                if (!(exciterSent && r == sentExciter))
                                                    ++userChanges[exciterBlock];
                                                writeExciter (r); });
    bassEnhancerWatch = bassEnhancer.changed.connect ([this] (const GrundelParams& r)
                                                      {
                                                          if (!(bassEnhancerSent && r == sentBassEnhancer))
                                                              ++userChanges[bassEnhancerBlock];
                                                          writeBassEnhancer (r); });
}

// ---- exchanges -------------------------------------------------------------------------------

bool SonvarFx::transact (const Message& request, Message& reply)
{
    return transactWith (target.load(), request, reply);
}

bool SonvarFx::transactWith (int id, const Message& request, Message& reply)
{
    const auto found = devices.getDeviceInfo (id);
    if (!isMakers (found) || !isOneOfAddressedProducts (found->productId))
        return false;

    const auto result = hidTransactOnReport (reportIdFor (found->productId), request[0], request.data(), (uint16_t)request.size(),
                                     reply.data(), reply.size(), id, devices, true, transactionTimeoutMs);
    return result == HidTransactionResult::success && reply[1] == 0x41;
}

bool SonvarFx::readParameterOf (uint8_t block, uint8_t index, Message& reply)
{
    Message request{};
    request[0] = addressOf (block);
    request[1] = readParameter;
    request[2] = index;
    return transact (request, reply);
}

namespace
{
// Sends, in index order, every parameter whose value differs from the last-sent copy; the
// first failure ends the write and leaves the copy as it was.
template <typename Record, typename Same, typename Encode, typename Transact>
bool writeChangedParameters (uint8_t address, int count, const Record& record, const Record& sent, bool sentValid,
                             Same same, Encode encode, Transact transactFn)
{
    for (int index = 0; index < count; ++index)
    {
        if (sentValid && same (index, record, sent))
            continue;

        RequestWriter w;
        w.bytes[0] = address;
        w.bytes[1] = SonvarFx::writeParameter;
        w.bytes[2] = (uint8_t)index;
        encode (index, record, w);
        if (!transactFn (w.bytes))
            return false;
    }
    return true;
}
} // namespace

bool SonvarFx::encodeCompressor (const CompressorParams& record, const CompressorParams* sent, std::vector<Message>& out) const
{
    if (!isFiniteRecord (record))
        return false; // a NaN or an infinity never reaches the device

    const auto found = info();
    auto send = [&out] (const Message& request)
    {
        out.push_back (request);
        return true;
    };
    const auto lastSent = sent != nullptr ? *sent : CompressorParams{};
    const bool lastSentValid = sent != nullptr;

    bool ok = true;
    if (usesParameterCommands (found))
    {
        if (record.kind == 1)
            ok = writeChangedParameters (addressOf (compressorBlock), 8, record, lastSent, lastSentValid, sameCompressor1, encodeCompressor1, send);
        else if (record.kind == 2)
            ok = writeChangedParameters (addressOf (compressorBlock), 6, record, lastSent, lastSentValid, sameCompressor2, encodeCompressor2, send);
    }
    else
    {
        const bool unchanged = lastSentValid && lastSent == record;
        if (!unchanged && record.kind == 1)
        {
            RequestWriter w;
            w.bytes[0] = addressOf (compressorBlock);
            w.bytes[1] = writeBlock;
            w.pos = 2;
            for (int index = 0; index < 8; ++index)
                encodeCompressor1 (index, record, w);
            ok = send (w.bytes);
        }
    }
    return ok;
}

bool SonvarFx::encodeNoiseGate (const NoiseGateParams& record, const NoiseGateParams* sent, std::vector<Message>& out) const
{
    if (!isFiniteRecord (record))
        return false;

    const auto found = info();
    auto send = [&out] (const Message& request)
    {
        out.push_back (request);
        return true;
    };
    const auto lastSent = sent != nullptr ? *sent : NoiseGateParams{};
    const bool lastSentValid = sent != nullptr;

    bool ok = true;
    if (usesParameterCommands (found))
    {
        const bool q31 = supportsExtendedControls (found);
        ok = writeChangedParameters (
            addressOf (noiseGateBlock), 7, record, lastSent, lastSentValid, sameGate,
            [q31] (int index, const NoiseGateParams& r, RequestWriter& w)
            { encodeGate (index, r, w, q31); },
            send);
    }
    else if (!(lastSentValid && lastSent == record))
    {
        RequestWriter w;
        w.bytes[0] = addressOf (noiseGateBlock);
        w.bytes[1] = writeBlock;
        w.pos = 2;
        for (int index = 0; index < 7; ++index)
            encodeGate (index, record, w, false);
        ok = send (w.bytes);
    }
    return ok;
}

bool SonvarFx::encodeExciter (const ShimraExciterParams& record, const ShimraExciterParams* sent, std::vector<Message>& out) const
{
    if (!isFiniteRecord (record))
        return false;

    const auto found = info();
    const bool singleByte = usesLegacyParameterLayout (found);
    auto send = [&out] (const Message& request)
    {
        out.push_back (request);
        return true;
    };
    const auto lastSent = sent != nullptr ? *sent : ShimraExciterParams{};
    const bool lastSentValid = sent != nullptr;

    bool ok = true;
    if (usesParameterCommands (found))
    {
        auto same = [] (int index, const ShimraExciterParams& a, const ShimraExciterParams& b)
        {
            return index == 0 ? a.enabled == b.enabled : index == 1 ? a.harmonics == b.harmonics
                                                                    : a.tune == b.tune;
        };
        auto encode = [singleByte] (int index, const ShimraExciterParams& r, RequestWriter& w)
        {
            if (index == 0)
                w.put8 (r.enabled ? 1 : 0);
            else if (index == 1)
                encodeAmount (r.harmonics, w, singleByte);
            else
            {
                const auto b = exciterTuneByte (r.tune);
                if (!singleByte)
                {
                    w.put32 (lookup (TableId::tuneA, b));
                    w.put32 (lookup (TableId::tuneB, b));
                }
                w.put8 (b);
            }
        };
        ok = writeChangedParameters (addressOf (exciterBlock), 3, record, lastSent, lastSentValid, same, encode, send);
    }
    else
    {
        if (!singleByte)
            return false;
        if (!(lastSentValid && lastSent == record))
        {
            RequestWriter w;
            w.bytes[0] = addressOf (exciterBlock);
            w.bytes[1] = writeBlock;
            w.pos = 2;
            w.put8 (record.enabled ? 1 : 0);
            w.put8 (amountByte (record.harmonics));
            w.put8 (exciterTuneByte (record.tune));
            w.put8 (truncByte (record.extra));
            ok = send (w.bytes);
        }
    }
    return ok;
}

bool SonvarFx::encodeBassEnhancer (const GrundelParams& record, const GrundelParams* sent, std::vector<Message>& out) const
{
    if (!isFiniteRecord (record))
        return false;

    const auto found = info();
    const bool singleByte = usesLegacyParameterLayout (found);
    auto send = [&out] (const Message& request)
    {
        out.push_back (request);
        return true;
    };
    const auto lastSent = sent != nullptr ? *sent : GrundelParams{};
    const bool lastSentValid = sent != nullptr;

    bool ok = true;
    if (usesParameterCommands (found))
    {
        auto same = [] (int index, const GrundelParams& a, const GrundelParams& b)
        {
            return index == 0 ? a.enabled == b.enabled : index == 1 ? a.drive == b.drive
                                                                    : a.tune == b.tune;
        };
        auto encode = [singleByte] (int index, const GrundelParams& r, RequestWriter& w)
        {
            if (index == 0)
                w.put8 (r.enabled ? 1 : 0);
            else if (index == 1)
                encodeAmount (r.drive, w, singleByte);
            else
                w.put8 (bassTuneByte (r.tune));
        };
        ok = writeChangedParameters (addressOf (bassEnhancerBlock), 3, record, lastSent, lastSentValid, same, encode, send);
    }
    else
    {
        if (!singleByte)
            return false;
        if (!(lastSentValid && lastSent == record))
        {
            RequestWriter w;
            w.bytes[0] = addressOf (bassEnhancerBlock);
            w.bytes[1] = writeBlock;
            w.pos = 2;
            w.put8 (record.enabled ? 1 : 0);
            w.put8 (amountByte (record.drive));
            w.put8 (bassTuneByte (record.tune));
            w.put8 (truncByte (record.extra));
            ok = send (w.bytes);
        }
    }
    return ok;
}

// ---- the user's writes -----------------------------------------------------------------------

template <typename Record>
bool SonvarFx::queueWrite (Block block, const Record& record, Record& sent, bool& sentValid,
                           bool (SonvarFx::*encode) (const Record&, const Record*, std::vector<Message>&) const)
{
    std::vector<Message> requests;
    if (!(this->*encode) (record, sentValid ? &sent : nullptr, requests))
        return false;
    // What is sent counts as the device's now; a write that fails has the whole record sent
    // the next time.
    sent = record;
    sentValid = true;
    if (requests.empty())
        return true;
    reads.addForOwner ([this, block, attach = attachCount, id = target.load(), requests = std::move (requests)]
                       {
                           bool accepted = true;
                           for (const auto& request : requests)
                           {
                               Message reply{};
                               if (!transactWith (id, request, reply))
                               {
                                   accepted = false;
                                   break;
                               }
                           }
                           std::weak_ptr<SonvarFx*> token = alive;
                           juce::MessageManager::callAsync ([token, block, attach, accepted]
                                                            {
                                                                if (auto self = token.lock())
                                                                    (*self)->applyWriteResult (block, attach, accepted); }); });
    return true;
}

void SonvarFx::applyWriteResult (Block block, uint32_t attach, bool accepted)
{
    if (attach != attachCount)
        return;
    if (accepted)
    {
        writeFailed.set (false);
        return;
    }
    bool* const sentFlags[] = {&compressorSent, &noiseGateSent, &exciterSent, &bassEnhancerSent};
    *sentFlags[block] = false;
    writeFailed.forceSet (true); // told each time, for those who follow it
}

bool SonvarFx::writeCompressor (const CompressorParams& record)
{
    return queueWrite (compressorBlock, record, sentCompressor, compressorSent, &SonvarFx::encodeCompressor);
}

bool SonvarFx::writeNoiseGate (const NoiseGateParams& record)
{
    return queueWrite (noiseGateBlock, record, sentNoiseGate, noiseGateSent, &SonvarFx::encodeNoiseGate);
}

bool SonvarFx::writeExciter (const ShimraExciterParams& record)
{
    return queueWrite (exciterBlock, record, sentExciter, exciterSent, &SonvarFx::encodeExciter);
}

bool SonvarFx::writeBassEnhancer (const GrundelParams& record)
{
    return queueWrite (bassEnhancerBlock, record, sentBassEnhancer, bassEnhancerSent, &SonvarFx::encodeBassEnhancer);
}

bool SonvarFx::readCompressor (CompressorParams& record)
{
    const auto found = info();
    if (!found.has_value())
        return false;

    record.kind = compressorKindOf (*found);
    Message reply{};

    if (usesParameterCommands (found))
    {
        const int count = record.kind == 1 ? 8 : record.kind == 2 ? 6
                                                                  : 0;
        for (int index = 0; index < count; ++index)
        {
            if (!readParameterOf (compressorBlock, (uint8_t)index, reply))
                return false;
            if (record.kind == 1)
                decodeCompressor1 (index, ReplyReader{reply}, record);
            else
                decodeCompressor2 (index, ReplyReader{reply}, record);
        }
        return true;
    }

    Message request{};
    request[0] = addressOf (compressorBlock);
    request[1] = readBlock;
    if (!transact (request, reply))
        return false;

    ReplyReader rd{reply};
    record.enabled = rd.get8() != 0;
    if (record.kind == 1)
    {
        for (float* v : {&record.levorantThreshold, &record.levorantRatio, &record.levorantAttack, &record.levorantValue4, &record.levorantRelease, &record.levorantGain})
            *v = (float)fromQ16 (rd.get32());
        record.levorantFlag = rd.get8() != 0;
    }
    else if (record.kind == 2)
    {
        for (float* v : {&record.threshold, &record.ratio, &record.attack, &record.release, &record.gain})
            *v = (float)fromQ16 (rd.get32());
    }
    return true;
}

bool SonvarFx::readNoiseGate (NoiseGateParams& record)
{
    const auto found = info();
    if (!found.has_value())
        return false;

    Message reply{};
    if (usesParameterCommands (found))
    {
        const bool q31 = supportsExtendedControls (found);
        bool outOfRange = false;
        for (int index = 0; index < 7; ++index)
        {
            if (!readParameterOf (noiseGateBlock, (uint8_t)index, reply))
                return false;
            ReplyReader rd{reply};
            if (index == 0)
                record.enabled = rd.get8() != 0;
            else
            {
                const auto raw = rd.get32();
                decodeGateValue (index, q31 ? fromQ31 (raw) : fromQ16 (raw), record, &outOfRange);
            }
        }

        if (outOfRange)
        {
            // The device holds a gate it cannot run: it gets the model's defaults instead, sent
            // here, on the read's thread, as a whole.
            record = withModelDefaults (record, found->productId);
            std::vector<Message> requests;
            if (encodeNoiseGate (record, nullptr, requests))
                for (const auto& request : requests)
                    if (!transact (request, reply))
                        break;
        }
        return true;
    }

    Message request{};
    request[0] = addressOf (noiseGateBlock);
    request[1] = readBlock;
    if (!transact (request, reply))
        return false;

    ReplyReader rd{reply};
    record.enabled = rd.get8() != 0;
    for (int index = 1; index < 7; ++index)
        decodeGateValue (index, fromQ16 (rd.get32()), record, nullptr);
    return true;
}

bool SonvarFx::readExciter (ShimraExciterParams& record)
{
    const auto found = info();
    const bool singleByte = usesLegacyParameterLayout (found);
    Message reply{};

    if (usesParameterCommands (found))
    {
        for (uint8_t index = 0; index < 4; ++index)
        {
            if (!readParameterOf (exciterBlock, index, reply))
                return false;
            if (index == 0)
                record.enabled = reply[2] != 0;
            else if (index == 1)
                record.harmonics = amountOf (amountByteOfReply (reply, singleByte));
            else if (index == 2)
                record.tune = exciterTuneOf (singleByte ? reply[2] : reply[10]);
            else
                record.extra = reply[2];
        }
        return true;
    }

    if (!singleByte)
        return false;

    Message request{};
    request[0] = addressOf (exciterBlock);
    request[1] = readBlock;
    if (!transact (request, reply))
        return false;
    record.enabled = reply[2] != 0;
    record.harmonics = amountOf (reply[3]);
    record.tune = exciterTuneOf (reply[4]);
    record.extra = reply[5];
    return true;
}

bool SonvarFx::readBassEnhancer (GrundelParams& record)
{
    const auto found = info();
    const bool singleByte = usesLegacyParameterLayout (found);
    Message reply{};

    if (usesParameterCommands (found))
    {
        for (uint8_t index = 0; index < 3; ++index)
        {
            if (!readParameterOf (bassEnhancerBlock, index, reply))
                return false;
            if (index == 0)
                record.enabled = reply[2] != 0;
            else if (index == 1)
                record.drive = amountOf (amountByteOfReply (reply, singleByte));
            else
                record.tune = bassTuneOf (reply[2]);
        }
        return true;
    }

    if (!singleByte)
        return false;

    Message request{};
    request[0] = addressOf (bassEnhancerBlock);
    request[1] = readBlock;
    if (!transact (request, reply))
        return false;
    record.enabled = reply[2] != 0;
    record.drive = amountOf (reply[3]);
    record.tune = bassTuneOf (reply[4]);
    return true;
}

void SonvarFx::readAllFromDevice()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Read wherever deviceId points, attached or not, as the owner asks.
    target = deviceId.get();
    readPending = true;
    BlocksRead asked;
    asked.attach = attachCount;
    asked.userChangesBefore = userChanges;
    reads.addForOwner ([this, asked]
               {
                   auto found = asked;
                   CompressorParams c;
                   NoiseGateParams g;
                   ShimraExciterParams e;
                   GrundelParams b;
                   if (readCompressor (c))
                   {
                       found.compressor = c;
                       if (readNoiseGate (g))
                       {
                           found.noiseGate = g;
                           if (readExciter (e))
                           {
                               found.exciter = e;
                               if (readBassEnhancer (b))
                                   found.bassEnhancer = b;
                           }
                       }
                   }
                   std::weak_ptr<SonvarFx*> token = alive;
                   juce::MessageManager::callAsync ([token, found]
                                                    {
                                                        if (auto block = token.lock())
                                                            (*block)->applyRead (found); }); });
}

void SonvarFx::claimRecords()
{
    for (auto& count : userChanges)
        ++count;
}

void SonvarFx::applyRead (const BlocksRead& found)
{
    if (found.attach != attachCount)
        return;
    readPending = false;

    auto untouched = [&] (Block block)
    { return userChanges[block] == found.userChangesBefore[block]; };
    if (found.compressor && untouched (compressorBlock))
    {
        sentCompressor = *found.compressor;
        compressorSent = true;
        if (!(sentCompressor == compressor.get()))
            compressor.forceSet (sentCompressor);
    }
    if (found.noiseGate && untouched (noiseGateBlock))
    {
        sentNoiseGate = *found.noiseGate;
        noiseGateSent = true;
        if (!(sentNoiseGate == noiseGate.get()))
            noiseGate.forceSet (sentNoiseGate);
    }
    if (found.exciter && untouched (exciterBlock))
    {
        sentExciter = *found.exciter;
        exciterSent = true;
        if (!(sentExciter == exciter.get()))
            exciter.forceSet (sentExciter);
    }
    if (found.bassEnhancer && untouched (bassEnhancerBlock))
    {
        sentBassEnhancer = *found.bassEnhancer;
        bassEnhancerSent = true;
        if (!(sentBassEnhancer == bassEnhancer.get()))
            bassEnhancer.forceSet (sentBassEnhancer);
    }
}
