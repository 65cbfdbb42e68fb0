#pragma once

#include "audio/players/FilePlayer.h" // complete: the audio callback's members are instantiated here
#include "core/BaseSessionInfo.h"
#include "core/CorvaneAudioCallback.h"
#include "core/CorvaneEngineEnvironment.h"
#include "core/HalvexUIMode.h"
#include "core/OutputDeviceInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ApplicationSettings;
class AudioExporter;
class ConsoleSyncRecords;
class CorvaneAppUpdater;
class CorvaneContents;
class CorvaneSession;
class FirmwareDataOTA;
class GenericFirmwareUpdater;
class HidBackend;
class HidDevices;
class PadAssigner;
class Pellan2BackUp;
class Pellan2Checker;
class Pellan2DiskFormatter;
class Pellan2FactoryResetter;
class UsbDeviceWatch;
namespace Usb::Platform
{
class Backend;
}

/** The application core: owns every long-lived service that is not a window (the HID
    layer, the device session, the firmware updater, the wireless maintenance jobs, the
    output device with the file player, the exporter, the recordings scanner, the pad
    assigner, a USB watch, the background thread and the console records the pages share),
    and the observable values that tie the shell's windows together.

    It opens the output device named by the "OutputDevice" setting on a 1000 ms timer, at
    most ten attempts per change of that setting. Message thread only (building, deleting
    and the output device's members assert it), except the audio callback on the device's
    thread and the background thread's work. */
class CorvaneEngine final : public juce::Timer
{
public:
    using Environment = CorvaneEngineEnvironment;

    /** Builds every service in order, hands the console address to the session and starts
        opening the output device. None of the arguments is owned. */
    CorvaneEngine (ApplicationSettings& settings, CorvaneAppUpdater& appUpdater, FirmwareDataOTA& firmwareData,
                   Property_Base<bool>& suspended, Environment environment = {});

    /** Switches a console out of transfer mode, detaches the audio callback, then deletes the
        console records and the services in the reverse order. */
    ~CorvaneEngine() override;

    /** Key of the device whose sidebar tile is selected; the empty key when none. */
    Property_Base<BaseSessionInfo::UID> selectedDevice;
    /** Key of the device whose page the page area shows (and the audio set-up overlay works
        on): the selected device's, or the empty key while a transmitter, a drive or the local
        recordings are selected until a tile asks for the device's page. */
    Property_Base<BaseSessionInfo::UID> pageDevice;
    /** Which console page the console views show. */
    Property_Base<HalvexUIMode> halvexUIMode{HalvexUIMode::Home};
    /** False while one of the shell's message dialogs is visible. */
    Property_Base<bool> interfaceEnabled{true};
    /** True while the application settings page is shown. */
    Property_Base<bool> appSettingsShown{false};
    /** The title bar's "Back" button. */
    sigslot::signal<> backRequested;

    /** Closes the output device and starts a new round of open attempts; the name is not
        used: each attempt reads the "OutputDevice" setting. */
    void setOutputDevice (const juce::String& name);

    /** One open attempt; the timer stops after a success or the tenth attempt. */
    void timerCallback() override;

    /** Opens the device named by the "OutputDevice" setting at 48 kHz, else at 44.1 kHz;
        true on success. */
    bool tryOpenOutputDevice();

    /** Returns the number of open attempts since the last setOutputDevice. */
    int getOpenAttempts() const noexcept { return openAttempts; }
    /** Returns the player's file list kept while the output device reopens. */
    const juce::StringArray& getSavedPlayerFiles() const noexcept { return savedPlayerFiles; }

    /** Returns the settings the engine was given. */
    ApplicationSettings& getSettings() noexcept { return settings; }
    /** Returns the application updater the engine was given. */
    CorvaneAppUpdater& getAppUpdater() noexcept { return *appUpdater; }
    /** Returns the firmware catalogue the engine was given. */
    FirmwareDataOTA& getFirmwareData() noexcept { return *firmwareData; }

