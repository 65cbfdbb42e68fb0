#pragma once

// The wire format of the wireless units' firmware updates over USB HID: the report ids and
// lengths, the one-letter commands, the sector header and its flags, the checksums, and the
// flash sectors an Intel HEX image is cut into. The exchanges themselves are members of
// WirelessFirmwareUpdater, which owns the device and its reply buffers.

#include "sync/Clock.h"
#include "update/FirmwareUpdater.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class HidDevices;
class IntelHexFile;

namespace WirelessUpdate
{
/** Output reports: commands, loader commands, flash data, OTA blocks. */
constexpr uint8_t commandReportId = 1;
constexpr uint8_t loaderReportId = 3;
constexpr uint8_t dataReportId = 5;
constexpr uint8_t otaReportId = 7;

constexpr int commandLength = 16;      ///< a command report's data bytes, and its reply
constexpr int loaderReplyLength = 12;  ///< the reply of a loader command
constexpr int pollLength = 60;         ///< credit reports and acknowledgements
constexpr int dataReportLength = 1072; ///< a flash data report's data bytes
constexpr int dataChunkWithLength = 1070;
constexpr int otaBlockLength = 1536;
constexpr int otaAnswerLength = 8;

/** The unit keeps at most this many bytes in flight; the writer leaves a margin below it. */
constexpr uint32_t maxBytesInFlight = 15000;
constexpr uint32_t creditMargin = 1000;

constexpr uint8_t accepted = 'A';
constexpr uint8_t creditKey = 'C';
constexpr uint8_t statusKey = 'S';

/** Time limits of the waits, in milliseconds. */
constexpr uint32_t replyMs = 2000;
constexpr uint32_t longReplyMs = 5000; ///< 'O', 'h' and the acknowledgements
constexpr uint32_t otaAnswerMs = 4000;
constexpr uint32_t creditMs = 15000;

/** Flag bytes of the sector header. */
constexpr uint8_t mainSectorFlags[3] = {0, 0, 1};
constexpr uint8_t radioSectorFlags[3] = {1, 0, 0};
constexpr uint8_t radioPrepareFlags[3] = {0, 1, 0};

/** Returns true for the status letters that end an OTA image well ('D', 'O', 'R'). */
bool isSuccessfulOtaStatus (uint8_t letter);

/** Returns the role of a device type: 1 transmitter, 0 receiver, 2 any other. */
int deviceRoleOf (uint16_t deviceType);

/** Returns a 32-bit little-endian value at p. */
uint32_t readLittleEndian32 (const uint8_t* p);
/** Returns a 32-bit big-endian value at p. */
uint32_t readBigEndian32 (const uint8_t* p);
/** Stores a 32-bit little-endian value at p. */
void writeLittleEndian32 (uint8_t* p, uint32_t value);
} // namespace WirelessUpdate

/** The CRC-32 of zlib and IEEE 802.3 (reflected, initial value and final XOR all ones). */
uint32_t wirelessCrc32 (const uint8_t* data, size_t length);

/** The check byte of a RAM-loader image: the XOR of all its bytes. */
uint8_t wirelessXorOf (const uint8_t* data, size_t length);

/** One run of an Intel HEX image as it is written: from the page its first byte lies in to
    one past its last byte, bytes below the run (within that page) 0xFF. */
struct WirelessImageSector
{
    uint32_t firstPage = 0;    ///< start address / 256
    uint32_t lastPage = 0;     ///< end address / 256
    uint32_t startAddress = 0; ///< firstPage * 256
    uint32_t endAddress = 0;   ///< one past the run's last byte
    std::vector<uint8_t> bytes;
};

/** Returns the sectors of an image in ascending address order. Runs that share a 256-byte
    page become one sector with 0xFF between them, so no sector's padding covers another's
    bytes. */
std::vector<WirelessImageSector> makeWirelessSectors (const IntelHexFile& image);

/** The longest Intel HEX text read from a package entry, in bytes. */
constexpr size_t maxWirelessHexImageBytes = 64u * 1024u * 1024u;

/** An Intel HEX image of a package entry, read and checked. */
struct WirelessHexImage
{
    std::vector<WirelessImageSector> sectors;
    juce::String problem; ///< why it cannot be written; empty when it can
};

/** Reads a package entry as an Intel HEX image: its sectors, or the problem (damaged
    records, no end-of-file record, longer than maxWirelessHexImageBytes) that keeps it
    from being written. */
WirelessHexImage readWirelessHexImage (juce::InputStream& entry);

/** Returns the sector widened to whole pages, 0xFF in the added bytes (what writeSector
    announces, sends and checks). */
WirelessImageSector alignedToPages (const WirelessImageSector& sector);

/** What a unit answered to one OTA block. */
struct WirelessOtaAnswer
{
    bool accepted = false;  ///< an offset ('A', 'C') or a status ('S') came back
    bool hasStatus = false; ///< an 'S' answer: the unit ended the image
    uint8_t status = 0;     ///< its status letter
    uint32_t offset = 0;    ///< the next offset the unit asks for (big-endian on the wire)
};

/** Sends one OTA block as output report reportId and reads 8-byte answers for up to
    4000 ms (each read waiting up to 2 ms), all under the registry's transaction lock: 'S'
    carries a status letter, 'A' or 'C' the next offset; any other first byte refuses the
    block. `stop` ends the wait early (the updater is going). */
WirelessOtaAnswer exchangeWirelessOtaBlock (HidDevices& devices, int deviceId, uint8_t reportId, const uint8_t* block, int length,
                                            Clock& clock, const std::function<bool()>& stop);

/** Maps a step of WirelessFirmwareUpdater to its public state. */
FirmwareUpdater::State mapWirelessUpdateStep (int step);
