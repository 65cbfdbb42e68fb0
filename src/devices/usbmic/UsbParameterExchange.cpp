#include "devices/usbmic/UsbParameterExchange.h"

#include "devices/HidRequests.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

std::optional<uint8_t> parameterReportIdFor (HidDevices& devices, int deviceId)
{
    const auto info = devices.getDeviceInfo (deviceId);
    if (!info.has_value() || info->vendorId != makerUsbVendorId)
        return std::nullopt;
    const auto* model = findModel (info->productId);
    if (model == nullptr || model->parameterReportId == 0)
        return std::nullopt;
    return model->parameterReportId;
}

bool usbParameterTransact (HidDevices& devices, int deviceId, const std::array<uint8_t, usbParameterMessageLength>& request,
                           std::array<uint8_t, usbParameterMessageLength>& reply, uint32_t timeoutMs, std::optional<uint8_t> reportId)
{
    if (!reportId.has_value())
        reportId = parameterReportIdFor (devices, deviceId);
    if (!reportId.has_value())
        return false;

    const auto result = hidTransactOnReport (*reportId, request[0], request.data(), (uint16_t)request.size(), reply.data(), reply.size(),
                                     deviceId, devices, true, timeoutMs);
    return result == HidTransactionResult::success && reply[1] == 0x41;
}

bool writeUsbParameter (HidDevices& devices, int deviceId, uint8_t id, uint8_t value,
                        std::array<uint8_t, usbParameterMessageLength>& reply, uint32_t timeoutMs)
{
    std::array<uint8_t, usbParameterMessageLength> request{};
    request[0] = id;
    request[1] = 0;
    request[2] = value;
    return usbParameterTransact (devices, deviceId, request, reply, timeoutMs);
}

bool readUsbParameter (HidDevices& devices, int deviceId, uint8_t id, uint8_t& value,
                       std::array<uint8_t, usbParameterMessageLength>& reply, uint32_t timeoutMs)
{
    std::array<uint8_t, usbParameterMessageLength> request{};
    request[0] = id;
    request[1] = 1;
    if (!usbParameterTransact (devices, deviceId, request, reply, timeoutMs))
        return false;
    value = reply[2];
    return true;
}

void SteppablePollTimer::startPolling (int periodMs)
{
    period = periodMs;
    polling = true;
    if (!steppedByHand)
        startTimer (periodMs);
}

void SteppablePollTimer::stopPolling()
{
    polling = false;
    stopTimer();
}

void PostedCallGuard::post (std::function<void()> fn) const
{
    std::weak_ptr<bool> weak = alive;
    juce::MessageManager::callAsync ([weak, fn = std::move (fn)]
                                     {
                                         if (weak.lock() != nullptr)
                                             fn(); });
}
