#pragma once

// The in-process hand-over between copies of the program: every object made on one
// rendezvous stands for one copy; a knock reaches the copy listening there, on the message
// thread, as the local socket's does. Each knock and answer is logged.

#include "core/InstanceHandOver.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace emulators
{
class VirtualInstanceHandOver final : public InstanceHandOver
{
public:
    /** What the copies of one user share: the copy listening and what happened. */
    struct Rendezvous
    {
        VirtualInstanceHandOver* listening = nullptr;
        /** "listen", "stop", "knock answered", "knock unanswered", in order. */
        std::vector<juce::String> log;
    };

    explicit VirtualInstanceHandOver (Rendezvous& r)
        : rendezvous (r)
    {
    }

    ~VirtualInstanceHandOver() override { stopListening(); }

    bool listen (std::function<bool()> onKnock) override
    {
        stopListening();
        callback = std::make_shared<std::function<bool()>> (std::move (onKnock));
        rendezvous.listening = this;
        rendezvous.log.push_back ("listen");
        return true;
    }

    void stopListening() override
    {
        if (rendezvous.listening != this)
            return;
        rendezvous.listening = nullptr;
        callback.reset();
        rendezvous.log.push_back ("stop");
    }

    bool knock (int) override
    {
        auto* target = rendezvous.listening;
        if (target == nullptr || target == this)
        {
            rendezvous.log.push_back ("knock unanswered");
            return false;
        }
        rendezvous.log.push_back ("knock answered");
        juce::MessageManager::callAsync ([weak = std::weak_ptr<std::function<bool()>> (target->callback)]
                                         {
                                             if (auto f = weak.lock(); f != nullptr && *f)
                                                 (*f)(); });
        return true;
    }

private:
    Rendezvous& rendezvous;
    std::shared_ptr<std::function<bool()>> callback;
};
} // namespace emulators
