#include "devices/FirmwareNeedAnswers.h"

#include "devices/KnownFirmware.h"
#include "transport/hid/HidDevices.h"

FirmwareNeedAnswers::FirmwareNeedAnswers (HidDevices& d, uint32_t timeoutMs)
    : devices (d)
    , replyTimeoutMs (timeoutMs)
    , questions (d)
{
}

FirmwareNeedAnswers::~FirmwareNeedAnswers() = default;

std::optional<bool> FirmwareNeedAnswers::known (int deviceId) const
{
    if (const auto fromRecord = firmwareNeedFromRecord (deviceId, devices))
        return fromRecord;
    if (const auto it = answers.find (deviceId); it != answers.end())
        return it->second;
    return std::nullopt;
}

void FirmwareNeedAnswers::ask (int deviceId, std::function<void()> then)
{
    const bool asking = pending.count (deviceId) > 0;
    auto& waiting = pending[deviceId];
    if (then)
        waiting.push_back (std::move (then));
    if (asking)
        return;

    auto& generation = generations[deviceId];
    generation = nextGeneration++;
    questions.ask ([this, deviceId, generation, &hid = devices, timeoutMs = replyTimeoutMs]() -> UnitQuestions::Answer
                   {
                       const bool needsUpdate = askUnitWhetherItWaitsForFirmware (deviceId, hid, timeoutMs);
                       return [this, deviceId, generation, needsUpdate]
                       { keep (deviceId, generation, needsUpdate); }; });
}

void FirmwareNeedAnswers::forget (int deviceId)
{
    answers.erase (deviceId);
    pending.erase (deviceId);
    generations.erase (deviceId);
}

void FirmwareNeedAnswers::keep (int deviceId, uint64_t generation, bool needsUpdate)
{
    const auto it = generations.find (deviceId);
    if (it == generations.end() || it->second != generation)
        return;
    generations.erase (it);

    auto waiting = std::move (pending[deviceId]);
    pending.erase (deviceId);
    // A unit that left while it was asked keeps no answer: its next arrival asks again.
    if (!devices.getDeviceInfo (deviceId).has_value())
        return;
    answers[deviceId] = needsUpdate;
    for (auto& then : waiting)
        then();
    answered (deviceId);
}
