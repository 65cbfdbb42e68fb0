/*
 * Takes firmware by two routes. Commands on report 3 and data on report 5 load images and write
 * sectors into the main or radio flash array, while blocks on report 7 build one sequential image
 * that 'Z' on report 1 applies. A sector is opened by 'P' or 'N', filled by handleData() while
 * sendCredit() reports progress, then programmed and acknowledged; 'V' and 'A' return checksums to
 * compare. flashLock guards the shared state and is released before anything is sent, since
 * sendCredit() locks it again.
 */
#include "emulators/wireless/WirelessFlashEmulator.h"

#include <zlib.h>

#include <algorithm>

namespace emulators
{
namespace
{
constexpr uint8_t flashAccepts = 'A';
constexpr uint8_t flashRefuses = 'N';
// Going over this limit loses no data; it only clears flowKept, so that a test can tell the host
// sent too far ahead.
constexpr uint32_t flashInFlightLimit = 15000;
constexpr size_t flashDataReportLength = 1072;
constexpr size_t flashOtaBlockLength = 1536;
constexpr uint32_t flashReportLength = 1537; // an OTA block and its report id

uint32_t flashLe32 (const std::vector<uint8_t>& d, size_t at)
{
    return (uint32_t)d[at] | (uint32_t)d[at + 1] << 8 | (uint32_t)d[at + 2] << 16 | (uint32_t)d[at + 3] << 24;
}

// Counters and checksums on reports 3 and 5 go low byte first (1536 is 00 06 00 00), whereas the
// offsets on reports 1 and 7 use flashPutBe32() (00 00 06 00).
void flashPutLe32 (std::vector<uint8_t>& d, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        d[at + i] = (uint8_t)(v >> (8 * i));
}

void flashPutBe32 (std::vector<uint8_t>& d, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        d[at + i] = (uint8_t)(v >> (24 - 8 * i));
}

WirelessUnitDescription withFlashReports (WirelessUnitDescription description)
{
    description.outputReportLength = flashReportLength;
    return description;
}
} // namespace

// The arrays start as 0xFF, the value erased flash reads as. The description is copied into the
// base and not moved, because the later initialisers still read it.
WirelessFlashEmulator::WirelessFlashEmulator (VirtualHidBackend& backend, WirelessUnitDescription description, size_t flashSize)
    : WirelessUnitEmulator (backend, withFlashReports (description))
    , mainArray (flashSize, 0xFF)
    , radioArray (flashSize, 0xFF)
    , shownProductId (description.productId)
    , shownRelease (description.releaseNumber)
{
}

WirelessFlashEmulator::~WirelessFlashEmulator()
{
    // Detaching must happen before this class's arrays and mutex are destroyed, which is earlier
    // than the base destructor.
    detach();
}

std::vector<uint8_t> WirelessFlashEmulator::mainFlash() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return mainArray;
}

std::vector<uint8_t> WirelessFlashEmulator::radioFlash() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return radioArray;
}

// Presets flash contents directly, without counting as a sector write. The address plus the number
// of bytes must stay within the flash size given to the constructor.
void WirelessFlashEmulator::program (bool radio, uint32_t address, const std::vector<uint8_t>& bytes)
{
    const std::lock_guard<std::mutex> l (flashLock);
    auto& array = radio ? radioArray : mainArray;
    std::copy (bytes.begin(), bytes.end(), array.begin() + address);
}

std::vector<uint8_t> WirelessFlashEmulator::otaBuffer() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return ota;
}

std::vector<uint8_t> WirelessFlashEmulator::appliedOtaImage() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return appliedOta;
}

std::vector<size_t> WirelessFlashEmulator::ramLoaderImages() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return loaderImages;
}

std::vector<WirelessFlashEmulator::Command> WirelessFlashEmulator::updateCommands() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return log;
}

std::string WirelessFlashEmulator::letters() const
{
    std::string out;
    for (const auto& c : updateCommands())
        out += c.letter;
    return out;
}

int WirelessFlashEmulator::sectorWrites (bool radio) const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return writes[radio ? 1 : 0];
}

uint32_t WirelessFlashEmulator::maxInFlight() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return mostInFlight;
}

