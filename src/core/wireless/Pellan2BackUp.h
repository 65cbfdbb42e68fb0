#pragma once

#include "core/wireless/WirelessJob.h"
#include "sync/Property.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class HidDevices;
class VolumeSerialProvider;

/** Copies a transmitter's recordings to a new folder on the desktop: restarts the unit as
    a drive, finds the drive by the unit's serial (its volume serial number) and copies its
    whole tree, a bounded amount per slice so the shared background thread keeps serving
    playback, and stoppable with cancel(). */
class Pellan2BackUp : public WirelessJob
{
public:
    enum State : int
    {
        idle = 0,
        lookingForUnit = 1,
        restarting = 2,
        waitingAfterRestart = 3,
        lookingForDrive = 4,
        copying = 5,
        finishedOk = 6,
        failed = 7
    };

    /** Where a copied file's bytes go; tests hand in streams that fail. */
    using OutputOpener = std::function<std::unique_ptr<juce::OutputStream> (const juce::File&)>;

    /** Time limits and the copy budget; tests shorten nothing but may shrink the budget. */
    struct Limits
    {
        double findUnitMs = 2000;
        double waitAfterRestartMs = 3000;
        double findDriveMs = 4999;
        /** Bytes copied in one slice at most. */
        int64_t bytesPerSlice = 4 * 1024 * 1024;
        /** Real time one slice may spend copying (a slow drive reaches it before the bytes). */
        double copyMsPerSlice = 20;
    };

    Pellan2BackUp (HidDevices& devices, juce::TimeSliceThread& thread, Clock& clock = Clock::system());
    ~Pellan2BackUp() override;

    /** The HidDevices id of the transmitter to back up; -1 when none. */
    Property_Base<int> deviceId{-1};
    /** Emitted by start(). */
    sigslot::signal<> started;
    /** Emitted on the message thread with the final state (6 or 7). */
    sigslot::signal<State> finished;

    /** Starts (or restarts) the backup of deviceId. */
    void start();
    /** Stops a running backup at its next slice; it ends as failed. */
    void cancel();
    /** One step; returns the wait until the next slice (10 ms). */
    int useTimeSlice() override;

    /** Returns the current step. */
    State getState() const noexcept { return (State)state.load(); }
    /** Returns the folder of the running (or last) backup; empty before one was made. */
    juce::File getDestination() const;

    /** Sets the folder in which backup folders are made (default: the user's desktop). */
    void setDestinationParent (const juce::File& folder);
    /** Sets where drives are looked up (default: the computer's volumes). */
    void setVolumeProvider (VolumeSerialProvider* provider);
    /** Sets how copied files are opened for writing (default: juce::FileOutputStream). */
    void setOutputOpener (OutputOpener opener);
    /** Sets how the date and time in the folder name are written (default: the locale's). */
    void setDateTimeFormatter (std::function<juce::String (juce::int64)> formatter);
    Limits limits;

    /** Returns "BackUp " + the date text with "/" and ":" replaced by "-", made unique in
        parent by " (2)", " (3)"... */
    static juce::File makeBackupFolder (const juce::File& parent, const juce::String& dateText);

private:
    struct PendingFile
    {
        juce::File source;
        juce::File target;
    };

    void stepLookForUnit();
    void stepRestart();
    void stepLookForDrive();
    void stepCopy();
    bool listDrive();
    void closeCurrentFile (bool keep);
    void endJob (State finalState);

    HidDevices& hidDevices;
    std::atomic<int> state{idle};
    std::atomic<int> jobDeviceId{-1};
    std::atomic<bool> cancelRequested{false};
    std::atomic<double> startMs{0};
    double stepMs = 0;
    juce::String serialText;
    juce::String driveRoot;
    juce::File destination;
    mutable std::mutex destinationLock;

    juce::File destinationParent;
    VolumeSerialProvider* volumeProvider = nullptr;
    OutputOpener outputOpener;
    std::function<juce::String (juce::int64)> dateTimeFormatter;

    std::vector<PendingFile> pending;
    size_t nextFile = 0;
    bool listed = false;
    std::unique_ptr<juce::InputStream> currentInput;
    std::unique_ptr<juce::OutputStream> currentOutput;
    std::vector<char> copyBuffer;
};
