#include "sync/DesktopOpener.h"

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
    return runner.run ({"xdg-open", folder.getFullPathName()}, timeoutMs).succeeded();
}

bool XdgDesktopOpener::openWebAddress (const juce::String& address)
{
    if (!isOpenableWebAddress (address))
        return false;
    return runner.run ({"xdg-open", address}, timeoutMs).succeeded();
}

DesktopOpener& DesktopOpener::system()
{
    static XdgDesktopOpener opener;
    return opener;
}
