/*
 * Plays the firmware-update side of a plugged-in unit; handleOwnReport() returns false for
 * whatever the generic unit should answer. Commands on report 1 choose a target, and blocks on
 * report 65 or 7 then go through answerBlock() into that target's image. Targets 0 and 1 are the
 * transmitters and 2 is the unit itself, the same index in images, blocksTaken and imageEnded. 'R'
 * leaves both update modes and replugs the unit. unitLock guards this state and is released before
 * a reply is sent or the unit is replugged.
 */
#include "emulators/wireless/LumeoUnitEmulator.h"

#include <algorithm>

namespace emulators
{
namespace
{
constexpr uint8_t lumeoAccepts = 'A';
constexpr uint8_t lumeoRefuses = 'N';
constexpr uint8_t lumeoTransmitterBlocks = 65;
constexpr uint8_t lumeoUnitBlocks = 7;

// Adjusts the description before the base constructor sees it, so that a block of 2016 bytes plus
// its report id fits into one output report.
WirelessUnitDescription withLumeoReports (WirelessUnitDescription description)
{
    description.outputReportLength = LumeoUnitEmulator::outputLength;
    return description;
}

// Writes the high byte first: 1536 becomes 00 00 06 00. The vector must already reach at + 4
// bytes.
void lumeoPutBe32 (std::vector<uint8_t>& d, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        d[at + i] = (uint8_t)(v >> (24 - 8 * i));
}
} // namespace

LumeoUnitEmulator::LumeoUnitEmulator (VirtualHidBackend& backend, WirelessUnitDescription description)
    : WirelessUnitEmulator (backend, withLumeoReports (std::move (description)))
{
}

LumeoUnitEmulator::~LumeoUnitEmulator()
{
    // Called here and not left to the base class, because images, log and unitLock are already
    // destroyed when the base destructor runs.
    detach();
}

std::vector<uint8_t> LumeoUnitEmulator::received (int target) const
{
    const std::lock_guard<std::mutex> l (unitLock);
    return images[(size_t)target];
}

std::vector<LumeoUnitEmulator::Event> LumeoUnitEmulator::events() const
{
    const std::lock_guard<std::mutex> l (unitLock);
    return log;
}

// Blocks are logged with letter 0 and skipped here, so 'T', two blocks and 'R' give "TR". events()
// takes unitLock itself, so the caller must not hold it.
std::string LumeoUnitEmulator::letters() const
{
    std::string out;
    for (const auto& e : events())
        if (e.letter != 0)
            out += e.letter;
    return out;
}

std::vector<size_t> LumeoUnitEmulator::blockLengths (int target) const
{
    std::vector<size_t> out;
    for (const auto& e : events())
        if (e.blockTarget == target)
            out.push_back (e.blockLength);
    return out;
}

int LumeoUnitEmulator::restarts() const
{
    const std::lock_guard<std::mutex> l (unitLock);
    return restartCount;
}

// n counts from 0 here, while the 'U' and 'T' commands count the transmitters from 1.
uint16_t LumeoUnitEmulator::transmitterVersion (int n) const
{
    const std::lock_guard<std::mutex> l (unitLock);
    return transmitters[(size_t)n].versionWord;
}

bool LumeoUnitEmulator::handleOwnReport (const std::vector<uint8_t>& report)
{
    if (report.size() < 2)
        return false;
    const std::vector<uint8_t> data (report.begin() + 1, report.end());

    if (report[0] == lumeoTransmitterBlocks || report[0] == lumeoUnitBlocks)
    {
        int target = -1;
        {
            const std::lock_guard<std::mutex> l (unitLock);
            // A block needs an earlier 'O' (report 7) or 'T' (report 65). Otherwise the target
            // stays -1, and the block is answered with 'E' and neither stored nor logged.
            target = report[0] == lumeoUnitBlocks ? (unitInUpdateMode ? 2 : -1) : transmitterInUpdateMode;
        }
        if (target < 0)
        {
            sendFromUnit (report[0], {'E', 0});
            return true;
        }
        answerBlock (target, data);
        return true;
    }

    if (report[0] != 1)
        return false;
    const auto letter = (char)data[0];
    if (std::string ("UT5OR").find (letter) == std::string::npos)
        return false; // the generic unit's commands
    const auto n = data[1];
    std::vector<uint8_t> reply (16, 0);
    reply[0] = (uint8_t)letter;
    reply[1] = lumeoAccepts;
    bool restart = false;
    {
        const std::lock_guard<std::mutex> l (unitLock);
        log.push_back ({1, letter, n, -1, 0});
        switch (letter)
        {
        case 'U':
        {
            // Any n other than 1 or 2 reads as version 0, just like an absent transmitter. A word
            // of 0x0123 is sent as 0x23, 0x01.
            const auto word = n == 1 || n == 2 ? transmitters[(size_t)(n - 1)].versionWord : (uint16_t)0;
            reply[2] = (uint8_t)(word & 0xFF);
            reply[3] = (uint8_t)(word >> 8);
            break;
        }
        case 'T':
            if (n == 1 || n == 2)
            {
                // Stored from 0, so 'T' with 2 keeps 1 and '5' later reports 2. A repeated 'T'
                // starts that transmitter's image from scratch.
                transmitterInUpdateMode = n - 1;
                blocksTaken[(size_t)(n - 1)] = 0;
                imageEnded[(size_t)(n - 1)] = false;
                images[(size_t)(n - 1)].clear();
            }
            else
                reply[1] = lumeoRefuses;
            break;
        case '5':
            // neverSwitches only affects this answer: the target was already set by 'T', so blocks
            // would still be taken.
            if (transmitterInUpdateMode >= 0 && !transmitters[(size_t)transmitterInUpdateMode].neverSwitches)
                reply[2] = (uint8_t)(transmitterInUpdateMode + 1);
            break;
        case 'O':
            // A refused 'O' uses up one refusal and leaves the mode and any image received so far
            // untouched.
            if (refuseUpdateMode.load() > 0)
            {
                --refuseUpdateMode;
                reply[1] = lumeoRefuses;
                break;
            }
            unitInUpdateMode = true;
            blocksTaken[2] = 0;
            imageEnded[2] = false;
            images[2].clear();
            break;
        case 'R':
            restart = true;
            ++restartCount;
            // Only a transmitter whose image counts as ended changes version, and a
            // versionAfterUpdate of 0 keeps the old one.
            for (size_t t = 0; t < 2; ++t)
                if (imageEnded[t] && transmitters[t].versionAfterUpdate != 0)
                    transmitters[t].versionWord = transmitters[t].versionAfterUpdate;
            transmitterInUpdateMode = -1;
            unitInUpdateMode = false;
            break;
        default:
            break;
        }
    }
    // 'R' gets no reply. The unit returns with the same product id and release, so its own image
    // never changes what it reports.
    if (restart)
    {
        const auto info = device().deviceDescription;
        replug (info.productId, info.releaseNumber, !stayAwayAfterRestart.load());
        return true;
    }
    sendFromUnit (1, reply);
    return true;
}

void LumeoUnitEmulator::answerBlock (int target, const std::vector<uint8_t>& block)
{
    // The report is always of full length: the unit's firmware fixes how much of it is a
    // block (short blocks for transmitters behind a unit below 0.2.1).
    const auto release = device().deviceDescription.releaseNumber;
    // Bytes beyond this length are padding and are dropped. For a transmitter, a full report
    // yields 63 bytes at release 0x0020 and 2016 at 0x0021.
    const size_t length = target == 2 ? 1536 : (release >= 0x0021 ? 2016 : 63);
    const std::vector<uint8_t> data (block.begin(), block.begin() + (long)std::min (length, block.size()));
    std::vector<uint8_t> answer (8, 0);
    {
        const std::lock_guard<std::mutex> l (unitLock);
        const auto t = (size_t)target;
        log.push_back ({(uint8_t)(target == 2 ? lumeoUnitBlocks : lumeoTransmitterBlocks), 0, 0, target, data.size()});
        // Checked before storing: with a limit of 3, three blocks are kept and the fourth is
        // logged but discarded and answered with 'S'. The counter then stands still, so further
        // blocks get the status too.
        if (statusAfterBlocks[t].load() >= 0 && blocksTaken[t] == statusAfterBlocks[t].load())
        {
            answer[0] = 'S';
            answer[1] = (uint8_t)status[t].load();
            // A status other than 'D' or 'R' takes back the flag that earlier blocks set, so the
            // next restart keeps the old version.
            imageEnded[t] = answer[1] == 'D' || answer[1] == 'R';
        }
        else
        {
            images[t].insert (images[t].end(), data.begin(), data.end());
            ++blocksTaken[t];
            imageEnded[t] = true; // the host ends by length; a later block only adds
            answer[0] = 'A';
            lumeoPutBe32 (answer, 2, (uint32_t)images[t].size());
        }
    }
    sendFromUnit (target == 2 ? lumeoUnitBlocks : lumeoTransmitterBlocks, answer);
}
} // namespace emulators
