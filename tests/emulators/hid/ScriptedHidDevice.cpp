/*
 * Plays a HID device that answers output reports by a script of rules. handleOutput() records each
 * request, picks the first rule that fits and either answers at once or queues the reply for the
 * timer thread, which runs runTimer(). Rules, requests, queue and counters share one mutex, while
 * replies are sent with it released. The condition variable wakes the timer for new work or
 * shutdown, and also wakes callers of waitUntilAnswered().
 */
#include "emulators/hid/ScriptedHidDevice.h"

#include "transport/hid/HidDevices.h"

#include <algorithm>
#include <optional>

namespace emulators
{
ScriptedReply ScriptedReply::answer (uint8_t reportId, std::vector<uint8_t> data)
{
    return {Kind::reply, reportId, std::move (data), 0};
}

ScriptedReply ScriptedReply::after (int delayMs, uint8_t reportId, std::vector<uint8_t> data)
{
    return {Kind::reply, reportId, std::move (data), delayMs};
}

ScriptedReply ScriptedReply::wrongKeyThenRight (int delayMs, uint8_t reportId, std::vector<uint8_t> data)
{
    // The delay applies to the right answer only; the one with the wrong key goes out at once.
    return {Kind::wrongKeyThenRight, reportId, std::move (data), delayMs};
}

ScriptedReply ScriptedReply::silent()
{
    return {Kind::silent, 0, {}, 0};
}

ScriptedReply ScriptedReply::unplugAfter (int delayMs)
{
    return {Kind::unplug, 0, {}, delayMs};
}

ScriptedHidDevice::ScriptedHidDevice (VirtualHidBackend& backendToUse, VirtualHidDeviceDescription deviceDescription)
    : backend (backendToUse)
    , path (deviceDescription.path)
{
    // The handler and the timer thread both use virtualDevice, so it is set before either can run.
    virtualDevice = backend.plug (std::move (deviceDescription));
    virtualDevice->setOutputHandler ([this] (VirtualHidDevice&, const std::vector<uint8_t>& report)
                                     { handleOutput (report); });
    timer = std::thread ([this]
                         { runTimer(); });
}

ScriptedHidDevice::~ScriptedHidDevice()
{
    // Detaching the handler first stops new replies from being queued. The flag is set under the
    // lock so the timer cannot miss the wake-up between its check and its wait; replies not yet
    // due are dropped.
    virtualDevice->setOutputHandler (nullptr);
    {
        const std::lock_guard<std::mutex> l (lock);
        stopping = true;
    }
    wake.notify_all();
    timer.join();
    backend.unplug (path);
}

void ScriptedHidDevice::on (uint8_t reportId, uint8_t key, ScriptedReply reply, int times)
{
    const std::lock_guard<std::mutex> l (lock);
    // Rules are tried in the order they were added. A negative `times` never runs out, because
    // only positive counts are decremented.
    rules.push_back ({reportId, key, std::move (reply), times});
}

void ScriptedHidDevice::onAny (uint8_t reportId, ScriptedReply reply, int times)
{
    const std::lock_guard<std::mutex> l (lock);
    // Key -1 matches any request on the report id, even one without data.
    rules.push_back ({reportId, -1, std::move (reply), times});
}

void ScriptedHidDevice::clearRules()
{
    const std::lock_guard<std::mutex> l (lock);
    // Delayed replies already queued are still sent.
    rules.clear();
}

void ScriptedHidDevice::sendUnsolicited (uint8_t reportId, std::vector<uint8_t> data)
{
    virtualDevice->sendInputReport (reportId, data);
}

void ScriptedHidDevice::unplug()
{
    backend.unplug (path);
}

std::vector<ScriptedHidDevice::Request> ScriptedHidDevice::requests() const
{
    const std::lock_guard<std::mutex> l (lock);
    return received;
}

bool ScriptedHidDevice::waitUntilAnswered (int timeoutMs)
{
    {
        // `performing` covers the moment when a reply has left the queue but is still being sent.
        // The timeout applies to each of the two waits, so the call can take up to twice as long.
        std::unique_lock<std::mutex> l (lock);
        if (!wake.wait_for (l, std::chrono::milliseconds (timeoutMs), [this]
                            { return (pending.empty() && !performing) || stopping; }))
            return false;
    }
    return virtualDevice->waitUntilDrained (timeoutMs);
}

int ScriptedHidDevice::overlaps() const
{
    const std::lock_guard<std::mutex> l (lock);
    return overlapCount;
}

int ScriptedHidDevice::deviceId() const
{
    const auto& deviceDescription = virtualDevice->deviceDescription;
    return HidDevices::makeDeviceId (deviceDescription.vendorId, deviceDescription.productId, deviceDescription.serialNumber);
}

void ScriptedHidDevice::handleOutput (const std::vector<uint8_t>& report)
{
    if (report.empty())
        return;

    Request request{report[0], std::vector<uint8_t> (report.begin() + 1, report.end()), false};
    // The key is the first byte after the report id: for 0x02, 0x45, 0x01 it is 0x45.
    const int key = request.data.empty() ? -1 : request.data[0];

    std::optional<ScriptedReply> reply;
    {
        const std::lock_guard<std::mutex> l (lock);

        // Only queued replies count as outstanding, so a request after an immediate or silent one
        // is no overlap.
        if (outstanding > 0)
            ++overlapCount;

        for (auto& rule : rules)
        {
            // A used-up rule is skipped, so two rules for one key with `times` 1 answer the first
            // and second request in turn.
            if (rule.reportId != request.reportId || (rule.key >= 0 && rule.key != key) || rule.timesLeft == 0)
                continue;
            if (rule.timesLeft > 0)
                --rule.timesLeft;
            reply = rule.reply;
            break;
        }

        request.matched = reply.has_value();
        // Recorded before the silent case returns, so a silenced request still shows as matched.
        received.push_back (request);

        if (!reply.has_value() || reply->kind == ScriptedReply::Kind::silent)
            return;

        if (reply->delayMs > 0 || reply->kind == ScriptedReply::Kind::wrongKeyThenRight)
        {
            ++outstanding;
            pending.push_back ({std::chrono::steady_clock::now() + std::chrono::milliseconds (reply->delayMs), *reply});
        }
    }

    if (reply->kind == ScriptedReply::Kind::wrongKeyThenRight)
    {
        auto wrong = reply->data.empty() ? std::vector<uint8_t>{0xFF} : reply->data;
        wrong[0] = (uint8_t)(wrong[0] ^ 0xFF);
        virtualDevice->sendInputReport (reply->reportId, wrong);
        wake.notify_all();
        return;
    }

    if (reply->delayMs > 0)
        wake.notify_all();
    else
        perform (*reply);
}

void ScriptedHidDevice::perform (const ScriptedReply& reply)
{
    if (reply.kind == ScriptedReply::Kind::unplug)
        backend.unplug (path);
    else
        virtualDevice->sendInputReport (reply.reportId, reply.data);
}

void ScriptedHidDevice::runTimer()
{
    std::unique_lock<std::mutex> l (lock);

    while (!stopping)
    {
        if (pending.empty())
        {
            wake.wait (l);
            continue;
        }

        // The queue is in order of arrival, not of due time: a 50 ms reply queued just after a 200
        // ms one goes out first.
        const auto next = std::min_element (pending.begin(), pending.end(), [] (const Pending& a, const Pending& b)
                                            { return a.due < b.due; });
        if (std::chrono::steady_clock::now() < next->due)
        {
            // A copy: the wait releases the lock, and a new request may grow the vector.
            const auto due = next->due;
            wake.wait_until (l, due);
            continue;
        }

        const auto reply = next->reply;
        pending.erase (next);

        // No longer outstanding once it is on its way: the host may ask again at once.
        --outstanding;
        performing = true;

        // Sending without the lock lets a request that follows the reply enter handleOutput()
        // meanwhile.
        l.unlock();
        perform (reply);
        l.lock();
        performing = false;
        wake.notify_all();
    }
}
} // namespace emulators
