#include "transport/hid/HidWorkHolds.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace
{
/** The holds on one registry; shared with the holds, so a late release reaches no gone
    registry. */
struct Holds
{
    std::mutex lock;
    std::condition_variable ended;
    int count = 0;
};

std::mutex registriesLock;

/** The holds by registry, for registries that have been held; under registriesLock. */
std::map<const HidDevices*, std::shared_ptr<Holds>>& heldRegistries()
{
    static std::map<const HidDevices*, std::shared_ptr<Holds>> registries;
    return registries;
}
} // namespace

std::shared_ptr<void> holdRegistryForWork (const HidDevices& registry)
{
    std::shared_ptr<Holds> holds;
    {
        const std::lock_guard<std::mutex> guard (registriesLock);
        auto& entry = heldRegistries()[&registry];
        if (entry == nullptr)
            entry = std::make_shared<Holds>();
        holds = entry;
    }
    {
        const std::lock_guard<std::mutex> guard (holds->lock);
        ++holds->count;
    }
    return std::shared_ptr<void> (nullptr, [holds] (void*)
                                  {
                                      {
                                          const std::lock_guard<std::mutex> guard (holds->lock);
                                          --holds->count;
                                      }
                                      holds->ended.notify_all(); });
}

bool waitForRegistryHolds (const HidDevices& registry, int timeoutMs)
{
    std::shared_ptr<Holds> holds;
    {
        // The entry goes with the registry: another registry may be made at its address.
        const std::lock_guard<std::mutex> guard (registriesLock);
        const auto it = heldRegistries().find (&registry);
        if (it == heldRegistries().end())
            return true;
        holds = it->second;
        heldRegistries().erase (it);
    }
    std::unique_lock<std::mutex> guard (holds->lock);
    return holds->ended.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&]
                                  { return holds->count == 0; });
}
