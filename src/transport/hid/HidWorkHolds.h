#pragma once

// Holds on the registry by work that may outlive its owner: a question to a unit that has
// gone quiet, let go when its window or session goes, still calls the registry until its
// reply time-outs run out. The registry, when it goes, first empties itself and closes
// every port, so each call of such work fails at once, and then waits (a bounded while)
// for the holds on it to end before its locks and maps go.
//
// Threads: take a hold while the registry certainly lives (its owner's thread); let go of
// it from any thread.

#include <memory>

class HidDevices;

/** Returns a hold on the registry that ends when the last copy goes. */
std::shared_ptr<void> holdRegistryForWork (const HidDevices& registry);

/** For the registry's destructor, once it is empty: waits up to timeoutMs for the holds on
    it to end; returns whether they did. */
bool waitForRegistryHolds (const HidDevices& registry, int timeoutMs);
