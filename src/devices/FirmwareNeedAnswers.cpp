#include "devices/FirmwareNeedAnswers.h"

#include "devices/KnownFirmware.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>
#include <atomic>
#include <thread>

struct FirmwareNeedAnswers::Question
{
    std::thread thread;
    std::atomic<bool> finished{false};
};

FirmwareNeedAnswers::FirmwareNeedAnswers (HidDevices& d, uint32_t timeoutMs)
    : devices (d)
    , replyTimeoutMs (timeoutMs)
{
}

FirmwareNeedAnswers::~FirmwareNeedAnswers()
{
    for (auto& q : questions)
        if (q->thread.joinable())
            q->thread.join();
}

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
    reapFinishedQuestions();
    auto& waiting = pending[deviceId];
    waiting.push_back (std::move (then));
    if (waiting.size() > 1)
        return;

    auto& generation = generations[deviceId];
    generation = nextGeneration++;

    auto question = std::make_unique<Question>();
    auto* finished = &question->finished;
    question->thread = std::thread ([this, deviceId, generation, finished, weak = juce::WeakReference<FirmwareNeedAnswers> (this)]
                                    {
                                        const bool needsUpdate = askUnitWhetherItWaitsForFirmware (deviceId, devices, replyTimeoutMs);
                                        juce::MessageManager::callAsync ([weak, deviceId, generation, needsUpdate]
                                                                         {
                                                                             if (auto* self = weak.get())
                                                                                 self->answered (deviceId, generation, needsUpdate); });
                                        finished->store (true); });
    questions.push_back (std::move (question));
}

void FirmwareNeedAnswers::forget (int deviceId)
{
    answers.erase (deviceId);
    pending.erase (deviceId);
    generations.erase (deviceId);
}

void FirmwareNeedAnswers::answered (int deviceId, uint64_t generation, bool needsUpdate)
{
    reapFinishedQuestions();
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
}

void FirmwareNeedAnswers::reapFinishedQuestions()
{
    for (auto& q : questions)
        if (q->finished.load() && q->thread.joinable())
            q->thread.join();
    questions.erase (std::remove_if (questions.begin(), questions.end(), [] (const auto& q)
                                     { return !q->thread.joinable(); }),
                     questions.end());
}
