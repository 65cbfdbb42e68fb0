#include "sync/DesktopOpener.h"

namespace
{
/** xdg-open ends with 0 once the target is handed over; one still running after the wait
    is a handler it keeps in the foreground, which has the target. */
bool xdgHandedOver (const ProcessRunner::Result& result)
{
    return result.succeeded() || (result.started && result.timedOut);
}
} // namespace

bool isOpenableWebAddress (const juce::String& address)
{
    const auto lower = address.toLowerCase();
    int hostStart = -1;
    if (lower.startsWith ("https://"))
        hostStart = 8;
    else if (lower.startsWith ("http://"))
        hostStart = 7;
    if (hostStart < 0 || address.length() <= hostStart || address.length() > 2048)
        return false;
    if (juce::String ("/?#").containsChar (address[hostStart]))
        return false;
    for (auto p = address.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

XdgDesktopOpener::XdgDesktopOpener (ProcessRunner& processRunner)
    : runner (processRunner)
{
}

bool XdgDesktopOpener::openFolder (const juce::File& folder)
{
    // A full path starts with '/', so xdg-open cannot read it as an option.
    if (!folder.isDirectory() || !juce::File::isAbsolutePath (folder.getFullPathName()))
        return false;
    return xdgHandedOver (runner.launch ({"xdg-open", folder.getFullPathName()}, waitMs));
}

bool XdgDesktopOpener::openWebAddress (const juce::String& address)
{
    if (!isOpenableWebAddress (address))
        return false;
    return xdgHandedOver (runner.launch ({"xdg-open", address}, waitMs));
}

DesktopOpener& DesktopOpener::system()
{
    static XdgDesktopOpener opener;
    return opener;
}
