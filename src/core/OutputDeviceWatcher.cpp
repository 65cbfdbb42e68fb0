/*
 * Keeps the output device names and the default device's name in step with the system by scanning
 * a newly made device type. Notices and timer ticks both end in pollDevices(), which skips the
 * scan while the fingerprint is unchanged and otherwise publishes a changed list before the
 * default name. A notice only queues an asynchronous update, so its scan runs on the message
 * thread whichever thread the notice came from.
 */
#include "core/OutputDeviceWatcher.h"

OutputDeviceWatcher::OutputDeviceWatcher (const juce::StringArray& excluded, DeviceSource deviceSource, int pollIntervalMs)
    : excludedNames (excluded)
    , source (std::move (deviceSource))
{
    // Watching starts before the first look, so that no change in between is missed.
    if (source.watch)
        changeWatch = source.watch ([this]
                                    { triggerAsyncUpdate(); });

    // Taken before the scan: a device that arrives during the scan then changes the text, and the
    // next poll looks again.
    if (source.fingerprint)
        lastFingerprint = source.fingerprint();

    const auto first = scan();
    if (!first.ok)
    {
        changeWatch.reset();
        cancelPendingUpdate();
        return;
    }

    outputNames = first.names;
    takeDefault (first.defaultName);

    if (pollIntervalMs > 0 && changeWatch == nullptr)
        startTimer (pollIntervalMs);
}

OutputDeviceWatcher::~OutputDeviceWatcher()
{
    // The watch goes first: in the other order, a notice between the two steps could queue a new
    // update after the cancel.
    changeWatch.reset();
    cancelPendingUpdate();
    stopTimer();
}

OutputDeviceWatcher::DeviceSource OutputDeviceWatcher::DeviceSource::system()
{
    DeviceSource alsa;
    alsa.makeType = []
    { return std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_ALSA()); };

    // A full ALSA scan parses its configuration (milliseconds); these change whenever a
    // card comes or goes or the configuration that names the default device is edited.
    alsa.fingerprint = []
    {
        juce::String text = juce::File ("/proc/asound/cards").loadFileAsString();

        juce::StringArray nodes;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/dev/snd"), false, "*", juce::File::findFilesAndDirectories))
            nodes.add (entry.getFile().getFileName());
        // Directory order is not fixed; unsorted, the same nodes could give a different text and
        // cause a needless scan.
        nodes.sort (false);
        text << "|" << nodes.joinIntoString (",");

        for (const auto& config : {juce::File ("/etc/asound.conf"), juce::File ("~/.asoundrc")})
            text << "|" << config.getLastModificationTime().toMilliseconds();
        return text;
    };

    // The same things, as they change: a card or one of its devices comes or goes with a
    // kernel event of the sound subsystem; the configuration files are watched in their folders.
    alsa.watch = [] (ChangeWatch::Notice notice)
    {
        SystemChangeWatch::Sources sources;
        sources.deviceSubsystems = {"sound"};
        sources.folders = {{juce::File ("/etc"), {"asound.conf"}}, {juce::File ("~"), {".asoundrc"}}};
        return SystemChangeWatch::create ("Sound Watch", std::move (sources), std::move (notice));
    };
    return alsa;
}

OutputDeviceWatcher::Scan OutputDeviceWatcher::scan() const
{
    Scan result;
    if (!source.makeType)
        return result;

    auto type = source.makeType();
    if (type == nullptr)
        return result;

    type->scanForDevices();
    const auto all = type->getDeviceNames (false);

    result.ok = true;
    // The index counts in the unfiltered list, so the name is looked up there; an index of -1
    // gives an empty name, which takeDefault() ignores.
    result.defaultName = all[type->getDefaultDeviceIndex (false)];
    for (const auto& name : all)
        if (name.isNotEmpty() && !isExcluded (name))
            result.names.add (name);

    return result;
}

bool OutputDeviceWatcher::isExcluded (const juce::String& name) const
{
    // An empty text is part of every name and would exclude all devices, so it is skipped.
    for (const auto& text : excludedNames)
        if (text.isNotEmpty() && name.containsIgnoreCase (text))
            return true;
    return false;
}

void OutputDeviceWatcher::takeDefault (const juce::String& name)
{
    if (name.isEmpty() || isExcluded (name))
        return;

    defaultDevice.set (name);
}

// Leaves the fingerprint and the stored list alone, so the next pollDevices() can still notice a
// changed list.
void OutputDeviceWatcher::refreshDefaultDevice()
{
    const auto now = scan();
    if (now.ok)
        takeDefault (now.defaultName);
}

void OutputDeviceWatcher::pollDevices()
{
    if (source.fingerprint)
    {
        auto fingerprint = source.fingerprint();
        if (fingerprint == lastFingerprint)
            return;
        lastFingerprint = std::move (fingerprint);
    }

    const auto now = scan();
    if (!now.ok)
        return;

    if (now.names != outputNames)
    {
        // Stored before the signal, so a handler that calls getOutputDeviceNames() gets the new
        // list; defaultDevice still holds its earlier name then.
        outputNames = now.names;
        devicesChanged();
    }

    takeDefault (now.defaultName);
}

void OutputDeviceWatcher::timerCallback()
{
    pollDevices();
}

void OutputDeviceWatcher::handleAsyncUpdate()
{
    pollDevices();
}
