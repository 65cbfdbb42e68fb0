/*
 * Turns Intel HEX text into page-based flash sectors, computes the protocol's checksums and sends
 * single OTA blocks. readWirelessHexImage bounds and parses an entry and hands it to
 * makeWirelessSectors; alignedToPages can widen the sectors later. The functions keep no state
 * beyond a CRC table, so the caller itself holds the offset and progress between blocks.
 */
#include "update/WirelessUpdateProtocol.h"

#include "devices/HidRequests.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/EmbeddedFirmware.h"
#include "update/IntelHexFile.h"

#include <array>
#include <mutex>
#include <sstream>

namespace WirelessUpdate
{
bool isSuccessfulOtaStatus (uint8_t letter)
{
    return letter == 'D' || letter == 'O' || letter == 'R';
}

int deviceRoleOf (uint16_t deviceType)
{
    // The Lumeo units are wireless too but update by a protocol of their own.
    if (!modelHas (deviceType, ModelFeature::wirelessOtaUnit))
        return 2;
    if (isTransmitterProductId (deviceType))
        return 1;
    return isReceiverProductId (deviceType) ? 0 : 2;
}

uint32_t readLittleEndian32 (const uint8_t* p)
{
    // Each byte is widened before the shift: as a promoted int, a top byte of 0x80 or more would
    // not fit after a shift by 24. Bytes 78 56 34 12 give 0x12345678.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint32_t readBigEndian32 (const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

void writeLittleEndian32 (uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(value >> (8 * i));
}
} // namespace WirelessUpdate

uint32_t wirelessCrc32 (const uint8_t* data, size_t length)
{
    // Built once on the first call, even when threads race for it, as C++ guards the
    // initialisation of local statics.
    static const auto table = []
    {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            auto c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    // Empty input returns 0, as the two inversions cancel; the text "123456789" gives 0xCBF43926.
    return crc ^ 0xFFFFFFFFu;
}

uint8_t wirelessXorOf (const uint8_t* data, size_t length)
{
    uint8_t x = 0;
    for (size_t i = 0; i < length; ++i)
        x ^= data[i];
    return x;
}

std::vector<WirelessImageSector> makeWirelessSectors (const IntelHexFile& image)
{
    std::vector<WirelessImageSector> sectors;
    for (const auto& [start, bytes] : image.segments())
    {
        if (bytes.empty())
            continue;
        const uint32_t end = start + (uint32_t)bytes.size();
        // Division rounds down to the page. For a run at 0x1280 the page starts at 0x1200: a
        // previous end of 0x1210 rounds up to 0x1300 and joins, while one of exactly 0x1200 stays
        // there and a new sector starts. Just the last sector is compared, so the runs have to
        // come in ascending order.
        const uint32_t pageStart = start / 256 * 256;

        // Joins the previous sector when it ends in this run's first page (or touches it).
        if (!sectors.empty() && (sectors.back().endAddress + 255) / 256 * 256 > pageStart)
        {
            auto& previous = sectors.back();
            // bytes[0] lies at startAddress, so the run belongs at index start - startAddress; the
            // resize fills the gap up to there.
            previous.bytes.resize (start - previous.startAddress, 0xFF);
            previous.bytes.insert (previous.bytes.end(), bytes.begin(), bytes.end());
            previous.endAddress = end;
            previous.lastPage = end / 256;
            continue;
        }

        WirelessImageSector sector;
        sector.firstPage = start / 256;
        // end is exclusive: a run up to 0x1300 gets last page 0x13 although its last byte lies in
        // page 0x12.
        sector.lastPage = end / 256;
        sector.startAddress = pageStart;
        sector.endAddress = end;
        sector.bytes.assign (start - pageStart, 0xFF);
        sector.bytes.insert (sector.bytes.end(), bytes.begin(), bytes.end());
        sectors.push_back (std::move (sector));
    }
    return sectors;
}

WirelessHexImage readWirelessHexImage (juce::InputStream& entry)
{
    WirelessHexImage image;
    // Read as bytes, not as a framework text: the records are ASCII, and anything else in a
    // damaged entry is the reader's to report. No unit's flash comes near the limit, so a
    // larger entry is not an image.
    juce::MemoryBlock bytes;
    // Asks for one byte beyond the limit, so that an entry of exactly the limit passes and a
    // longer one shows.
    if (entry.readIntoMemoryBlock (bytes, (ssize_t)maxWirelessHexImageBytes + 1) > maxWirelessHexImageBytes)
    {
        image.problem = "its Intel HEX text is larger than any unit's flash";
        return image;
    }
    std::istringstream text (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()));
    IntelHexFile hex;
    IntelHexFile::parse (text, hex);
    // A record the reader skipped would be flashed as blank bytes; a file without its end
    // record may be cut short.
    if (hex.errorCount > 0)
        image.problem = "its Intel HEX records are damaged (" + hex.errors[0] + ")";
    else if (!hex.endOfFileFound)
        image.problem = "its Intel HEX text has no end-of-file record";
    else
        image.sectors = makeWirelessSectors (hex);
    return image;
}

WirelessImageSector alignedToPages (const WirelessImageSector& sector)
{
    auto out = sector;
    // Start 0x1210 and end 0x12F0 become 0x1200 and 0x1300, with 16 bytes added on each side.
    // Without the zero test, an aligned end would gain a whole page.
    if (const auto below = out.startAddress % 256; below != 0)
    {
        out.bytes.insert (out.bytes.begin(), below, 0xFF);
        out.startAddress -= below;
    }
    if (const auto above = out.endAddress % 256; above != 0)
    {
        out.bytes.insert (out.bytes.end(), 256 - above, 0xFF);
        out.endAddress += 256 - above;
    }
    return out;
}

WirelessOtaAnswer exchangeWirelessOtaBlock (HidDevices& devices, int deviceId, uint8_t reportId, const uint8_t* block, int length,
                                            Clock& clock, const std::function<bool()>& stop)
{
    using namespace WirelessUpdate;
    WirelessOtaAnswer result;
    // Held until the return, so that no other holder of this lock reads the answer meant for this
    // block. If the lock or the write fails, the result stays refused.
    std::unique_lock<std::mutex> transaction (devices.transactionLock (deviceId), std::defer_lock);
    if (!takeHidTransactionLock (transaction) || !devices.write (deviceId, reportId, block, (uint16_t)length))
        return result;

    std::array<uint8_t, otaAnswerLength> answer{};
    const auto start = clock.monotonicMs();
    while (clock.monotonicMs() - start < otaAnswerMs && !(stop && stop()))
    {
        // Cleared before each read, so that a short report leaves zeros behind it and not bytes of
        // an earlier one.
        answer.fill (0);
        if (!devices.read (deviceId, answer.data(), (uint8_t)answer.size(), 2))
        {
            juce::Thread::sleep (1);
            continue;
        }
        // The first report that arrives settles the block, whatever its first byte.
        if (answer[0] == statusKey)
        {
            result.accepted = true;
            result.hasStatus = true;
            result.status = answer[1];
        }
        else if (answer[0] == 'A' || answer[0] == 'C')
        {
            result.accepted = true;
            result.offset = readBigEndian32 (answer.data() + 2);
        }
        return result;
    }
    return result;
}

// Steps outside 1 to 13, 0 included, map to Idle, so a new step needs a place in these ranges.
FirmwareUpdater::State mapWirelessUpdateStep (int step)
{
    using State = FirmwareUpdater::State;
    if (step == 1)
        return State::Downloading;
    if (step >= 2 && step <= 11)
        return State::Updating;
    if (step == 12)
        return State::Failed;
    if (step == 13)
        return State::Succeeded;
    return State::Idle;
}