bool WirelessFlashEmulator::flowControlKept() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return flowKept;
}

int WirelessFlashEmulator::reportsExchanged() const
{
    return exchanged.load();
}

uint16_t WirelessFlashEmulator::productId() const
{
    const std::lock_guard<std::mutex> l (flashLock);
    return shownProductId;
}

// Replies count as well as requests, so a command with one answer adds 2 to reportsExchanged().
void WirelessFlashEmulator::reply (uint8_t reportId, std::vector<uint8_t> data)
{
    ++exchanged;
    sendFromUnit (reportId, data);
}

bool WirelessFlashEmulator::handleOwnReport (const std::vector<uint8_t>& report)
{
    ++exchanged;
    const std::vector<uint8_t> data (report.begin() + 1, report.end());
    switch (report[0])
    {
    case 1:
        return handleCommand (data);
    case 3:
        handleLoaderCommand (data);
        return true;
    case 5:
        handleData (data);
        return true;
    case 7:
        handleOtaBlock (data);
        return true;
    default:
        // Takes back the count made on entry, since a report id not listed here is left to the
        // generic unit.
        --exchanged;
        return false;
    }
}

bool WirelessFlashEmulator::handleCommand (const std::vector<uint8_t>& data)
{
    const auto letter = (char)data[0];
    uint16_t product = 0, release = 0;
    {
        const std::lock_guard<std::mutex> l (flashLock);
        // 'Y' belongs to this class only between '7' and the commit; at other times it is passed
        // on to the generic unit.
        const bool commitY = letter == 'Y' && committing;
        if (std::string ("SOh7Zab").find (letter) == std::string::npos && letter != 'R' && !commitY)
            return false; // the generic unit's commands
        log.push_back ({1, letter, data[1], 0, 0});
        product = shownProductId;
        release = shownRelease;
    }

    switch (letter)
    {
    case 'O':
    {
        if (refuseUpdateMode.load() > 0)
        {
            --refuseUpdateMode;
            reply (1, {'O', flashRefuses});
            break;
        }
        std::vector<uint8_t> r (16, 0);
        r[0] = 'O';
        r[1] = flashAccepts;
        {
            const std::lock_guard<std::mutex> l (flashLock);
            // Tells the host where to continue. Only 'Z' resets the offset, so after two blocks
            // and a restart the answer still carries 3072 (00 00 0C 00).
            flashPutBe32 (r, 2, otaOffset);
        }
        reply (1, r);
        break;
    }
    case '7':
    {
        {
            const std::lock_guard<std::mutex> l (flashLock);
            committing = true;
        }
        reply (1, {'7', flashAccepts});
        break;
    }
    // The commit has no reply: the unit drops off the bus and, unless stayAwayAfterCommit is set,
    // comes back with the same identity.
    case 'Y':
    {
        {
            const std::lock_guard<std::mutex> l (flashLock);
            committing = false;
        }
        replug (product, release, !stayAwayAfterCommit.load());
        break;
    }
    case 'Z':
    {
        const uint16_t newProduct = product == 30 ? 45 : (product == 31 ? 46 : product);
        const uint16_t newRelease = releaseAfterApply.load() != 0 ? releaseAfterApply.load() : release;
        {
            // Updated before the replug, so productId() already gives the new value when the unit
            // reappears. The offset returns to 0, and the next upload overwrites the buffer from
            // its start.
            const std::lock_guard<std::mutex> l (flashLock);
            appliedOta = ota;
            otaOffset = 0;
            otaBlocks = 0;
            shownProductId = newProduct;
            shownRelease = newRelease;
        }
        replug (newProduct, newRelease);
        break;
    }
    case 'R':
    {
        {
            // A restart forgets a half-sent loader image, an open sector and a pending commit.
            // Flash contents, accepted loader images and the OTA offset survive.
            const std::lock_guard<std::mutex> l (flashLock);
            loaderExpected = false;
            loaderBuffer.clear();
            sector = {};
            committing = false;
        }
        replug (product, release);
        break;
    }
    // 'S', 'h', 'a' and 'b' are only logged and accepted; they change no other state.
    default:
        reply (1, {(uint8_t)letter, flashAccepts});
        break;
    }
    return true;
}

