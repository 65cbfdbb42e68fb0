#pragma once

#include "core/wireless/WirelessJob.h"
#include "sync/Property.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class FileWriter;
class HidDevices;
class HidDeviceLease;

/** One command of a factory reset: written as report reportId with length data bytes. */
struct ResetCommand
{
    uint8_t reportId = 9;
    uint8_t length = 27;
    std::array<uint8_t, 37> data{};
    bool expectsReply = true;
};

/** Returns the factory-reset commands of a device class, in order (empty for a class
    without a reset). */
const std::vector<ResetCommand>& resetCommandsForClass (uint32_t deviceClass);

/** Returns a wireless unit to its factory settings by sending it its class's fixed list of
    commands, one per slice. A receiver's custom gain-preset file is deleted once its reset
    has completed. */
class Pellan2FactoryResetter : public WirelessJob
{
public:
    enum State : int
    {
        idle = 0,
        preparing = 1,
        sendingCommands = 2,
        failed = 3,
        finishedOk = 4
    };

    struct Limits
    {
        /** The whole job, from the start. */
        double jobMs = 16000;
        /** Wait for each command's reply. */
        uint32_t replyMs = 2000;
    };

    /** presetFolder: where receivers' gain-preset files live (default: the application's
        data folder); writer: what deletes them (nullptr: the real file system). */
    Pellan2FactoryResetter (HidDevices& devices, juce::TimeSliceThread& thread, Clock& clock = Clock::system(),
                            juce::File presetFolder = {}, FileWriter* writer = nullptr);
    ~Pellan2FactoryResetter() override;

    /** The HidDevices id of the unit; -1 when none. */
    Property_Base<int> deviceId{-1};
    /** Emitted by start() with state 1. */
    sigslot::signal<State> started;
    /** Emitted on the message thread with the final state (3 or 4). */
    sigslot::signal<State> finished;
    /** Share of the commands confirmed, 0 to 1 (message thread). */
    Property_Base<double> progress{0.0};

    /** Starts (or restarts) the reset of deviceId. */
    void start();
    /** One step; returns the wait until the next slice (500 ms). */
    int useTimeSlice() override;

    /** Returns the current step. */
    State getState() const noexcept { return (State)state.load(); }
    /** Returns the device class of the chosen unit (0 when none). */
    uint32_t getDeviceClass() const noexcept { return deviceClass.load(); }

    Limits limits;

private:
    void onDeviceIdChanged (int newId);
    void sendNextCommand();
    void endJob (State finalState);

    HidDevices& hidDevices;
    juce::File presetFolder;
    FileWriter* writer;
    std::atomic<int> state{idle};
    std::atomic<uint32_t> deviceClass{0};
    std::atomic<int> jobDeviceId{-1};
    std::atomic<double> startMs{0};
    size_t commandIndex = 0;
    std::unique_ptr<HidDeviceLease> lease;
    /** The receiver's preset file, deleted after a completed reset; empty for a transmitter. */
    juce::File receiverPresetFile;
    std::mutex presetFileLock;
    sigslot::scoped_connection deviceIdConnection;
};
