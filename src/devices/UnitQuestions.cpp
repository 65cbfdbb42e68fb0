#include "devices/UnitQuestions.h"

#include "sync/RetiredThreads.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>

namespace
{
/** Runs one question; what it holds goes when the run ends, not when the thread is freed. */
class QuestionThread final : public juce::Thread
{
public:
    explicit QuestionThread (std::function<void()> work)
        : juce::Thread ("Unit question")
        , body (std::move (work))
    {
    }

    void run() override
    {
        body();
        body = nullptr;
    }

private:
    std::function<void()> body;
};
} // namespace

UnitQuestions::UnitQuestions (HidDevices& devices)
    : registry (devices)
{
}

UnitQuestions::~UnitQuestions()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A unit that has gone quiet may keep its question for all its reply time-outs: the
    // window or session going does not wait for that. A thread that has ended is freed here.
    for (auto& q : questions)
        RetiredThreads::shared().retire (std::move (q));
}

void UnitQuestions::ask (std::function<Answer()> question)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    reapFinishedQuestions();
    ++outstanding;

    auto thread = std::make_unique<QuestionThread> ([question = std::move (question), hold = registry.holdForQueuedWork (HidDevices::noDevice),
                                                     weak = juce::WeakReference<UnitQuestions> (this)]() mutable
                                                    {
                                                        auto answer = question();
                                                        // Done with the registry: it may go now.
                                                        question = nullptr;
                                                        hold.reset();
                                                        juce::MessageManager::callAsync ([weak, answer = std::move (answer)]
                                                                                         {
                                                                                             auto* self = weak.get();
                                                                                             if (self == nullptr)
                                                                                                 return;
                                                                                             --self->outstanding;
                                                                                             self->reapFinishedQuestions();
                                                                                             if (answer)
                                                                                                 answer(); }); });
    thread->startThread();
    questions.push_back (std::move (thread));
}

void UnitQuestions::reapFinishedQuestions()
{
    questions.erase (std::remove_if (questions.begin(), questions.end(), [] (const auto& q)
                                     { return !q->isThreadRunning(); }),
                     questions.end());
}
