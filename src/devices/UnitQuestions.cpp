#include "devices/UnitQuestions.h"

#include "sync/ThreadChecks.h"

#include <algorithm>
#include <thread>

struct UnitQuestions::Question
{
    std::thread thread;
    std::atomic<bool> finished{false};
};

UnitQuestions::UnitQuestions() = default;

UnitQuestions::~UnitQuestions()
{
    for (auto& q : questions)
        if (q->thread.joinable())
            q->thread.join();
}

void UnitQuestions::ask (std::function<Answer()> question)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    reapFinishedQuestions();
    ++outstanding;

    auto q = std::make_unique<Question>();
    auto* finished = &q->finished;
    q->thread = std::thread ([question = std::move (question), finished, weak = juce::WeakReference<UnitQuestions> (this)]
                             {
                                 auto answer = question();
                                 juce::MessageManager::callAsync ([weak, answer = std::move (answer)]
                                                                  {
                                                                      auto* self = weak.get();
                                                                      if (self == nullptr)
                                                                          return;
                                                                      --self->outstanding;
                                                                      self->reapFinishedQuestions();
                                                                      if (answer)
                                                                          answer(); });
                                 finished->store (true); });
    questions.push_back (std::move (q));
}

void UnitQuestions::reapFinishedQuestions()
{
    for (auto& q : questions)
        if (q->finished.load() && q->thread.joinable())
            q->thread.join();
    questions.erase (std::remove_if (questions.begin(), questions.end(), [] (const auto& q)
                                     { return !q->thread.joinable(); }),
                     questions.end());
}
