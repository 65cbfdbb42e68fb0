#include "devices/VarnelRx.h"

#include "devices/SmpteTime.h"
#include "devices/WirelessTxThruDevice.h"

using WirelessSetting::connectWriter;

std::optional<std::array<uint8_t, 5>> encodeTimecodeRecord (int32_t frameRate, bool realTime, uint32_t ticks)
{
    const auto code = timecodeRateCode (frameRate);
    if (!code.has_value())
        return std::nullopt;
    return std::array<uint8_t, 5>{(uint8_t)(*code | (realTime ? 0x80 : 0)), (uint8_t)ticks, (uint8_t)(ticks >> 8),
                                  (uint8_t)(ticks >> 16), (uint8_t)(ticks >> 24)};
}

VarnelRx::VarnelRx (HidDevices& devices, const CameraGainTable& cameraTable, bool timecodeOptional_,
                    WirelessGainPresets::Storage presetStorage)
    : WirelessRxDevice (devices, WirelessTxThruDevice::factory())
    , WirelessPairing (this, &applyingDeviceValues)
    , WirelessGainPresets (this, &cameraTable, true, std::move (presetStorage))
    , WirelessBackLight (this, &applyingDeviceValues)
    , WirelessGainwise (this, &applyingDeviceValues, 21)
    , WirelessSafetyChannel (this, &applyingDeviceValues)
    , WirelessNestra (this)
    , timecodeOptional (timecodeOptional_)
{
    mapCoarseAndFine = false;

    auto& c = varnelConnections;
    const bool* applying = &applyingDeviceValues;

    c.emplace_back (connectWriter<WirelessDevice::ButtonModeType> (buttonMode, applying, nullptr, [this] (WirelessDevice::ButtonModeType m)
                                                                   {
                                                                       writeParameterByte (buttonMarkerParameter, m == buttonMarker ? 1 : 0);
                                                                       writeParameterByte (buttonRecordParameter, m == buttonRecord ? 1 : 0); }));
    c.emplace_back (routing.changed.connect ([this] (RoutingType r)
                                             { routingChanged (r); }));
    c.emplace_back (timecodeEnabled.changed.connect ([this] (bool on)
                                                     { timecodeEnabledChanged (on); }));
    c.emplace_back (frameRate.changed.connect ([this] (FrameRate)
                                               {
                                                   if (!applyingDeviceValues)
                                                       writeTimecodeFromProperties(); }));
    c.emplace_back (timecodeRealTime.changed.connect ([this] (bool)
                                                      {
                                                          if (!applyingDeviceValues)
                                                              writeTimecodeFromProperties(); }));
    c.emplace_back (timecodeTicks.changed.connect ([this] (uint32_t)
                                                   {
                                                       if (!applyingDeviceValues)
                                                           writeTimecodeFromProperties(); }));
    c.emplace_back (connectWriter<uint8_t> (timecodeOutputs, applying, nullptr, [this] (uint8_t v)
                                            { writeParameterByte (timecodeOutputsParameter, v == 0 ? 0 : (uint8_t)(v | timecodeEnabledBit)); }));
    c.emplace_back (connectWriter<bool> (muteButton, applying, nullptr, [this] (bool on)
                                         { writeParameterByte (muteButtonParameter, on ? 1 : 0); }));
    c.emplace_back (connectWriter<HighPassFiltrable> (highPassFilter, applying, nullptr, [this] (HighPassFiltrable v)
                                                      { writeParameterByte (highPassFilterParameter, (uint8_t)v); }));
    c.emplace_back (timecodeReset.connect ([this]
                                           { writeTimecodeRecord (frameRate.get(), false, 0); }));

    c.emplace_back (outputMode.changed.connect ([this] (uint8_t)
                                                {
                                                    if (!routingLock)
                                                        recomputeRouting(); }));
    c.emplace_back (safetyChannel.changed.connect ([this] (uint8_t)
                                                   {
                                                       if (!routingLock)
                                                           recomputeRouting(); }));
}

VarnelRx::~VarnelRx()
{
    stopDeviceThreads();
}

bool VarnelRx::refreshFromDevice (bool synchronous)
{
    return WirelessRxDevice::refreshFromDevice (synchronous) && pollSafetyChannel (synchronous) && refreshPairing (synchronous) && refreshBacklight (synchronous) && refreshGainwise (synchronous) && refreshNestra (synchronous);
}

