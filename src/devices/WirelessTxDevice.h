#pragma once

#include "devices/WirelessDevice.h"

class VolumeSerialProvider;

/** Program-side object of a wireless transmitter: the recording format (parameter 6), the
    RFID of report 15 (also the volume serial number of its storage when mounted as a
    drive), a restart command, and parameter 7. */
class WirelessTxDevice : public WirelessDevice
{
public:
    /** Onboard recording: 0 "Off", 1 "ALWAYS", 2 "BACKUP", 3 "Button" (couples with button
        mode 3); 1 and 3 enable recording. */
    enum RecordingModeType : int32_t
    {
        recordingOff = 0,
        recordingAlways = 1,
        recordingBackup = 2,
        recordingButton = 3
    };

    static constexpr uint8_t recordingFormatParameter = 6;
    static constexpr uint8_t parameter7Id = 7;

    /** Makes an unattached transmitter. */
    WirelessTxDevice (HidDevices& devices, int skipInitialUpdate = 0);
    ~WirelessTxDevice() override;

    /** A setting written as parameter 7 on every change, never read back. */
    Property_Base<bool> parameter7Setting{false};
    /** Parameter 6: 0 compressed, 1 uncompressed recording. */
    Property_Base<uint8_t> recordingFormat{0};
    /** The RFID from report 15, stored as reported (0, 0xFFFF0000 and 0xFFFFFFFF included). */
    Property_Base<uint32_t> storageVolumeSerial{0};

    /** The base reads, then the recording format and the RFID. */
    void readAll() override;

    /** Stops the poll, then sends the restart command; returns whether it was written. */
    virtual bool restartDevice (int flag);
    /** Reads parameter 6. */
    virtual bool readParameter6 (uint8_t& output);
    /** Writes parameter 6. */
    virtual bool writeParameter6 (uint8_t value);
    /** Writes parameter 7 when attached. */
    virtual bool writeParameter7 (uint8_t value);

private:
    std::vector<sigslot::scoped_connection> txConnections;
};

/** Reads a transmitter's RFID from report 15 ({0, 1, zeros}, reply key 0, 62 data bytes).
    True when the exchange succeeded; value is stored only when the unit accepted, and so is
    true in *accepted when given. */
bool queryRfid (int id, HidDevices& devices, uint32_t& value, uint32_t timeoutMs = 2000, bool* accepted = nullptr);

/** Writes a transmitter's RFID ({0, 0, 0, value little-endian}); true when accepted. */
bool writeRfid (int id, HidDevices& devices, uint32_t value, uint32_t timeoutMs = 2000);

/** The root of the mounted drive whose volume serial number is hexText read as hexadecimal
    (e.g. a transmitter's storageVolumeSerial); empty when none matches or the text is not
    hexadecimal. */
juce::String findDeviceStringById (const juce::String& hexText);

/** The same, over a given provider. */
juce::String findDeviceStringById (const juce::String& hexText, VolumeSerialProvider& provider);
