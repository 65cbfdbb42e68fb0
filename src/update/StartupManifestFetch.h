#pragma once

// The start's three manifests, fetched off the message thread: the window appears at once,
// and what the manifests decide (the program's own update, the firmware catalogue, the
// known-firmware list) follows when they are in.
//
// Threads: built and deleted on the message thread; the fetches run one after the other on
// a thread of their own, and the texts are handed to the message thread. Deleting the object
// drops texts not yet handed over: the fetch under way gives up (it looks every 20 ms) and
// none after it is made.

#include "update/UpdateService.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

/** The texts of the start's manifests; empty when one could not be fetched. */
struct StartupManifests
{
    juce::String devices;     ///< "velk-devices-manifest.json"
    juce::String main;        ///< "manifest.json"
    juce::String consoleMini; ///< "halvex-mini-manifest.json"
};

class StartupManifestFetch
{
public:
    /** Fetches one manifest file from the service; blocks at most the service's bound. */
    using Fetcher = std::function<juce::String (const juce::String& fileName, const UpdateService& service)>;

    /** Starts fetching the three manifests, in the order above; `fetched` gets them on the
        message thread unless this object is gone by then. */
    StartupManifestFetch (UpdateService service, Fetcher fetcher, std::function<void (StartupManifests)> fetched);
    /** Drops what is not yet handed over; the fetch under way gives up, and is waited for. */
    ~StartupManifestFetch();

private:
    std::shared_ptr<int> alive = std::make_shared<int> (0);
    std::shared_ptr<std::atomic<bool>> givenUp = std::make_shared<std::atomic<bool>> (false);
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (StartupManifestFetch)
};