void VarnelRx::readAll()
{
    // While the values found are applied, turning timecode on writes no timecode back; the
    // flag comes down after them however far the reads got.
    applyUnitValue ([this]
                    { updateInProgress = true; });
    readOwnValues();
    applyUnitValue ([this]
                    { updateInProgress = false; });
}

void VarnelRx::readOwnValues()
{
    WirelessRxDevice::readAll();
    refreshGainPresets();
    refreshSafetyChannel();

    applyUnitValue ([this]
                    { recomputeRouting(); });

    uint8_t marker = 0, record = 0, mute = 0, filter = 0;
    if (!readParameter (buttonMarkerParameter, &marker, 1) || !readParameter (buttonRecordParameter, &record, 1) || !readParameter (muteButtonParameter, &mute, 1) || !readParameter (highPassFilterParameter, &filter, 1))
        return;

    uint8_t timecode[5] = {};
    bool timecodeRead = readParameter (timecodeRecordParameter, timecode, 5);
    if (!timecodeRead && !timecodeOptional)
        return;

    uint8_t outputs = 0;
    if (!readParameter (timecodeOutputsParameter, &outputs, 1))
    {
        if (!timecodeOptional)
            return;
        outputs = 0;
    }

    applyUnitValue ([this, marker, record, mute, filter, timecodeRead, outputs, code = timecode[0],
                     ticks = (uint32_t)juce::ByteOrder::littleEndianInt (timecode + 1)]
                    {
                        buttonMode.set (record == 1 ? buttonRecord : (marker == 1 ? buttonMarker : buttonNone));
                        timecodeEnabled.set ((outputs & timecodeEnabledBit) != 0);
                        if (timecodeRead)
                        {
                            if (const auto rate = frameRateOfCode (code & 0x7F))
                                frameRate.set ((FrameRate)*rate);
                            timecodeRealTime.set ((code & 0x80) != 0);
                            timecodeTicks.set (ticks);
                        }
                        timecodeOutputs.set (outputs);
                        muteButton.set (mute == 1);
                        highPassFilter.set ((HighPassFiltrable)filter); });
}

void VarnelRx::recomputeRouting()
{
    routing.set (safetyChannel.get() == 1 ? routingSafetyChannel : (RoutingType)outputMode.get());
}

void VarnelRx::routingChanged (RoutingType r)
{
    if (applyingDeviceValues)
        return;
    if (r < 0 || r > maxRouting)
    {
        DBG ("VarnelRx: routing " << (int)r << " out of range");
        return;
    }

    if (r > routingSafetyChannel)
        timecodeOutputs.set ((uint8_t)(timecodeOutputs.get() | (1u << (r - 3))));

    const ScopedFlag locked (&routingLock);
    safetyChannel.set (r == routingSafetyChannel ? 1 : 0);
    outputMode.set (r == routingSafetyChannel ? 1 : (uint8_t)r);
}

void VarnelRx::timecodeEnabledChanged (bool enabled)
{
    // The unit's own values: the full read has the outputs too and stores them right after.
    if (applyingDeviceValues)
    {
        if (!enabled && routing.get() >= 3)
            routing.set (routingMerged);
        return;
    }

    // The outputs are read on the unit's queue (after the writes before them); the new
    // outputs are written once the reply is in, the page meanwhile showing the switch.
    const bool writeRecord = !updateInProgress;
    readOnUnitQueue ([this, enabled, writeRecord]() -> UnitReadResult
                     {
                         uint8_t outputs = 0;
                         const bool read = readParameter (timecodeOutputsParameter, &outputs, 1);
                         return [this, enabled, writeRecord, read, outputs]() mutable
                         {
                             // A later switch has its own read.
                             if (timecodeEnabled.get() != enabled)
                                 return;
                             if (read)
                             {
                                 if (enabled)
                                 {
                                     outputs |= timecodeEnabledBit;
                                     if (writeRecord)
                                         writeTimecodeFromProperties();
                                 }
                                 else
                                     outputs = 0;
                                 timecodeOutputs.set (outputs);
                             }
                             if (!enabled && routing.get() >= 3)
                                 routing.set (routingMerged);
                         }; });
}

void VarnelRx::writeTimecodeFromProperties()
{
    writeTimecodeRecord (frameRate.get(), timecodeRealTime.get(), timecodeTicks.get());
}

bool VarnelRx::writeTimecodeRecord (int32_t rate, bool realTime, uint32_t ticks)
{
    const auto record = encodeTimecodeRecord (rate, realTime, ticks);
    if (!record.has_value())
        return false;
    return writeParameter (timecodeRecordParameter, record->data(), (uint8_t)record->size());
}
