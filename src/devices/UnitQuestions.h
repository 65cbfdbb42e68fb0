#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class HidDevices;

/** Questions to units, each asked on a thread of its own, so that a unit that has gone
    quiet holds up neither the window nor another unit's question. What a question returns
    is run on the message thread afterwards, unless this object has gone by then; the
    asker drops an answer that no longer fits (its row or page gone, the unit gone).

    Threads: ask, isAsking and the destructor on the message thread; each question on its
    own thread, where it must touch nothing but the registry and what outlives this object.
    The destructor does not wait for the questions still out: their threads are retired
    (sync/RetiredThreads.h) and freed once they end, their answers dropped; each holds the
    registry while it runs, so the registry's going ends it at once. */
class UnitQuestions
{
public:
    /** Asks through the given registry, which must outlive the questions' owner. */
    explicit UnitQuestions (HidDevices& registry);
    /** Lets go of the questions still out; their answers are dropped. */
    ~UnitQuestions();

    /** What a question hands back to the message thread. */
    using Answer = std::function<void()>;

    /** Runs question on a thread of its own; the answer it returns then runs on the
        message thread (nothing when it returns none, or this object has gone). */
    void ask (std::function<Answer()> question);
    /** Whether a question is still out or its answer not yet run. */
    bool isAsking() const noexcept { return outstanding > 0; }

private:
    void reapFinishedQuestions();

    HidDevices& registry;
    std::vector<std::unique_ptr<juce::Thread>> questions;
    int outstanding = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UnitQuestions)
    JUCE_DECLARE_NON_COPYABLE (UnitQuestions)
};
