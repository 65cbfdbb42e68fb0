#pragma once

#include "emulators/LocalPeer.h"

#include <juce_graphics/juce_graphics.h>

namespace testing_support
{
/** A display of the test's own, so that windows of tests running side by side never mix. */
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        if (!emulators::LocalPeer::isAvailable ("Xvfb"))
            return;
        // Xvfb picks a free display and writes its number to the given descriptor, after
        // complaints (on the same output) about the displays that servers side by side took.
        // No reset when the last client leaves: the atoms interned below must outlive it.
        if (!server.start ({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"}))
            return;
        for (int i = 0; i < 400 && name.isEmpty() && server.isRunning(); ++i)
        {
            for (const auto& line : juce::StringArray::fromLines (server.getOutput()))
                if (line.trim().isNotEmpty() && line.trim().containsOnly ("0123456789"))
                    name = ":" + line.trim();
            if (name.isEmpty())
                juce::Thread::sleep (25);
        }
        if (name.isNotEmpty())
            internWindowManagerAtoms();
    }

    /** Returns true when Xvfb is installed. */
    static bool isAvailable() { return emulators::LocalPeer::isAvailable ("Xvfb"); }

    bool isReady() const { return name.isNotEmpty(); }

    /** Returns how many windows carry this title; with a process id, only the windows that
        process made (a server shared by mistake may hold other programs' windows). */
    int countWindows (const juce::String& title, int processId = 0) const
    {
        return findWindows (title, processId).size();
    }

    /** Returns the ids ("0x...") of the windows with this title, made by the process if given. */
    juce::StringArray findWindows (const juce::String& title, int processId = 0) const
    {
        // A line reads: id "title": ("class" "class") geometry; the class is the program's name.
        const auto quoted = "\"" + title + "\":";
        juce::StringArray ids;
        for (const auto& line : juce::StringArray::fromLines (run ({"xwininfo", "-display", name, "-root", "-tree"})))
            if (line.contains (quoted))
                if (const auto id = line.trim().upToFirstOccurrenceOf (" ", false, false);
                    processId <= 0 || ownerOf (id) == processId)
                    ids.add (id);
        return ids;
    }

    /** Returns a screenshot of the window's contents taken with xwd (x11-apps), or an
        invalid image when xwd is missing, the window is gone or its pixels are not 24- or
        32-bit true colour. */
    juce::Image captureWindow (const juce::String& windowId) const;

    /** Returns true when xwd is installed. */
    static bool canCapture() { return emulators::LocalPeer::isAvailable ("xwd"); }

    /** Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW). */
    bool requestClose (const juce::String& windowId) const;

    /** Clicks the left button at a point of the window (its own coordinates) through the
        server's test extension, as a user's pointer would; false without the extension. */
    bool clickAt (const juce::String& windowId, int x, int y) const;

    /** Waits until a window with this title, made by the running program, exists. */
    bool waitForWindow (const juce::String& title, const emulators::LocalPeer& app) const
    {
        for (int i = 0; i < 600; ++i)
        {
            if (countWindows (title, app.getProcessId()) > 0)
                return true;
            if (!app.isRunning())
                return false;
            juce::Thread::sleep (50);
        }
        return false;
    }

    juce::String name;

    /** Listens, from its making, for the requests a window manager acts on to bring a window
        to the front (_NET_ACTIVE_WINDOW sent to the root window). */
    class ActivationWatch
    {
    public:
        explicit ActivationWatch (const PrivateDisplay& display);
        ~ActivationWatch();

        /** Returns true once a request for the window ("0x...") has come, waiting at most
            `timeoutMs`. */
        bool waitForRequest (const juce::String& windowId, int timeoutMs);

    private:
        void* connection = nullptr;
        unsigned long activeWindowAtom = 0;
    };

private:
    /** A window manager would have made these; JUCE only looks them up, so on a bare server its
        windows would carry no close protocol. */
    void internWindowManagerAtoms() const;

    static juce::String run (const juce::StringArray& argv)
    {
        juce::ChildProcess process;
        return process.start (argv) ? process.readAllProcessOutput() : juce::String();
    }

    /** Returns the process id the toolkit recorded on the window, or 0. */
    int ownerOf (const juce::String& windowId) const
    {
        // xprop prints: _NET_WM_PID(CARDINAL) = 1234
        const auto text = run ({"xprop", "-display", name, "-id", windowId, "_NET_WM_PID"});
        return text.contains ("=") ? text.fromFirstOccurrenceOf ("=", false, false).trim().getIntValue() : 0;
    }

    emulators::LocalPeer server;
};
} // namespace testing_support