    /** Returns the open output device's figures. */
    OutputDeviceInfo& getDeviceInfo() noexcept { return *deviceInfo; }
    /** Returns the output device manager. */
    juce::AudioDeviceManager& getDeviceManager() noexcept { return *deviceManager; }
    /** Returns the format manager shared by the exporter, the player, the scanner and the pad assigner. */
    juce::AudioFormatManager& getFormatManager() noexcept { return *formatManager; }
    /** Returns the format manager co-owned, for workers that may be let go and outlive the engine. */
    std::shared_ptr<juce::AudioFormatManager> getSharedFormatManager() const noexcept { return formatManager; }
    /** Returns the "Corvane Worker" thread. */
    juce::TimeSliceThread& getBackgroundThread() noexcept { return *backgroundThread; }
    /** Returns the exporter. */
    AudioExporter& getExporter() noexcept { return *exporter; }
    /** Returns the HID layer. */
    HidDevices& getHidDevices() noexcept { return *hidDevices; }
    /** Returns the firmware updater. */
    GenericFirmwareUpdater& getFirmwareUpdater() noexcept { return *firmwareUpdater; }
    /** Returns the wireless backup job. */
    Pellan2BackUp& getPellan2BackUp() noexcept { return *pellan2BackUp; }
    /** Returns the wireless diagnostics checker. */
    Pellan2Checker& getPellan2Checker() noexcept { return *pellan2Checker; }
    /** Returns the wireless storage formatter. */
    Pellan2DiskFormatter& getPellan2DiskFormatter() noexcept { return *pellan2DiskFormatter; }
    /** Returns the wireless factory resetter. */
    Pellan2FactoryResetter& getPellan2FactoryResetter() noexcept { return *pellan2FactoryResetter; }
    /** Returns the device session. */
    CorvaneSession& getSession() noexcept { return *session; }
    /** Returns the file player. */
    FilePlayer& getFilePlayer() noexcept { return *filePlayer; }
    /** Returns the recordings scanner. */
    CorvaneContents& getContents() noexcept { return *contents; }
    /** Returns the pad assigner. */
    PadAssigner& getPadAssigner() noexcept { return *padAssigner; }
    /** Returns the watch of the maker's other USB devices. */
    UsbDeviceWatch& getUsbWatch() noexcept { return *usbWatch; }
    /** Returns the console records shared by the console pages. */
    ConsoleSyncRecords& getConsoleRecords() noexcept { return *consoleRecords; }
    /** Returns the output device's callback. */
    CorvaneAudioCallback<FilePlayer>& getAudioCallback() noexcept { return *audioCallback; }

    /** Period of the open attempts. */
    static constexpr int openAttemptIntervalMs = 1000;
    /** Attempts per change of the "OutputDevice" setting. */
    static constexpr int maxOpenAttempts = 10;
    /** The player's initial gain, about -12 dB. */
    static constexpr float initialPlayerGain = 0.251189f;

private:
    void step (const char* name) const;
    void renewAudioDeviceTypes();
    /** Makes `follower` take the value of `source` now and at every later change. */
    template <typename From, typename To>
    void follow (Property_Base<From>& source, Property_Base<To>& follower);

    Clock& jobClock() const;

    Environment environment;
    juce::StringArray savedPlayerFiles;
    int openAttempts = 0;
    bool audioDeviceTypesAdded = false;
    ApplicationSettings& settings;

    std::unique_ptr<OutputDeviceInfo> deviceInfo;
    std::optional<juce::AudioDeviceManager> deviceManager;
    std::shared_ptr<juce::AudioFormatManager> formatManager; // shared with the scan passes and the waveform thumbnails' workers, which may outlive the engine
    std::unique_ptr<juce::TimeSliceThread> backgroundThread;
    std::unique_ptr<AudioExporter> exporter;
    std::unique_ptr<HidDevices> hidDevices;
    std::unique_ptr<GenericFirmwareUpdater> firmwareUpdater;
    std::unique_ptr<Pellan2BackUp> pellan2BackUp;
    std::unique_ptr<Pellan2Checker> pellan2Checker;
    std::unique_ptr<Pellan2DiskFormatter> pellan2DiskFormatter;
    std::unique_ptr<Pellan2FactoryResetter> pellan2FactoryResetter;
    std::unique_ptr<CorvaneSession> session;
    std::unique_ptr<FilePlayer> filePlayer;
    std::unique_ptr<CorvaneContents> contents;
    std::unique_ptr<PadAssigner> padAssigner;
    std::unique_ptr<UsbDeviceWatch> usbWatch;
    CorvaneAppUpdater* appUpdater = nullptr;
    FirmwareDataOTA* firmwareData = nullptr;
    std::optional<CorvaneAudioCallback<FilePlayer>> audioCallback;
    std::unique_ptr<ConsoleSyncRecords> consoleRecords;
    /** The device figures followed by the player. */
    std::vector<sigslot::scoped_connection> playerLinks;
    sigslot::scoped_connection outputDeviceConnection;

    JUCE_DECLARE_NON_COPYABLE (CorvaneEngine)
};
