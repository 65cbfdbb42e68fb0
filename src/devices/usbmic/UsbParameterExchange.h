#pragma once

// The single-byte parameter exchange of the USB microphones and interfaces: 27-byte
// requests [parameter id, 0 write / 1 read, value] on the model's parameter report,
// answered by [parameter id, 'A', value]. Also the poll timer and the posted-call guard
// the microphone objects share.

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class HidDevices;

/** Length of a parameter request and of its reply. */
constexpr size_t usbParameterMessageLength = 27;
/** Reply wait of a parameter exchange. */
constexpr uint32_t usbParameterTimeoutMs = 2000;

/** Returns the parameter report id of a device, the model table's (8 for most microphones,
    10 for the Rimbel); nothing for a model without one, another vendor or an unknown id. */
std::optional<uint8_t> parameterReportIdFor (HidDevices& devices, int deviceId);

/** Sends a 27-byte request (report id from parameterReportIdFor, or the one given) and
    waits for the reply keyed by its first byte; true when it arrived with 'A' at byte 1. */
bool usbParameterTransact (HidDevices& devices, int deviceId, const std::array<uint8_t, usbParameterMessageLength>& request,
                           std::array<uint8_t, usbParameterMessageLength>& reply, uint32_t timeoutMs,
                           std::optional<uint8_t> reportId = std::nullopt);

/** Writes one parameter; true when the device accepted it. */
bool writeUsbParameter (HidDevices& devices, int deviceId, uint8_t id, uint8_t value,
                        std::array<uint8_t, usbParameterMessageLength>& reply, uint32_t timeoutMs);

/** Reads one parameter into value (only on success); true when the device answered. */
bool readUsbParameter (HidDevices& devices, int deviceId, uint8_t id, uint8_t& value,
                       std::array<uint8_t, usbParameterMessageLength>& reply, uint32_t timeoutMs);

/** A high-resolution poll timer that tests step by hand: once setSteppedByHand (true) is
    called, starting it only records the period and the callback runs when the test calls it. */
class SteppablePollTimer : public juce::HighResolutionTimer
{
public:
    ~SteppablePollTimer() override { stopPolling(); }

    /** Starts (or restarts) polling with the period. */
    void startPolling (int periodMs);
    /** Stops polling; waits for a running callback to finish. */
    void stopPolling();
    /** Returns true while polling (started and not stopped). */
    bool isPolling() const { return polling; }
    /** Returns the period of the last start. */
    int pollPeriodMs() const { return period; }
    /** Keeps the real timer thread from running; the callback is then called by hand. */
    void setSteppedByHand (bool byHand) { steppedByHand = byHand; }

private:
    std::atomic<bool> polling{false};
    std::atomic<int> period{0};
    bool steppedByHand = false;
};

/** Hands calls to the message thread that do nothing once their object is gone: the object
    owns a guard and destroys it first; a posted call checks the guard before it runs. */
class PostedCallGuard
{
public:
    /** Posts fn to the message thread; it runs only while the guard still lives. */
    void post (std::function<void()> fn) const;
    /** Ends every call not yet run. */
    void invalidate() { alive.reset(); }

private:
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
