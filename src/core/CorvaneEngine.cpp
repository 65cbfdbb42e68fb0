#include "core/CorvaneEngine.h"

#include "audio/export/AudioExporter.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/players/FilePlayer.h"
#include "core/ApplicationSettings.h"
#include "core/ConsoleSyncRecords.h"
#include "core/CorvaneSession.h"
#include "core/UsbDeviceWatch.h"
#include "core/wireless/Pellan2BackUp.h"
#include "core/wireless/Pellan2Checker.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "core/wireless/Pellan2FactoryResetter.h"
#include "media/CorvaneContents.h"
#include "media/PadAssigner.h"
#include "switcher/ZantorDevices.h"
#include "sync/RetiredThreads.h"
#include "sync/SyncMultiClient.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/CorvaneAppUpdater.h"
#include "update/GenericFirmwareUpdater.h"

namespace
{
/** The maker's other USB device that the sidebar offers. */
constexpr uint16_t watchedUsbProductId = 109;
/** How long the engine's end waits for its background thread once its clients have gone. */
constexpr int backgroundThreadStopWaitMs = 1000;
} // namespace

template <typename From, typename To>
void CorvaneEngine::follow (Property_Base<From>& source, Property_Base<To>& follower)
{
    follower.set (static_cast<To> (source.get()));
    playerLinks.emplace_back (source.changed.connect ([&follower] (const From& value)
                                                      { follower.forceSet (static_cast<To> (value)); }));
}

Clock& CorvaneEngine::jobClock() const
{
    return environment.wirelessJobClock != nullptr ? *environment.wirelessJobClock : Clock::system();
}

CorvaneEngine::CorvaneEngine (ApplicationSettings& applicationSettings, CorvaneAppUpdater& updater, FirmwareDataOTA& catalogue,
                              Property_Base<bool>& suspended, Environment env)
    : environment (std::move (env))
    , settings (applicationSettings)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    deviceInfo = std::make_unique<OutputDeviceInfo>();
    step ("deviceInfo");
    deviceManager.emplace();
    step ("deviceManager");
    formatManager = std::make_shared<juce::AudioFormatManager>();
    step ("formatManager");
    backgroundThread = std::make_unique<juce::TimeSliceThread> ("Corvane Worker");
    step ("backgroundThread");
    exporter = std::make_unique<AudioExporter> (*backgroundThread, *formatManager);
    step ("exporter");
    hidDevices = std::make_unique<HidDevices> (environment.hidBackend != nullptr ? *environment.hidBackend : HidBackend::system());
    step ("hidDevices");
    firmwareUpdater = environment.makeFirmwareUpdater ? environment.makeFirmwareUpdater (*hidDevices, catalogue)
                                                      : std::make_unique<GenericFirmwareUpdater> (*hidDevices, catalogue);
    step ("firmwareUpdater");
    pellan2BackUp = std::make_unique<Pellan2BackUp> (*hidDevices, *backgroundThread, jobClock());
    step ("pellan2BackUp");
    pellan2Checker = std::make_unique<Pellan2Checker> (*hidDevices, *backgroundThread, jobClock());
    step ("pellan2Checker");
    pellan2DiskFormatter = std::make_unique<Pellan2DiskFormatter> (*hidDevices, *backgroundThread, jobClock());
    step ("pellan2DiskFormatter");
    pellan2FactoryResetter = std::make_unique<Pellan2FactoryResetter> (*hidDevices, *backgroundThread, jobClock());
    step ("pellan2FactoryResetter");
    session = std::make_unique<CorvaneSession> (*hidDevices, *firmwareUpdater, suspended, *pellan2DiskFormatter);
    step ("session");
    filePlayer = std::make_unique<FilePlayer> (*backgroundThread, *formatManager, initialPlayerGain);
    step ("filePlayer");
    contents = std::make_unique<CorvaneContents> (formatManager);
    step ("contents");
    padAssigner = std::make_unique<PadAssigner> (*session, *formatManager);
    step ("padAssigner");
    UsbDeviceFilter filter;
    filter.vendorIds = {makerUsbVendorId};
    filter.productIds = {watchedUsbProductId};
    usbWatch = environment.usbBackend != nullptr ? std::make_unique<UsbDeviceWatch> (std::move (filter), *environment.usbBackend)
                                                 : std::make_unique<UsbDeviceWatch> (std::move (filter));
    step ("usbWatch");

    appUpdater = &updater;
    firmwareData = &catalogue;

    audioCallback.emplace (*deviceInfo, *filePlayer);
    step ("audioCallback");

    registerProgramAudioFormats (*formatManager);
    step ("formats");

    follow (deviceInfo->sampleRate, filePlayer->sampleRate);
    follow (deviceInfo->bufferSize, filePlayer->blockSize);

    backgroundThread->startThread (juce::Thread::Priority::normal);
    step ("backgroundThread started");

    if (const auto host = settings.HalvexIp.get(); host.isNotEmpty())
        session->setConsoleEndpoint (host, settings.HalvexPort.get());

    consoleRecords = std::make_unique<ConsoleSyncRecords> (session->getSyncClient());
    step ("consoleRecords");

    // Switchers found from here on connect with the ports, account and key files the user set.
    session->setZantorSettings (zantorConnectionSettings (settings));
    if (const auto scope = adapterScopeFromText (settings.ZantorDiscoveryAdapters.get()); scope != AdapterScope::off)
        session->getZantorDevices().start ({settings.ZantorDiscoveryPort.get(), settings.ZantorPresencePort.get(), scope});

    outputDeviceConnection = settings.OutputDevice.changed.connect (&CorvaneEngine::setOutputDevice, this);
    setOutputDevice (settings.OutputDevice.get());
}

