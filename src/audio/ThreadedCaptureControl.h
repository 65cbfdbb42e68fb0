#pragma once

#include "audio/CaptureVolumePlatform.h"

#include <poll.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace CaptureVolume::Platform
{
/** A capture mixer as a ThreadedControl drives it. Every member is called on the control's
    own thread, so any of them may wait for the hardware. Channels as in Control. */
class Mixer
{
public:
    virtual ~Mixer() = default;

    /** Opens the mixer and finds its capture volume: open, noHardwareVolume or gone. */
    virtual State open() = 0;

    /** Returns the volume range found by open(). */
    virtual Range getRange() = 0;

    /** Returns the descriptors that become ready when the mixer has changes to take. */
    virtual std::vector<pollfd> getPollDescriptors() = 0;

    /** Takes the changes announced by the descriptors (as polled, with their revents);
        false when the endpoint has gone. */
    virtual bool handleEvents (std::vector<pollfd>& polled) = 0;

    /** Returns the channel's level in dB as last taken; nothing when it cannot be read. */
    virtual std::optional<float> readLevel (int channel) = 0;

    /** Sets the channel's level in dB; false when the endpoint refused it. */
    virtual bool writeLevel (int channel, float dB) = 0;
};

/** A Control whose mixer lives on a thread of its own: the thread opens the mixer, waits on
    its descriptors for changes made elsewhere (another mixer program, the device's own
    buttons) and makes the writes, while the message thread only reads and writes a copy.
    A level set here is reported as set until the thread has written it and read it back, so
    a change made in between is never undone by an older reading. */
class ThreadedControl final : public Control
{
public:
    /** Starts the thread, which opens the mixer. */
    explicit ThreadedControl (std::unique_ptr<Mixer> mixer);

    /** Stops the thread, waiting for the mixer call it may be in, and closes the mixer. */
    ~ThreadedControl() override;

    State getState() override;
    Range getRange() override;
    std::optional<float> getLevel (int channel) override;
    bool setLevel (int channel, float dB) override;

private:
    static constexpr size_t channelCount = 3; // the whole input and two single channels

    static size_t slotOf (int channel);
    void run();
    void wake();
    /** Copies the mixer's levels, leaving the channels whose write is still to come. */
    void takeLevels();

    std::unique_ptr<Mixer> mixer;
    std::mutex lock;
    State state = State::opening;
    Range range;
    std::array<float, channelCount> levels{};
    std::array<std::optional<float>, channelCount> pendingWrites;
    std::atomic<bool> stopping{false};
    int wakeFd = -1;
    std::thread thread;
};
} // namespace CaptureVolume::Platform
