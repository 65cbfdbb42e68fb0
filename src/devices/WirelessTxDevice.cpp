#include "devices/WirelessTxDevice.h"

#include "devices/HidRequests.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"

#include <array>
#include <mutex>

namespace
{
constexpr uint8_t rfidReportId = 15;
constexpr size_t rfidReportLength = 62;
} // namespace

WirelessTxDevice::WirelessTxDevice (HidDevices& devices, int skipInitialUpdate_)
    : WirelessDevice (devices, skipInitialUpdate_)
{
    txConnections.emplace_back (parameter7Setting.changed.connect ([this] (bool on)
                                                                   { writeParameter7 (on ? 1 : 0); }));
    txConnections.emplace_back (recordingFormat.changed.connect ([this] (uint8_t v)
                                                                 {
                                                                     if (!applyingDeviceValues)
                                                                         writeParameter6 (v); }));
}

WirelessTxDevice::~WirelessTxDevice()
{
    stopDeviceThreads();
}

void WirelessTxDevice::readAll()
{
    WirelessDevice::readAll();

    uint8_t format = 0;
    if (readParameter6 (format))
        applyUnitValue ([this, format]
                        {
                            if (format != recordingFormat.get())
                                recordingFormat.set (format); });

    uint32_t serial = 0;
    bool accepted = false;
    if (!isFullReadCancelled() && queryRfid (unitId(), hidDevices, serial, timeouts.commandMs, &accepted) && accepted)
        applyUnitValue ([this, serial]
                        {
                            if (serial != storageVolumeSerial.get())
                                storageVolumeSerial.set (serial); });
}

bool WirelessTxDevice::restartDevice (int flag)
{
    stopPollTimer();
    return sendRestartCommand (hidDevices, unitId(), flag != 0);
}

bool WirelessTxDevice::readParameter6 (uint8_t& output)
{
    return readParameter (recordingFormatParameter, &output, 1);
}

bool WirelessTxDevice::writeParameter6 (uint8_t value)
{
    return writeParameterByte (recordingFormatParameter, value);
}

bool WirelessTxDevice::writeParameter7 (uint8_t value)
{
    if (commsTarget.get() == -1)
        return false;
    return writeParameterByte (parameter7Id, value);
}

bool queryRfid (int id, HidDevices& devices, uint32_t& value, uint32_t timeoutMs, bool* accepted)
{
    if (accepted != nullptr)
        *accepted = false;
    HidDeviceLease lease (devices, id);
    std::array<uint8_t, rfidReportLength> request{0x00, 0x01};
    std::array<uint8_t, rfidReportLength> reply{};
    if (hidTransact (rfidReportId, 0x00, request.data(), (uint16_t)request.size(), reply.data(), reply.size(), id,
                     devices, true, timeoutMs) != HidTransactionResult::success)
        return false;
    if (reply[1] == WirelessDevice::accepted)
    {
        value = (uint32_t)juce::ByteOrder::littleEndianInt (reply.data() + 3);
        if (accepted != nullptr)
            *accepted = true;
    }
    return true;
}

bool writeRfid (int id, HidDevices& devices, uint32_t value, uint32_t timeoutMs)
{
    HidDeviceLease lease (devices, id);
    std::array<uint8_t, rfidReportLength> request{};
    for (size_t i = 0; i < 4; ++i)
        request[3 + i] = (uint8_t)(value >> (8 * i));
    std::array<uint8_t, rfidReportLength> reply{};
    return hidTransact (rfidReportId, 0x00, request.data(), (uint16_t)request.size(), reply.data(), reply.size(), id,
                        devices, true, timeoutMs) == HidTransactionResult::success &&
           reply[1] == WirelessDevice::accepted;
}

juce::String findDeviceStringById (const juce::String& hexText)
{
    return findDeviceStringById (hexText, VolumeSerialProvider::system());
}

juce::String findDeviceStringById (const juce::String& hexText, VolumeSerialProvider& provider)
{
    const auto text = hexText.trim();
    if (text.isEmpty() || text.length() > 8 || !text.containsOnly ("0123456789abcdefABCDEF"))
        return {};
    const auto wanted = (uint32_t)text.getHexValue64();
    for (const auto& drive : provider.listDriveVolumes())
        if (drive.volumeSerial == wanted)
            return drive.root;
    return {};
}
