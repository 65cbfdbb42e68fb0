#pragma once

#include "emulators/ConsoleEmulator.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace emulators
{
/** A console's pad storage in Transfer Mode: a folder stands for the USB volume, and the
    console answers the "remountPadStorage" request (SYSTEM) by setting it back to false
    after it has rescanned, as a console does. Tests can hold the answer back. */
class PadStorageEmulator : private juce::ValueTree::Listener
{
public:
    /** Watches the console's SYSTEM node (created when missing). */
    PadStorageEmulator (ConsoleEmulator& console, const juce::File& volumeFolder)
        : volume (volumeFolder)
    {
        auto root = console.getRoot();
        system = root.getChildWithName ("SYSTEM");
        if (!system.isValid())
        {
            system = juce::ValueTree ("SYSTEM");
            root.appendChild (system, nullptr);
        }
        if (!system.hasProperty ("remountPadStorage"))
            system.setProperty ("remountPadStorage", false, nullptr);
        system.addListener (this);
    }

    ~PadStorageEmulator() override { system.removeListener (this); }

    /** The folder that stands for the mounted pad storage. */
    const juce::File volume;

    /** When false, requests are counted but not answered (a console that never remounts). */
    bool answerRemounts = true;

    /** The number of times a peer asked for a remount. */
    int remountRequests = 0;

    /** Returns whether a remount has been asked for and not yet answered. */
    bool remountPending() const { return (bool)system.getProperty ("remountPadStorage"); }

    /** Answers a pending request now. */
    void finishRemount() { system.setProperty ("remountPadStorage", false, nullptr); }

    /** Returns the pad's folder on the volume (pads count from 1 there). */
    juce::File padFolder (int padIndex) const { return volume.getChildFile (juce::String (padIndex + 1)); }

private:
    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
    {
        if (node != system || property != juce::Identifier ("remountPadStorage") || !(bool)node.getProperty (property))
            return;
        ++remountRequests;
        if (answerRemounts)
            juce::MessageManager::callAsync ([alive = std::weak_ptr<int> (lifeToken), this]
                                             {
                                                 if (alive.lock() != nullptr)
                                                     finishRemount(); });
    }

    juce::ValueTree system;
    std::shared_ptr<int> lifeToken = std::make_shared<int> (0);
};
} // namespace emulators
