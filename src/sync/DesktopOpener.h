#pragma once

// The one way the program hands something to the desktop: a folder to show in the file
// manager, or a web address to open in the browser. Tests substitute an opener that records.

#include "sync/ProcessRunner.h"

#include <juce_core/juce_core.h>

class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;

    /** Shows an existing folder in the desktop's file manager; returns false when it could
        not be handed over. */
    virtual bool openFolder (const juce::File& folder) = 0;

    /** Opens an http or https address in the desktop's browser; returns false for any other
        address, or when it could not be handed over. */
    virtual bool openWebAddress (const juce::String& address) = 0;

    /** Returns the process-wide opener of this desktop (xdg-open). */
    static DesktopOpener& system();
};

/** Returns true for an address a browser may be given: http or https with a host, no
    white space or control characters. */
bool isOpenableWebAddress (const juce::String& address);

/** The opener of freedesktop desktops: "xdg-open" with the folder's full path or the address
    as its one argument, never through a shell, launched so that a file manager or browser it
    keeps in the foreground cannot hold the caller. */
class XdgDesktopOpener final : public DesktopOpener
{
public:
    /** The longest wait for xdg-open to end; one still running then has handed the target over. */
    static constexpr int waitMs = 5000;

    explicit XdgDesktopOpener (ProcessRunner& runner = ProcessRunner::system());

    bool openFolder (const juce::File& folder) override;
    bool openWebAddress (const juce::String& address) override;

private:
    ProcessRunner& runner;
};
