#pragma once

#include "transport/ChangeWatch.h"

#include <map>
#include <memory>
#include <mutex>

namespace emulators
{
/** The change notices of a virtual platform: off by default (a platform that cannot tell,
    which leaves its watchers polling); once announcing, watch() gives watches and notify()
    calls every live one. Any thread. A watch's notice runs under the list's lock, so a
    watch deleted on another thread never sees its notice run afterwards. */
class ChangeNotices
{
public:
    /** Starts or stops giving watches (live ones keep being notified). */
    void announce (bool on = true)
    {
        const std::lock_guard<std::mutex> l (state->lock);
        state->announcing = on;
    }

    /** Returns a watch calling notice on every notify(); nullptr while not announcing. */
    std::unique_ptr<ChangeWatch> watch (ChangeWatch::Notice notice)
    {
        {
            const std::lock_guard<std::mutex> l (state->lock);
            if (!state->announcing)
                return nullptr;
        }
        return std::make_unique<Watch> (state, std::move (notice));
    }

    /** Calls every live watch's notice. */
    void notify()
    {
        const std::lock_guard<std::mutex> l (state->lock);
        for (auto& [id, notice] : state->notices)
            notice();
    }

    /** Returns how many watches are live. */
    int liveWatches() const
    {
        const std::lock_guard<std::mutex> l (state->lock);
        return (int)state->notices.size();
    }

private:
    struct State
    {
        std::mutex lock;
        std::map<int, ChangeWatch::Notice> notices;
        int nextId = 0;
        bool announcing = false;
    };

    class Watch final : public ChangeWatch
    {
    public:
        Watch (std::shared_ptr<State> s, ChangeWatch::Notice notice)
            : state (std::move (s))
        {
            const std::lock_guard<std::mutex> l (state->lock);
            id = state->nextId++;
            state->notices.emplace (id, std::move (notice));
        }

        ~Watch() override
        {
            const std::lock_guard<std::mutex> l (state->lock);
            state->notices.erase (id);
        }

    private:
        std::shared_ptr<State> state;
        int id = 0;
    };

    // Shared with the watches, which may outlive the platform.
    std::shared_ptr<State> state = std::make_shared<State>();
};
} // namespace emulators
