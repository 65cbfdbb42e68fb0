#pragma once

// The emulated switcher program (corvane_switcher_emulator) run for a test as a process of
// its own on an address of its own in 127.98.0.0/16 and on free ports, so that it can be
// restarted on the same ports or stopped (SIGSTOP) as a real switcher restarts or hangs.
// Its log (ready lines, every OSC message received, delivery markers) is read back to see
// what reached it; the log outlives each run, so one test reads it across restarts.
//
// Use: SwitcherProgram program (path); ASSERT_TRUE (program.start());
//      give the application program.discoveryPort, presencePort and oscPort; then
//      program.restartAfter (300, pump) or program.pauseFor (5000, pump).

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/LocalPeer.h"
#include "emulators/switcher/SwitcherOscServer.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <functional>

namespace testing_support
{
class SwitcherProgram
{
public:
    explicit SwitcherProgram (juce::String programPath, juce::String switcherName = "Stage")
        : path (std::move (programPath))
        , name (std::move (switcherName))
    {
        juce::Random random;
        address = "127.98." + juce::String (1 + random.nextInt (254)) + "." + juce::String (1 + random.nextInt (254));
        serial = "ZT-PROGRAM-" + juce::String::toHexString (random.nextInt64());
        discoveryPort = emulators::findFreeLoopbackUdpPort();
        presencePort = emulators::findFreeLoopbackPort();
        oscPort = emulators::findFreeLoopbackPort();
    }

    ~SwitcherProgram()
    {
        if (const int pid = process.getProcessId(); pid > 0 && process.isRunning())
            ::kill (pid, SIGCONT); // a stopped program takes its end only once it runs
        process.stop();
    }

    /** Starts the program; true once it has opened its ports (its log says "ready"). */
    bool start()
    {
        const int before = lineCount ("ready");
        if (!process.start ({path, "--address", address, "--name", name, "--serial", serial, "--discovery-port", juce::String (discoveryPort),
                             "--presence-port", juce::String (presencePort), "--osc-port", juce::String (oscPort), "--no-files", "--no-preview",
                             "--log", log.getFullPathName()}))
            return false;
        return runMessageLoopUntil ([&]
                                    { return lineCount ("ready") > before || !process.isRunning(); },
                                    10000) &&
               process.isRunning();
    }

    /** Ends the program as a restart does (its sockets close); true once it has ended. */
    bool stop()
    {
        process.stop();
        return !process.isRunning();
    }

    /** SIGSTOP: the program holds its sockets and answers nothing, as a hung switcher. */
    bool pause() { return process.isRunning() && ::kill (process.getProcessId(), SIGSTOP) == 0; }
    /** SIGCONT: it goes on where it stopped. */
    bool resume() { return process.isRunning() && ::kill (process.getProcessId(), SIGCONT) == 0; }

    /** The key the program is found under (its address as a number). */
    juce::String getAddress() const { return address; }

    /** Returns the lines of the log (the runs so far, in order). */
    juce::StringArray logLines() const
    {
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    /** Returns how many log lines are exactly `line`. */
    int lineCount (const juce::String& line) const
    {
        int n = 0;
        for (const auto& l : logLines())
            n += l == line ? 1 : 0;
        return n;
    }

    /** Returns the log lines from index `from` on that start with `prefix`. */
    juce::StringArray linesSince (int from, const juce::String& prefix = {}) const
    {
        const auto all = logLines();
        juce::StringArray lines;
        for (int i = from; i < all.size(); ++i)
            if (all[i].startsWith (prefix))
                lines.add (all[i]);
        return lines;
    }

    /** A mark in the log for linesSince. */
    int mark() const { return logLines().size(); }

    /** Waits (bounded) until the log has one more delivery marker than `markersBefore`,
        after `send` has sent one: the link keeps order, so what was sent before it is in. */
    bool waitUntilDelivered (const std::function<bool()>& send)
    {
        const int before = lineCount (emulators::SwitcherOscServer::deliveryMarkerAddress);
        if (!send())
            return false;
        return runMessageLoopUntil ([&]
                                    { return lineCount (emulators::SwitcherOscServer::deliveryMarkerAddress) > before; },
                                    5000);
    }

    int discoveryPort = 0, presencePort = 0, oscPort = 0;

private:
    juce::String path, name, address, serial;
    TempDirectory folder{"corvane-switcher-program"};
    juce::File log{folder.dir.getChildFile ("received.log")};
    emulators::LocalPeer process;
};
} // namespace testing_support
