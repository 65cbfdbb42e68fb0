#include "core/wireless/Pellan2DiskFormatter.h"

#include "devices/HidRequests.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

namespace
{
constexpr uint8_t formatCommand = 0x4A;
} // namespace

Pellan2DiskFormatter::Pellan2DiskFormatter (HidDevices& devices, juce::TimeSliceThread& thread, Clock& c)
    : WirelessJob (thread, c)
    , hidDevices (devices)
{
}

Pellan2DiskFormatter::~Pellan2DiskFormatter()
{
    deregisterFromThread();
}

bool Pellan2DiskFormatter::formatsProduct (uint16_t productId)
{
    return modelHas (productId, ModelFeature::formattedStorage);
}

void Pellan2DiskFormatter::start()
{
    startMs = nowMs();
    jobDeviceId = deviceId.get();
    state = checkingUnit;
    registerWithThread();
    started (checkingUnit);
}

bool Pellan2DiskFormatter::unitKnown() const
{
    const auto info = hidDevices.getDeviceInfo (jobDeviceId.load());
    return info && formatsProduct (info->productId);
}

int Pellan2DiskFormatter::useTimeSlice()
{
    // The unit's return after the format has its own window, counted from the
    // confirmation: a unit that confirmed late must not be failed for the time the
    // exchange itself took.
    const auto s = state.load();
    if (s == checkingUnit || s == formatting)
    {
        if (nowMs() - startMs >= limits.jobMs)
            state = failed;
    }
    else if (s == waitingForReturn && nowMs() - confirmedMs >= limits.returnMs)
    {
        state = failed;
    }

    switch (state.load())
    {
    case checkingUnit:
        state = unitKnown() ? formatting : failed;
        break;
    case formatting:
    {
        lease = std::make_unique<HidDeviceLease> (hidDevices, jobDeviceId.load());
        const uint8_t request[8] = {formatCommand, 0x01, 0, 0, 0, 0, 0, 0};
        uint8_t reply[64] = {};
        const auto result = hidTransact (1, formatCommand, request, sizeof (request), reply, sizeof (reply),
                                         jobDeviceId.load(), hidDevices, true, limits.replyMs);
        if (result == HidTransactionResult::success && reply[1] == wirelessRequestAccepted)
        {
            confirmedMs = nowMs();
            state = waitingForReturn;
        }
        else
        {
            state = failed;
        }
        lease.reset();
        break;
    }
    case waitingForReturn:
        if (unitKnown())
            state = finishedOk;
        break;
    case failed:
    case finishedOk:
        endJob ((State)state.load());
        break;
    default:
        break;
    }
    return 500;
}

void Pellan2DiskFormatter::endJob (State finalState)
{
    state = idle;
    jobDeviceId = -1;
    startMs = nowMs();
    lease.reset();
    postEnd (state, deviceId, finished, finalState);
}
