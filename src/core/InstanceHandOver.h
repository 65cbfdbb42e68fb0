#pragma once

// How a later start of the program reaches the copy that already runs: the running copy
// listens, the later start knocks and quits. The framework's own hand-over does nothing on
// Linux. Tests use the in-process form (tests/emulators/VirtualInstanceHandOver.h).
//
// Threads: listen, stopListening and the knock callback belong to the message thread;
// knock may be called from any thread and waits for the answer.

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

class InstanceHandOver
{
public:
    virtual ~InstanceHandOver() = default;

    /** Listens as the running copy: `onKnock` is called on the message thread for each
        knock, until stopListening or destruction, and returns whether the copy came to the
        front. Returns false when nobody can knock (the program runs on; a later start then
        only tells the user). */
    virtual bool listen (std::function<bool()> onKnock) = 0;

    /** Stops listening; a knock after this is not answered. */
    virtual void stopListening() = 0;

    /** Knocks on the running copy; returns true when it came to the front within `timeoutMs`. */
    virtual bool knock (int timeoutMs) = 0;
};

/** The hand-over through a local stream socket, "<name>.socket" in a folder private to the
    user (the lock folder). Only the copy holding the program's lock listens, so a socket
    file found there is left over from a copy that ended, and is replaced. */
class LocalSocketInstanceHandOver final : public InstanceHandOver
{
public:
    /** The one request a later start sends, and the running copy's answer. */
    static constexpr const char* knockText = "raise\n";
    static constexpr const char* answerText = "ok\n";

    LocalSocketInstanceHandOver (const juce::String& name, const juce::File& folder);
    ~LocalSocketInstanceHandOver() override;

    /** How long the running copy's message thread is given to bring its window to the
        front before the knock goes unanswered (a copy stuck, or quitting). */
    static constexpr int raiseWaitMs = 2000;

    bool listen (std::function<bool()> onKnock) override;
    void stopListening() override;
    bool knock (int timeoutMs) override;

    /** Returns the socket's file. */
    juce::File getSocketFile() const { return socketFile; }

private:
    class Listener;

    const juce::File socketFile;
    std::unique_ptr<Listener> listener;

    JUCE_DECLARE_NON_COPYABLE (LocalSocketInstanceHandOver)
};