// The request holds the letter, then a little-endian address in bytes 1 to 4 and a length in bytes
// 5 to 8. 'U' uses byte 1 as its option instead, and 'N' also looks at byte 10, so data must reach
// that far.
void WirelessFlashEmulator::handleLoaderCommand (const std::vector<uint8_t>& data)
{
    const auto letter = (char)data[0];
    const auto address = flashLe32 (data, 1);
    const auto length = flashLe32 (data, 5);
    std::vector<uint8_t> r (12, 0);
    r[0] = (uint8_t)letter;
    r[1] = flashAccepts;
    // Both flags postpone messages on report 5 until the lock is free and the reply on report 3
    // has gone out first.
    bool sendCreditAfter = false, ackNow = false;
    {
        const std::lock_guard<std::mutex> l (flashLock);
        log.push_back ({3, letter, data[1], address, length});
        switch (letter)
        {
        case 'U':
            // Without 'S' the upload is refused, yet images accepted earlier are forgotten all the
            // same.
            loaderExpected = data[1] == 'S';
            loaderImages.clear();
            loaderBuffer.clear();
            if (!loaderExpected)
                r[1] = flashRefuses;
            break;
        case 'F':
            // Reports readiness once two images have passed their checksum since the last 'U'.
            r[2] = loaderImages.size() >= 2 ? 1 : 0;
            break;
        case 'P':
        case 'N':
            // This form of 'N' opens no sector and is acknowledged on report 5 at once.
            if (letter == 'N' && length == 0 && data[10] == 1)
            {
                ackNow = true; // the radio preparation
                break;
            }
            // The 64-bit sum keeps a large address from wrapping: 0xFFFFF000 + 0x2000 would be
            // 0x1000 in 32 bits and pass. Both arrays have the same size, so the check also holds
            // for a radio sector.
            if (address + (uint64_t)length > mainArray.size())
            {
                r[1] = flashRefuses;
                break;
            }
            // Opening a sector drops whatever an unfinished one had collected; the array itself
            // changes only when the last byte arrives.
            sector = {};
            sector.active = true;
            sector.radio = letter == 'N';
            sector.letter = letter;
            sector.start = address;
            sector.length = length;
            sendCreditAfter = true;
            break;
        case 'V':
        case 'A':
        {
            const auto& array = letter == 'A' ? radioArray : mainArray;
            if (address + (uint64_t)length > array.size())
            {
                r[1] = flashRefuses;
                break;
            }
            flashPutLe32 (r, 2, (uint32_t)crc32 (0L, array.data() + address, (uInt)length));
            // The CRC covers what the array really holds, which is how a host notices a write that
            // was acknowledged but went wrong.
            break;
        }
        default:
            r[1] = flashRefuses;
            break;
        }
    }
    reply (3, r);
    if (ackNow)
        reply (5, {'N', flashAccepts, 0, 0, 0, 0});
    if (sendCreditAfter)
        sendCredit();
}

// Sends the bytes received, the bytes consumed and the sector's start; the host gets its backlog
// from the first two. With noCredit set the data is still stored, but the host hears nothing about
// its progress.
void WirelessFlashEmulator::sendCredit()
{
    std::vector<uint8_t> credit (60, 0);
    {
        const std::lock_guard<std::mutex> l (flashLock);
        if (!sector.active)
            return;
        credit[0] = 'C';
        flashPutLe32 (credit, 2, sector.received);
        flashPutLe32 (credit, 6, sector.consumed);
        flashPutLe32 (credit, 10, sector.start);
    }
    if (!noCredit.load())
        reply (5, credit);
}

