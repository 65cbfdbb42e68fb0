#pragma once

// A part of a page (a sub-page, a window) built when it is first needed rather than with its
// owner: what the user never opens costs neither start-up time nor memory. The builder runs
// at most once per life of the part, on the thread that asks for it (the message thread for
// every page).

#include <functional>
#include <memory>
#include <utility>

template <typename Part>
class OnFirstUse
{
public:
    using Builder = std::function<std::unique_ptr<Part>()>;

    /** `builder` makes the part (and may hook it into its owner) the first time it is asked for. */
    explicit OnFirstUse (Builder builder)
        : build (std::move (builder))
    {
    }

    /** Returns the part, built first if it does not exist yet. */
    Part& get()
    {
        if (part == nullptr)
            part = build();
        return *part;
    }

    /** Returns the part if it has been built, nullptr otherwise. */
    Part* ifBuilt() const noexcept { return part.get(); }

    /** Deletes the part if it has been built; the next get builds it again. */
    void reset() { part.reset(); }

private:
    Builder build;
    std::unique_ptr<Part> part;
};