CorvaneEngine::~CorvaneEngine()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    outputDeviceConnection.disconnect();
    stopTimer();

    // A console left in transfer mode is switched back while it can still hear us: the
    // connection goes with the session, and reports still queued then are never written.
    if (consoleRecords->leaveTransferMode())
        if (auto connection = session->getSyncClient().getActiveConnection())
            connection->waitUntilSent (environment.consoleSendWaitMs);
    deviceManager->removeAudioCallback (&*audioCallback);
    step ("audioCallback removed");

    consoleRecords.reset();
    step ("~consoleRecords");
    usbWatch.reset();
    step ("~usbWatch");
    padAssigner.reset();
    step ("~padAssigner");
    contents.reset();
    step ("~contents");
    // The device figures outlive the player: drop the links that would reach it.
    playerLinks.clear();
    audioCallback.reset();
    filePlayer.reset();
    step ("~filePlayer");
    session.reset();
    step ("~session");
    pellan2FactoryResetter.reset();
    step ("~pellan2FactoryResetter");
    pellan2DiskFormatter.reset();
    step ("~pellan2DiskFormatter");
    pellan2Checker.reset();
    step ("~pellan2Checker");
    pellan2BackUp.reset();
    step ("~pellan2BackUp");
    firmwareUpdater.reset();
    step ("~firmwareUpdater");
    hidDevices.reset();
    step ("~hidDevices");
    exporter.reset();
    step ("~exporter");
    // Every client has gone: the idle thread is let go, never killed, if it does not end.
    stopSliceThread (backgroundThread, backgroundThreadStopWaitMs);
    step ("~backgroundThread");
    formatManager.reset();
    step ("~formatManager");
    deviceManager.reset();
    step ("~deviceManager");
    deviceInfo.reset();
    step ("~deviceInfo");
}

void CorvaneEngine::setOutputDevice (const juce::String&)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stopTimer();

    // Only a loaded list is kept: a second change before the device reopens must not replace
    // the kept list with the empty one this step left in the player.
    auto loaded = filePlayer->files.get();
    if (!loaded.isEmpty())
    {
        savedPlayerFiles = std::move (loaded);
        filePlayer->files.set (juce::StringArray());
    }

    deviceManager->closeAudioDevice();
    deviceManager->removeAudioCallback (&*audioCallback);
    filePlayer->outputAvailable.set (false);
    renewAudioDeviceTypes();

    openAttempts = 0;
    startTimer (openAttemptIntervalMs);
}

void CorvaneEngine::timerCallback()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (tryOpenOutputDevice())
    {
        stopTimer();
        // The manager adds a callback only once; a device already open announces itself
        // to the callback first.
        deviceManager->addAudioCallback (&*audioCallback);
        filePlayer->outputAvailable.set (true);

        if (filePlayer->files.get() != savedPlayerFiles)
            filePlayer->files.set (savedPlayerFiles);
        savedPlayerFiles.clear();
    }

    if (++openAttempts >= maxOpenAttempts)
        stopTimer();
}

bool CorvaneEngine::tryOpenOutputDevice()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = settings.OutputDevice.get();
    setup.inputDeviceName = {};
    setup.sampleRate = 48000.0;
    setup.bufferSize = 1024;
    setup.inputChannels.clear();
    setup.outputChannels.clear();
    setup.outputChannels.setRange (0, 2, true);
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;

    if (deviceManager->initialise (0, 2, nullptr, false, {}, &setup).isEmpty())
        return true;

    setup.sampleRate = 44100.0;
    return deviceManager->initialise (0, 2, nullptr, false, {}, &setup).isEmpty();
}

void CorvaneEngine::step (const char* name) const
{
    if (environment.trace)
        environment.trace (name);
}

void CorvaneEngine::renewAudioDeviceTypes()
{
    // The framework's manager scans its device types once in its life, and the ALSA type
    // scans once per object, so an output that appears later would never be found: each
    // round of attempts starts from fresh types. The device is closed when we get here.
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> fresh;
    if (environment.makeAudioDeviceTypes)
    {
        fresh = environment.makeAudioDeviceTypes();
    }
    else
    {
        juce::OwnedArray<juce::AudioIODeviceType> platformTypes;
        deviceManager->createAudioDeviceTypes (platformTypes);
        for (auto* type : platformTypes)
            fresh.emplace_back (type);
        platformTypes.clear (false);
    }

    // The first round leaves the scan to the manager's own first one.
    const bool managerHasScanned = audioDeviceTypesAdded;
    if (managerHasScanned)
    {
        std::vector<juce::AudioIODeviceType*> old;
        for (auto* type : deviceManager->getAvailableDeviceTypes())
            old.push_back (type);
        for (auto* type : old)
            deviceManager->removeAudioDeviceType (type);
    }

    for (auto& type : fresh)
    {
        if (managerHasScanned)
            type->scanForDevices();
        deviceManager->addAudioDeviceType (std::move (type));
    }
    audioDeviceTypesAdded = true;
}
