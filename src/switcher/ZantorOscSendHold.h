#pragma once

// Silences a group of bridge sets for a while: a state received from the switcher as a
// whole (its audio mixer document) is applied to the model under a hold, so none of the
// values it sets is sent back. Local observers still see every change. Message thread only.

#include <utility>

class ZantorOscSendHold
{
public:
    /** Holds the sends from construction to destruction; holds may nest. */
    class [[nodiscard]] Scope
    {
    public:
        explicit Scope (ZantorOscSendHold& h)
            : hold (&h)
        {
            ++hold->count;
        }
        ~Scope()
        {
            if (hold != nullptr)
                --hold->count;
        }
        Scope (Scope&& other) noexcept
            : hold (std::exchange (other.hold, nullptr))
        {
        }
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
        Scope& operator= (Scope&&) = delete;

    private:
        ZantorOscSendHold* hold;
    };

    /** Returns a scope during which the bridges of this hold send nothing. */
    Scope hold() { return Scope (*this); }

    /** Returns true while any scope is alive. */
    bool isHeld() const { return count > 0; }

private:
    int count = 0;
};