void WirelessFlashEmulator::handleData (const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> ack;
    std::vector<uint8_t> loaderAck;
    bool credit = false;
    {
        const std::lock_guard<std::mutex> l (flashLock);
        if (sector.active)
        {
            const auto n = (size_t)(data[0] | data[1] << 8);
            // Caps the announced length by the report's real size and by what the sector still
            // lacks: with 3210 of 4096 bytes in, a payload of 1070 contributes only 886.
            const auto take = std::min (n, std::min (data.size() - 2, (size_t)(sector.length - sector.received)));
            sector.bytes.insert (sector.bytes.end(), data.begin() + 2, data.begin() + 2 + (long)take);
            sector.received += (uint32_t)take;
            const auto inFlight = sector.received - sector.consumed;
            // Measured before anything is consumed, so the peak includes the report just taken.
            mostInFlight = std::max (mostInFlight, inFlight);
            if (inFlight > flashInFlightLimit)
                flowKept = false;
            // Consumption lags until the backlog reaches lazyConsumeBytes: at 2000, a first
            // payload of 1070 leaves consumed at 0 and a second moves it to 2140. The last byte of
            // a sector always empties the backlog.
            if (inFlight >= lazyConsumeBytes.load() || sector.received == sector.length)
                sector.consumed = sector.received;
            credit = true;

            if (sector.received == sector.length)
            {
                auto& array = sector.radio ? radioArray : mainArray;
                auto bytes = sector.bytes;
                // Changes one byte in the middle while the write is still acknowledged as good, so
                // only a checksum or a look at the array shows the damage.
                if (corruptWrites.load() && !bytes.empty())
                    bytes[bytes.size() / 2] ^= 0x5A;
                std::copy (bytes.begin(), bytes.end(), array.begin() + sector.start);
                ++writes[sector.radio ? 1 : 0];
                ack = {(uint8_t)sector.letter, flashAccepts, 0, 0, 0, 0};
                flashPutLe32 (ack, 2, sector.start);
            }
        }
        else if (loaderExpected)
        {
            loaderBuffer.insert (loaderBuffer.end(), data.begin(), data.begin() + (long)std::min (data.size(), flashDataReportLength));
            // A loader image is a little-endian length, the payload and an XOR byte, possibly
            // spread over several reports. Payload 01 02 04 travels as 03 00 01 02 04 07, so n = 3
            // needs 6 bytes.
            const auto n = (size_t)(loaderBuffer[0] | loaderBuffer[1] << 8);
            if (loaderBuffer.size() >= n + 3)
            {
                uint8_t x = 0;
                for (size_t i = 0; i < n; ++i)
                    x ^= loaderBuffer[2 + i];
                // An image with a wrong checksum is still acknowledged with 'L' but not recorded,
                // so it shows up only in the answer to 'F'.
                if (x == loaderBuffer[n + 2])
                    loaderImages.push_back (n);
                // Also discards padding behind the checksum, so the next image has to begin in a
                // new report.
                loaderBuffer.clear();
                loaderAck = {'L', flashAccepts};
            }
        }
    }
    // Must come before the sector is reset below, because sendCredit() sends nothing for an
    // inactive sector and the final credit would be lost.
    if (credit)
        sendCredit();
    if (!ack.empty())
    {
        {
            const std::lock_guard<std::mutex> l (flashLock);
            // Closed before the acknowledgement goes out, so a host that reacts to it by opening
            // the next sector does not have that one wiped.
            sector = {};
        }
        reply (5, ack);
    }
    if (!loaderAck.empty())
        reply (5, loaderAck);
}

void WirelessFlashEmulator::handleOtaBlock (const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> answer (8, 0);
    {
        const std::lock_guard<std::mutex> l (flashLock);
        // With a limit of 2, two blocks are stored and each later one is answered with the status,
        // leaving buffer and offset alone. otaBlocks counts from the last 'Z', not from 'O'.
        if (statusAfterBlocks.load() >= 0 && otaBlocks == statusAfterBlocks.load())
        {
            answer[0] = 'S';
            answer[1] = (uint8_t)otaStatus.load();
        }
        else
        {
            // The buffer only ever grows, as the offset may be back at 0 over an earlier image.
            // Each report must carry at least a full block of 1536 bytes.
            if (ota.size() < otaOffset + flashOtaBlockLength)
                ota.resize (otaOffset + flashOtaBlockLength, 0);
            std::copy (data.begin(), data.begin() + (long)flashOtaBlockLength, ota.begin() + otaOffset);
            otaOffset += (uint32_t)flashOtaBlockLength;
            ++otaBlocks;
            answer[0] = 'A';
            flashPutBe32 (answer, 2, otaOffset);
        }
    }
    reply (7, answer);
}
} // namespace emulators
