#pragma once

#include "devices/UnitQuestions.h"
#include "sync/Signals.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class HidDevices;

/** Whether each present unit must be updated before use, asked once per arrival. What the
    registry's record tells is answered at once; a unit that must be asked itself is asked
    on a thread of its own (a silent unit holds up neither the window nor another unit's
    question) and its answer is kept until the unit is forgotten, so that a list refresh
    never asks again.

    Threads: everything but the questions runs on the message thread; the answers come back
    as posted calls, and an answer for a unit forgotten meanwhile is dropped. */
class FirmwareNeedAnswers
{
public:
    FirmwareNeedAnswers (HidDevices& devices, uint32_t replyTimeoutMs);
    /** Lets go of the questions still asked; their answers are dropped. */
    ~FirmwareNeedAnswers();

    /** The answer for the unit when known: from its record, or the unit's own answer since
        it was last forgotten. Never talks to the unit. */
    std::optional<bool> known (int deviceId) const;
    /** Asks the unit unless it is being asked already; then (when given) runs on the
        message thread once the answer is known (not when the unit is forgotten first, or
        has gone). */
    void ask (int deviceId, std::function<void()> then = {});
    /** Forgets the unit's answer (it left, or its firmware changed); a question still out is
        dropped when it comes back. */
    void forget (int deviceId);
    /** Whether a question is still out. */
    bool isAsking() const { return !pending.empty(); }

    /** A unit's answer has just been kept (message thread): who shows it looks again. */
    sigslot::signal<int> answered;

private:
    void keep (int deviceId, uint64_t generation, bool needsUpdate);

    HidDevices& devices;
    const uint32_t replyTimeoutMs;
    std::map<int, bool> answers;
    std::map<int, std::vector<std::function<void()>>> pending;
    std::map<int, uint64_t> generations;
    uint64_t nextGeneration = 1;
    // Last: it goes first, so the answers of the questions still out are dropped.
    UnitQuestions questions;

    JUCE_DECLARE_NON_COPYABLE (FirmwareNeedAnswers)
};
