// The USB microphones' and wireless units' replies to the program's questions: processing
// blocks, single parameters, unit status questions and the answers to OTA blocks. Units on
// a virtual HID backend answer every request from the input, so the replies reach the real
// registry, reader threads and request code. Whatever a unit answers, the questions must
// neither crash nor read outside a reply, nor reach undefined arithmetic.
//
// The input: byte 0 picks the question and the unit, then replies follow, each a header
// byte (bits 0-5 the reply's length, bit 6 its first byte taken from the input rather than
// the request's key, bit 7 a report of another key first) and its bytes. When the input is
// used up, the unit stays silent and the question times out.
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/UsbParameterExchange.h"
#include "devices/wireless/WirelessUnitQueries.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "update/LumeoFirmwareUpdater.h"
#include "update/WirelessUpdateProtocol.h"

#include <array>
#include <memory>
#include <vector>

namespace
{
constexpr uint32_t replyWaitMs = 20;

/** The replies of the current input, handed out one a request. */
struct ReplyScript
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;

    void answer (emulators::VirtualHidDevice& unit, const std::vector<uint8_t>& request)
    {
        if (at >= size || request.size() < 2)
            return;
        const uint8_t header = data[at++];
        const size_t length = std::min<size_t> (header & 0x3F, size - at);
        std::vector<uint8_t> reply (data + at, data + at + length);
        at += length;
        const uint8_t key = request[1];
        if ((header & 0x80) != 0)
            unit.sendInputReport (request[0], {(uint8_t)(key + 1), 0x41});
        if ((header & 0x40) == 0)
            reply.insert (reply.begin(), key);
        unit.sendInputReport (request[0], reply);
    }
};

struct ReplyBench
{
    ReplyBench()
    {
        juce::MessageManager::getInstance();
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
        for (uint16_t product : {21, 26, 28, 35, 51, 84})
            for (uint16_t release : {0x0100, 0x0300})
                micUnits.push_back (plug (product, release));
        wirelessUnit = plug (99, 0x0100);
        devices->scan();
    }

    int plug (uint16_t product, uint16_t release)
    {
        emulators::VirtualHidDeviceDescription description;
        description.productId = product;
        description.releaseNumber = release;
        description.serialNumber = "FUZZ-" + juce::String (product) + "-" + juce::String (release);
        description.path = "fuzz-" + description.serialNumber;
        const auto id = HidDevices::makeDeviceId (description.vendorId, product, description.serialNumber);
        auto unit = backend.plug (description);
        unit->setOutputHandler ([this] (emulators::VirtualHidDevice& device, const std::vector<uint8_t>& report)
                                { script.answer (device, report); });
        return id;
    }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> devices;
    std::vector<int> micUnits;
    int wirelessUnit = -1;
    ReplyScript script;
};

void askProcessingBlocks (ReplyBench& bench, int unit, uint8_t channel)
{
    // The device objects hold the unit open while they ask; the lease's end drops what
    // was answered and not read, so the next input starts from a silent unit.
    HidDeviceLease lease (*bench.devices, unit);
    SonvarFx fx (*bench.devices, channel);
    fx.transactionTimeoutMs = replyWaitMs;
    fx.deviceId.set (unit);
    fx.readAllFromDevice();
}

void askParameters (ReplyBench& bench, int unit)
{
    HidDeviceLease lease (*bench.devices, unit);
    std::array<uint8_t, usbParameterMessageLength> reply{};
    for (uint8_t id : {1, 7, 0x20, 0xFF})
    {
        uint8_t value = 0;
        (void)readUsbParameter (*bench.devices, unit, id, value, reply, replyWaitMs);
        (void)writeUsbParameter (*bench.devices, unit, id, value, reply, replyWaitMs);
    }
}

void askWirelessUnit (ReplyBench& bench)
{
    const auto id = bench.wirelessUnit;
    auto& devices = *bench.devices;
    bool flag = false;
    (void)queryPowerToggleSetting (id, flag, devices, replyWaitMs);
    (void)queryFirmwareUpdateFlag (id, flag, devices, replyWaitMs);
    (void)queryOtaRunning (id, flag, devices, replyWaitMs);
    (void)checkBatteryProfile (id, devices, replyWaitMs);
    (void)sendPowerToggleCommand (id, devices, false, replyWaitMs);

    // As the Lumeo updater asks a transmitter's version.
    std::array<uint8_t, 16> reply{};
    if (sendWirelessReport1 ('U', id, devices, reply.data(), replyWaitMs, 1))
        (void)LumeoFirmwareUpdater::versionOfWord (WirelessUpdate::readLittleEndian32 (reply.data() + 2));
}

void sendOtaBlocks (ReplyBench& bench)
{
    // Each block waits a short while for its answer, as long as the input has replies.
    HidDeviceLease lease (*bench.devices, bench.wirelessUnit);
    std::vector<uint8_t> block (WirelessUpdate::otaBlockLength, 0x5A);
    auto& script = bench.script;
    for (int i = 0; i < 8 && script.at < script.size; ++i)
    {
        const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + replyWaitMs;
        const auto answer = exchangeWirelessOtaBlock (*bench.devices, bench.wirelessUnit, WirelessUpdate::otaReportId, block.data(),
                                                      (int)block.size(), Clock::system(), [giveUpAt]
                                                      { return juce::Time::getMillisecondCounterHiRes() > giveUpAt; });
        if (answer.hasStatus && !answer.accepted)
            __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static ReplyBench bench;
    if (size < 1)
        return 0;
    bench.script = {data + 1, size - 1, 0};

    const uint8_t choice = data[0];
    const auto unit = bench.micUnits[(size_t)(choice >> 2) % bench.micUnits.size()];
    switch (choice & 3)
    {
    case 0:
        askProcessingBlocks (bench, unit, (uint8_t)((choice >> 7) & 1));
        break;
    case 1:
        askParameters (bench, unit);
        break;
    case 2:
        askWirelessUnit (bench);
        break;
    default:
        sendOtaBlocks (bench);
        break;
    }
    return 0;
}
