#include "devices/WirelessDevice.h"

#include "devices/HidRequests.h"
#include "devices/wireless/WirelessUnitQueries.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>
#include <array>
#include <vector>

/** What one full read found: each value's store, with the exchanges it stands on. */
struct WirelessDevice::FullRead
{
    struct Found
    {
        std::vector<uint16_t> keys;
        std::function<void()> apply;
    };

    WirelessDevice* unit = nullptr;
    int generation = 0;
    std::vector<Found> found;
    std::vector<uint16_t> keysSinceLastValue;
};

/** How calls reach the message thread: closed when the object goes, so that a write which
    outlasts it never calls the poster (nor what the poster holds) afterwards. */
struct WirelessDevice::Mailbox
{
    std::mutex lock;
    Poster poster;
    bool open = true;

    void post (std::function<void()> call)
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (open)
            poster (std::move (call));
    }
};

namespace
{
bool isLumeoProduct (uint16_t productId)
{
    return wirelessLineOf (productId) == WirelessLine::lumeo;
}

// Well-formed UTF-8 only: no overlong forms, surrogates or code points above U+10FFFF
// (the framework's own check lets overlong forms through).
bool isWellFormedUtf8 (const uint8_t* text, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
        const auto b = text[i];
        size_t extra = 0;
        uint32_t cp = 0, minimum = 0;
        if (b < 0x80)
        {
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0)
            extra = 1, cp = b & 0x1Fu, minimum = 0x80;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, cp = b & 0x0Fu, minimum = 0x800;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, cp = b & 0x07u, minimum = 0x10000;
        else
            return false;
        if (i + extra >= size)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((text[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (text[i + k] & 0x3Fu);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

WirelessDevice::Poster asyncPoster()
{
    return [] (std::function<void()> call)
    { juce::MessageManager::callAsync (std::move (call)); };
}
} // namespace

thread_local WirelessDevice::FullRead* WirelessDevice::activeFullRead = nullptr;

WirelessDevice::Role wirelessRoleOf (uint16_t vendorId, uint16_t productId)
{
    if (vendorId != makerUsbVendorId)
        return WirelessDevice::roleNotWireless;
    if (isReceiverProductId (productId))
        return WirelessDevice::roleReceiver;
    if (isTransmitterProductId (productId))
        return WirelessDevice::roleTransmitter;
    return WirelessDevice::roleNotWireless;
}

juce::String decodeWirelessName (const uint8_t* bytes, size_t size)
{
    std::array<char, WirelessDevice::nameLength> text{};
    std::copy_n (bytes, std::min (size, text.size()), reinterpret_cast<uint8_t*> (text.data()));
    text[WirelessDevice::nameLength - 1] = 0;

    if (std::all_of (text.begin(), text.end() - 1, [] (char c)
                     { return (uint8_t)c == 0x0F; }))
        return {};

    const auto length = (size_t)(std::find (text.begin(), text.end(), 0) - text.begin());
    // The unit stores what writeName sent, which is UTF-8; anything else is not a name.
    if (!isWellFormedUtf8 (reinterpret_cast<const uint8_t*> (text.data()), length))
        return {};
    return juce::String::fromUTF8 (text.data(), (int)length);
}

WirelessDevice::WirelessDevice (HidDevices& devices, int skipInitialUpdate_)
    : hidDevices (devices)
    , skipInitialUpdate (skipInitialUpdate_)
    , aliveToken (std::make_shared<WirelessDevice*> (this))
    , mailbox (std::make_shared<Mailbox>())
{
    mailbox->poster = asyncPoster();
    connections.emplace_back (commsTarget.changed.connect ([this] (int id)
                                                           { onCommsTargetChanged (id); }));
    connections.emplace_back (pollingEnabled.changed.connect ([this] (bool on)
                                                              { setPollingEnabled (on); }));
    connections.emplace_back (deviceName.changed.connect ([this] (juce::String name)
                                                          { setName (std::move (name)); }));
    connections.emplace_back (deviceClock.changed.connect ([this] (uint32_t v)
                                                           { setParameter1 (v); }));
    connections.emplace_back (powerToggle.changed.connect ([this] (bool on)
                                                           { sendToggleCommand (on); }));
}

WirelessDevice::~WirelessDevice()
{
    stopDeviceThreads();
    openPort.reset();
    aliveToken.reset();
    const std::lock_guard<std::mutex> hold (mailbox->lock);
    mailbox->open = false;
}

void WirelessDevice::setPoster (Poster newPoster)
{
    const std::lock_guard<std::mutex> hold (mailbox->lock);
    mailbox->poster = newPoster ? std::move (newPoster) : asyncPoster();
}

void WirelessDevice::setManualPollTimer (bool manual)
{
    if (manual && isTimerRunning())
        stopTimer();
    manualPollTimer = manual;
    if (!manual && pollActive)
        startTimer (pollPeriodMs);
}

void WirelessDevice::postToMessageThread (std::function<void()> call)
{
    // Values a full read posts on its own (the poll's deliveries) stand on the reads made
    // for them: the next value it keeps does not.
    if (auto* read = activeFullRead; read != nullptr && read->unit == this)
        read->keysSinceLastValue.clear();
    std::weak_ptr<WirelessDevice*> token = aliveToken;
    mailbox->post ([token, call = std::move (call)]
                   {
                       if (token.lock() != nullptr)
                           call(); });
}

void WirelessDevice::queueUserWrite (std::function<bool()> exchange)
{
    lastWriteTarget = unitId();
    exchanges.add ([exchange = std::move (exchange), box = mailbox, token = std::weak_ptr<WirelessDevice*> (aliveToken), this, attach = attachCount]
                   {
                       const bool accepted = exchange();
                       box->post ([token, this, attach, accepted]
                                  {
                                      if (token.lock() != nullptr && attach == attachCount)
                                          writeFailed.set (!accepted); }); });
}

void WirelessDevice::readOnUnitQueue (std::function<UnitReadResult()> read)
{
    if (!queuesExchanges())
    {
        if (auto store = read())
            store();
        return;
    }
    exchanges.addForOwner ([this, read = std::move (read)]
                           {
                               if (auto store = read())
                                   postToMessageThread (std::move (store)); });
}

void WirelessDevice::startPollTimer()
{
    pollActive = true;
    if (!manualPollTimer)
        startTimer (pollPeriodMs);
}

void WirelessDevice::stopPollTimer()
{
    pollActive = false;
    if (isTimerRunning())
        stopTimer();
}

void WirelessDevice::stopDeviceThreads()
{
    if (threadsStopped)
        return;
    threadsStopped = true;

    going = true;
    stopPollTimer();
    // A full read still queued or running gives up at its next exchange: nobody is left to
    // apply it.
    ++fullReadGeneration;

    // The writes still queued were made by the user and must reach the unit, in order, but
    // nothing here waits for them: they keep the port open and the registry held, and the
    // next object for the unit writes after them.
    std::shared_ptr<HidDeviceLease> port (std::move (openPort));
    std::vector<std::shared_ptr<HidDevices::QueuedWorkHold>> holds;
    const int attached = attachedId.load();
    if (attached != -1)
        holds.push_back (hidDevices.holdForQueuedWork (attached));
    if (lastWriteTarget != -1 && lastWriteTarget != attached)
        holds.push_back (hidDevices.holdForQueuedWork (lastWriteTarget));
    // Writes made while no unit was attached still call the registry (and fail there).
    if (holds.empty())
        holds.push_back (hidDevices.holdForQueuedWork (HidDevices::noDevice));
    exchanges.retire ([port, holds]() mutable
                      {
                          // The port first: closing it still calls the registry.
                          port.reset();
                          holds.clear(); });
}

bool WirelessDevice::isMessageThread()
{
    const auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->isThisTheMessageThread();
}

void WirelessDevice::onCommsTargetChanged (int id)
{
    // The poll reads the attachment from its own thread: change it only while no tick runs.
    stopPollTimer();

    const auto info = id != -1 ? hidDevices.getDeviceInfo (id) : std::nullopt;
    role = info.has_value() ? wirelessRoleOf (info->vendorId, info->productId) : roleNotWireless;

    {
        const std::lock_guard<std::mutex> hold (serialLock);
        serialNumber = {};
    }
    // What a full read of the earlier attachment finds is of no use now, nor whether its
    // writes failed.
    ++fullReadGeneration;
    ++attachCount;
    writeFailed = false;
    fullReadPending = false;
    openPort.reset();
    attachedId = -1;
    attachedProductId = 0;

    if (role != roleNotWireless)
    {
        openPort = std::make_unique<HidDeviceLease> (hidDevices, id);
        attachedId = id;
        // Writes an object made before it went may still be on their way to this unit:
        // this object's requests follow them.
        if (const auto mark = hidDevices.markQueuedWork (id); mark != 0)
            exchanges.add ([devices = &hidDevices, id, mark]
                           { devices->waitForQueuedWork (id, mark); });
        if (const auto again = hidDevices.getDeviceInfo (id))
        {
            attachedProductId = again->productId;
            {
                const std::lock_guard<std::mutex> hold (serialLock);
                serialNumber = again->serialNumber;
            }
            selectReportLength (isFirmwareBelow (again->versionMajor, again->versionMinor, again->versionPatch));
        }
    }

    initialUpdateDone = false;
    setPollingEnabled (pollingEnabled.get());
}

void WirelessDevice::setPollingEnabled (bool on)
{
    // The result sets initialUpdateDone when it is applied, and the poll starts after it, as
    // it would after a read made here.
    if (role != roleNotWireless && !initialUpdateDone && !fullReadPending && skipInitialUpdate == 0 && on)
        update();

    if (on && role != roleNotWireless && !fullReadPending)
        startPollTimer();
    else
        stopPollTimer();
}

void WirelessDevice::hiResTimerCallback()
{
    // The object's end waits for a running tick: its waits for the unit give up then. The
    // user's queued writes go first: the poll would otherwise take the unit's lock again at
    // once after each of its waits, and a quiet unit would keep them out.
    runPollTick (
        going, [this]
        { return requestsWaiting(); },
        [this]
        { refreshFromDevice (false); });
}

bool WirelessDevice::passesRefreshGate() const noexcept
{
    const auto p = attachedProductId.load();
    return (isReceiverProductId (p) || isTransmitterProductId (p)) && !isLumeoProduct (p);
}

bool WirelessDevice::refreshFromDevice (bool synchronous)
{
    if (!passesRefreshGate())
        return false;

    uint8_t battery = 0;
    uint8_t clockBytes[4] = {};
    if (!readParameter (batteryParameter, &battery, 1) || !readParameter (clockParameter, clockBytes, 4))
        return false;

    const auto clock = (uint32_t)juce::ByteOrder::littleEndianInt (clockBytes);
    if (synchronous)
        applyUnitValue ([this, battery, clock]
                        { deliverBatteryAndClock (battery, clock); });
    else
        postToMessageThread ([this, battery, clock]
                             { deliverBatteryAndClock (battery, clock); });
    return true;
}

void WirelessDevice::deliverBatteryAndClock (uint8_t battery, uint32_t clock)
{
    const ScopedFlag applying (&applyingDeviceValues);
    batteryLevel.set (battery);
    deviceClock.set (clock);
}

void WirelessDevice::update()
{
    if (role == roleNotWireless)
        return;

    const int generation = ++fullReadGeneration;
    fullReadPending = true;
    keysWrittenDuringFullRead.clear();

    auto read = [this, generation]
    {
        auto result = std::make_shared<FullRead>();
        result->unit = this;
        result->generation = generation;
        auto* const outer = activeFullRead;
        activeFullRead = result.get();
        readAll();
        activeFullRead = outer;
        return result;
    };
    if (!queuesExchanges())
    {
        applyFullRead (*read());
        return;
    }
    exchanges.addForOwner ([this, read]
                           {
                               auto result = read();
                               postToMessageThread ([this, result]
                                                    { applyFullRead (*result); }); });
}

void WirelessDevice::readAll()
{
    refreshFromDevice (true);
    if (!passesRefreshGate())
        return;

    juce::String name;
    if (readName (name, nameParameter))
        applyUnitValue ([this, name]
                        {
                            if (name != deviceName.get())
                                deviceName.set (name); });

    bool on = false;
    noteUnitRead (powerToggleKey);
    if (!isFullReadCancelled() && queryPowerToggle (on))
        applyUnitValue ([this, on]
                        { powerToggle.set (on); });
}

void WirelessDevice::applyUnitValue (std::function<void()> apply)
{
    if (auto* read = activeFullRead; read != nullptr && read->unit == this)
    {
        read->found.push_back ({std::move (read->keysSinceLastValue), std::move (apply)});
        read->keysSinceLastValue.clear();
        return;
    }
    apply();
}

void WirelessDevice::noteUnitRead (uint16_t key)
{
    if (auto* read = activeFullRead; read != nullptr && read->unit == this)
        read->keysSinceLastValue.push_back (key);
}

bool WirelessDevice::isFullReadCancelled (const FullRead& read) const
{
    return read.generation != fullReadGeneration.load();
}

bool WirelessDevice::isFullReadCancelled() const
{
    const auto* read = activeFullRead;
    return read != nullptr && read->unit == this && isFullReadCancelled (*read);
}

void WirelessDevice::applyFullRead (FullRead& result)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (isFullReadCancelled (result))
        return;

    {
        const ScopedFlag applying (&applyingDeviceValues);
        for (auto& value : result.found)
        {
            const bool userWroteSince = std::any_of (value.keys.begin(), value.keys.end(), [this] (uint16_t key)
                                                     { return std::find (keysWrittenDuringFullRead.begin(), keysWrittenDuringFullRead.end(), key) != keysWrittenDuringFullRead.end(); });
            if (!userWroteSince)
                value.apply();
        }
    }
    fullReadPending = false;
    keysWrittenDuringFullRead.clear();
    initialUpdateDone = true;
    if (pollingEnabled.get() && role != roleNotWireless)
        startPollTimer();
}

void WirelessDevice::selectReportLength (bool olderFirmware)
{
    reportLength = olderFirmware ? olderReportLength : maxReportLength;
}

bool WirelessDevice::isFirmwareBelow (uint8_t, uint8_t, uint8_t)
{
    return false;
}

void WirelessDevice::setName (juce::String name)
{
    writeUserName (name, nameParameter);
}

void WirelessDevice::writeUserName (const juce::String& name, uint8_t id)
{
    if (applyingDeviceValues)
        return;
    ++nameWrites;
    if (writeName (name, id))
        return;
    // A write that failed on the way keeps the user's value until the next poll; a name too
    // long to send never can be saved, so it must not look saved.
    if (name.getNumBytesAsUTF8() < nameLength)
        return;
    if (!queuesExchanges())
    {
        juce::String unitName;
        if (readName (unitName, id))
        {
            const ScopedFlag applying (&applyingDeviceValues);
            deviceName.set (unitName);
        }
        return;
    }
    exchanges.addForOwner ([this, id, refused = name, names = nameWrites]
                           {
                               juce::String unitName;
                               if (!readName (unitName, id))
                                   return;
                               postToMessageThread ([this, refused, names, unitName]
                                                    {
                                                        // The user may have typed a name that was sent since.
                                                        if (names != nameWrites || deviceName.get() != refused)
                                                            return;
                                                        const ScopedFlag applying (&applyingDeviceValues);
                                                        deviceName.set (unitName);
                                                    }); });
}

void WirelessDevice::setParameter1 (uint32_t value)
{
    if (applyingDeviceValues)
        return;
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = (uint8_t)(value >> (8 * i));
    writeParameter (clockParameter, bytes, 4);
}

void WirelessDevice::sendToggleCommand (bool on)
{
    if (applyingDeviceValues)
        return;
    // Only what outlives the object: a queued command may be sent after it has gone.
    auto send = [devices = &hidDevices, target = unitId(), on, waitMs = timeouts.commandMs]
    { return sendPowerToggleCommand (target, *devices, on, waitMs); };
    if (queuesExchanges())
    {
        if (fullReadPending)
            keysWrittenDuringFullRead.push_back (powerToggleKey);
        queueUserWrite (std::move (send));
    }
    else
        send();
}

bool WirelessDevice::writeParameter (uint8_t id, const uint8_t* value, uint8_t count, uint8_t indexByte)
{
    const auto length = getReportLength();
    std::vector<uint8_t> request (length, 0);
    request[0] = id;
    request[1] = indexByte;
    std::copy_n (value, std::min<size_t> (count, length - 2u), request.begin() + 2);

    // Only what outlives the object: a queued write may run after it has gone.
    auto exchange = [devices = &hidDevices, id, length, request = std::move (request), target = unitId(), waitMs = timeouts.writeMs]
    {
        std::array<uint8_t, maxReportLength> reply{};
        const auto result = hidTransact (parameterReportId, id, request.data(), length, reply.data(), length,
                                         target, *devices, true, waitMs);
        return result == HidTransactionResult::success && reply[1] == accepted;
    };
    if (!queuesExchanges())
        return exchange();
    if (fullReadPending)
        keysWrittenDuringFullRead.push_back (exchangeKey (id, indexByte));
    // The page goes on at once; the result reaches writeFailed.
    queueUserWrite (std::move (exchange));
    return true;
}

bool WirelessDevice::writeParameterByte (uint8_t id, uint8_t value, uint8_t indexByte)
{
    return writeParameter (id, &value, 1, indexByte);
}

bool WirelessDevice::readParameter (uint8_t id, uint8_t* output, uint8_t count, uint8_t subIndex)
{
    const auto length = getReportLength();
    std::vector<uint8_t> request (length, 0);
    request[0] = id;
    request[1] = 1;
    request[2] = subIndex;

    // A full read that was cancelled (a newer attach, the object's end) asks nothing more.
    auto* const fullRead = activeFullRead != nullptr && activeFullRead->unit == this ? activeFullRead : nullptr;
    if (fullRead != nullptr)
    {
        if (isFullReadCancelled (*fullRead))
            return false;
        fullRead->keysSinceLastValue.push_back (exchangeKey (id, subIndex));
    }

    // The exchange owns what it uses: a caller on the message thread stops waiting for it
    // after one read's time, and it may still run after the caller (and this object) went.
    struct Exchanged
    {
        std::array<uint8_t, maxReportLength> reply{};
        int result = HidTransactionResult::writeFailed;
    };
    auto exchanged = std::make_shared<Exchanged>();
    auto exchange = [exchanged, request = std::move (request), length, id, devices = &hidDevices, target = unitId(), waitMs = timeouts.readMs]
    {
        exchanged->result = hidTransact (parameterReportId, id, request.data(), length, exchanged->reply.data(), length,
                                         target, *devices, true, waitMs);
    };
    // A read on the message thread goes after the writes queued before it, but the window
    // does not wait behind them longer than one read may take: after that it is a failed read.
    if (queuesExchanges())
    {
        if (!exchanges.runAndWait (std::move (exchange), (int)timeouts.readMs))
            return false;
    }
    else
        exchange();
    const auto& reply = exchanged->reply;
    if (exchanged->result != HidTransactionResult::success || reply[1] != accepted)
        return false;

    std::copy_n (reply.begin() + 2, std::min<size_t> (count, length - 2u), output);
    return true;
}

bool WirelessDevice::writeName (const juce::String& name, uint8_t id)
{
    const auto utf8 = name.toRawUTF8();
    const auto size = name.getNumBytesAsUTF8();
    if (size >= nameLength)
        return false;

    uint8_t value[nameLength] = {};
    std::copy_n (reinterpret_cast<const uint8_t*> (utf8), size, value);
    return writeParameter (id, value, nameLength);
}

bool WirelessDevice::readName (juce::String& output, uint8_t id)
{
    uint8_t value[nameLength] = {};
    if (!readParameter (id, value, nameLength))
        return false;
    output = decodeWirelessName (value, nameLength);
    return true;
}

bool WirelessDevice::queryPowerToggle (bool& on)
{
    return queryPowerToggleSetting (unitId(), on, hidDevices, timeouts.commandMs);
}

bool queryWirelessDeviceStatus (HidDevices& devices, int id, bool& batteryLow, uint32_t timeoutMs)
{
    const auto info = devices.getDeviceInfo (id);
    if (!info.has_value() || wirelessRoleOf (info->vendorId, info->productId) == WirelessDevice::roleNotWireless || isLumeoProduct (info->productId))
    {
        batteryLow = false;
        return true;
    }

    HidDeviceLease lease (devices, id);
    uint8_t request[WirelessDevice::maxReportLength] = {0x00, 0x01};
    uint8_t reply[WirelessDevice::maxReportLength] = {};
    const auto result = hidTransact (WirelessDevice::parameterReportId, 0x00, request, sizeof (request), reply,
                                     sizeof (reply), id, devices, true, timeoutMs);
    if (result != HidTransactionResult::success || reply[1] != WirelessDevice::accepted)
        return false;
    batteryLow = reply[2] < 5;
    return true;
}
