/*
 * Runs an update as a state machine: performStep does the work of the current step and picks the
 * next one with setStep, while fail ends the pass. waitForDevice loads the HEX images into
 * mainSectors and radioSectors, and runFlashStep later writes from these copies. sendCommand
 * leaves its reply in reply12 and sendReport1 uses reply16, so a caller reads what it needs before
 * it sends the next command. Failures are counted per step, because a retry may lead back through
 * earlier steps. continuesAfter closes a pass and can start another at waitForDevice.
 */
#include "update/WirelessFirmwareUpdater.h"

#include "devices/HidRequests.h"
#include "devices/wireless/WirelessUnitQueries.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareDataOTA.h"

#include <algorithm>
#include <cstring>

using namespace WirelessUpdate;

namespace
{
// Passed to each read of the two polling loops; a small value lets them look at their deadline and
// at isStopping often.
constexpr int pollReadMs = 2;

/** Fills a sector header: start address, length, three flag bytes. */
std::array<uint8_t, 11> sectorHeader (uint32_t start, uint32_t length, const uint8_t (&flags)[3])
{
    std::array<uint8_t, 11> header{};
    // The little-endian fields sit at bytes 0 and 4 and the flags at 8 to 10, which fills the 11
    // bytes exactly.
    writeLittleEndian32 (header.data(), start);
    writeLittleEndian32 (header.data() + 4, length);
    std::copy (std::begin (flags), std::end (flags), header.begin() + 8);
    return header;
}
} // namespace

WirelessFirmwareUpdater::WirelessFirmwareUpdater (HidDevices& hid, juce::TimeSliceThread& sliceThread, FirmwareDataOTA& data,
                                                  FirmwareUpdaterTiming timing)
    : WirelessUnitUpdater (hid, sliceThread, data, timing)
{
    connectCatalogue();
    followSelection();
}

WirelessFirmwareUpdater::~WirelessFirmwareUpdater()
{
    // Stepping calls this class's overrides, so it must end before this part of the object is
    // destroyed; the stop in the base destructor would come too late for that.
    stopStepping();
}

void WirelessFirmwareUpdater::selectDevice (int id)
{
    if (const auto info = hidDevices.getDeviceInfo (id))
        deviceRole.store (deviceRoleOf (info->productId));
}

void WirelessFirmwareUpdater::startUpdate()
{
    // A run parked at awaitingDownload is let through, so that this start can move it on to
    // waitForDevice.
    if (isRunning() && getStep() != awaitingDownload)
        return; // one update at a time
    setTargetDeviceId (deviceId.get());
    // The whole table is cleared only here and before a further pass. A return to waitForDevice
    // within a pass keeps the counts, which is what bounds the retries.
    failedAttempts.fill (0);
    restartProgressCount();
    // Cleared before the first step, so that a pass that ends without finding its unit sends no
    // restart from continuesAfter.
    unitFound = false;
    const bool supported = isSupportedDevice (deviceId.get());
    beginSteps (supported ? waitForDevice : passFailed, supported ? juce::String() : juce::String ("this updater does not serve the device"));
    stateChanged (mapWirelessUpdateStep (getStep()));
}

UpdatePhase WirelessFirmwareUpdater::phaseForStep (int s) const
{
    switch (s)
    {
    case flashMainImage:
    case flashRadioImage:
    case sendOtaImage:
        return UpdatePhase::transfer;
    case commit:
    case waitForReturn:
    case returned:
        return UpdatePhase::restart;
    default:
        return UpdatePhase::preparing;
    }
}

bool WirelessFirmwareUpdater::limitAppliesTo (int s) const
{
    // These steps wait for the unit to appear or to report ready. The transfer steps are bounded
    // by the deadlines of their exchanges and by their retry counts instead.
    return s == waitForDevice || s == waitLoaderReady || s == commit || s == waitForReturn;
}

juce::String WirelessFirmwareUpdater::timeoutReason (int timedOutStep) const
{
    switch (timedOutStep)
    {
    case waitForDevice:
        return "the unit was not found within 15 seconds";
    case waitLoaderReady:
        return "the unit's RAM loader did not report ready within 15 seconds";
    // commit is entered after sendApply has restarted the unit, so running out of time here means
    // that the unit did not reappear.
    case commit:
        return "the unit did not come back after its OTA image within 15 seconds";
    case waitForReturn:
        return "the unit did not come back after its restart within 15 seconds";
    default:
        return SteppedFirmwareUpdater::timeoutReason (timedOutStep);
    }
}

//==============================================================================
juce::StringArray WirelessFirmwareUpdater::keysFor (int kind) const
{
    switch (kind)
    {
    case radioRx:
        return getRadioRxImageKeys();
    case radioTx:
        return getRadioTxImageKeys();
    case otaRx:
        return getRxImageKeys();
    case otaTx:
        return getTxImageKeys();
    case nvsRx:
        return {"NessaFp", "_NvsSector_"};
    case mainRx:
        return getNoRadioRxImageKeys();
    case nvsTx:
        return {"NessaPp", "_NvsSector_"};
    case mainTx:
        return getNoRadioTxImageKeys();
    default:
        return {};
    }
}

int WirelessFirmwareUpdater::mainKind() const
{
    // Role 1 alone selects the transmitter's image; 0 and 2 both take the receiver's. radioKind
    // makes the same choice.
    return deviceRole.load() == 1 ? mainTx : mainRx;
}

int WirelessFirmwareUpdater::radioKind() const
{
    return deviceRole.load() == 1 ? radioTx : radioRx;
}

std::unique_ptr<juce::InputStream> WirelessFirmwareUpdater::openImageStream (int kind) const
{
    const auto keys = keysFor (kind);
    auto* package = getImageSet();
    // The empty list needs its own check: all_of is true for no keys, so the first entry of the
    // package would match.
    if (keys.isEmpty() || package == nullptr)
        return nullptr;
    for (int i = 0; i < package->getNumEntries(); ++i)
    {
        const auto* entry = package->getEntry (i);
        if (entry == nullptr)
            continue;
        // Every key must occur in the name, in any order and with matching case: the keys NessaFp
        // and -no-nrf match "NessaFp_1-no-nrf.hex" but not "NessaFp_1.hex". The first such entry
        // is taken.
        const bool all = std::all_of (keys.begin(), keys.end(), [&] (const juce::String& key)
                                      { return entry->filename.contains (key); });
        if (all)
            return std::unique_ptr<juce::InputStream> (package->createStreamForEntry (i));
    }
    return nullptr;
}

WirelessFirmwareUpdater::LoadedImage WirelessFirmwareUpdater::loadHexImage (int kind) const
{
    LoadedImage loaded;
    auto stream = openImageStream (kind);
    if (stream == nullptr)
        return loaded;
    // Set before the image is parsed, so that loadPassImages can tell a damaged image from a
    // missing one.
    loaded.found = true;
    auto image = readWirelessHexImage (*stream);
    loaded.sectors = std::move (image.sectors);
    loaded.problem = image.problem;
    return loaded;
}

bool WirelessFirmwareUpdater::loadPassImages()
{
    // Sectors of an earlier attempt or pass must not survive a failed load, since runFlashStep
    // writes whatever these lists hold.
    mainSectors.clear();
    radioSectors.clear();
    if (getImageSet() == nullptr)
    {
        fail ("no firmware package is loaded");
        return false;
    }

    beforeImage (deviceRole.load());
    // Sets the failure text itself, so the callers below only have to return false.
    auto check = [this] (const LoadedImage& image, const char* what)
    {
        if (!image.found)
            fail (juce::String ("the firmware package holds no ") + what + " image for this unit");
        else if (image.problem.isNotEmpty())
            fail (juce::String ("the ") + what + " image cannot be used: " + image.problem);
        return image.found && image.problem.isEmpty();
    };

    if (hasMainImage())
    {
        auto main = loadHexImage (mainKind());
        if (!check (main, "main-processor"))
            return false;
        // loadRamLoader fetches both parts again. Asking for them here finds a missing one before
        // the unit is switched into its update mode.
        if (getWirelessRamLoaderImage (0) == nullptr || getWirelessRamLoaderImage (1) == nullptr)
        {
            fail ("the program carries no RAM loader for the unit's main processor");
            return false;
        }
        mainSectors = std::move (main.sectors);
    }

    auto radio = loadHexImage (radioKind());
    if (!check (radio, "radio"))
        return false;
    radioSectors = std::move (radio.sectors);

    // The stream is opened only to prove that the entry exists and is dropped at once;
    // sendTheOtaImage opens it again.
    if (openImageStream (deviceRole.load() != 0 ? otaTx : otaRx) == nullptr)
    {
        fail ("the firmware package holds no OTA image for this unit");
        return false;
    }
    return true;
}

//==============================================================================
bool WirelessFirmwareUpdater::sendCommand (uint8_t letter, const uint8_t* payload, int length)
{
    // The request has a fixed length: the letter in byte 0, the payload from byte 1, and zeros
    // behind it.
    std::array<uint8_t, commandLength> request{};
    request[0] = letter;
    if (payload != nullptr && length > 0)
        std::memcpy (request.data() + 1, payload, (size_t)juce::jmin (length, commandLength - 1));
    // Cleared so that the accepted byte of the previous reply cannot pass for an answer to this
    // command.
    reply12.fill (0);
    const auto result = hidTransact (loaderReportId, letter, request.data(), commandLength, reply12.data(), reply12.size(),
                                     targetDeviceId(), hidDevices, true, replyMs, clock());
    // Both the exchange and the unit's own verdict in byte 1 must be good. The bytes from 2 on are
    // left for the caller, such as the checksum that verifySector reads.
    return result == HidTransactionResult::success && reply12[1] == accepted;
}

bool WirelessFirmwareUpdater::enterTheUpdateMode()
{
    if (sendsStartCommand() && !sendReport1 ('S', 0, replyMs))
        return false;
    if (!sendReport1 ('O', usesOtaFlag() ? 1 : 0, longReplyMs))
        return false;
    // The unit names the offset at which the OTA image has to start or resume. This field is
    // big-endian, unlike those of the loader's replies: 00 00 10 00 means 4096.
    otaOffset = readBigEndian32 (reply16.data() + 2);
    return true;
}

bool WirelessFirmwareUpdater::sendDataReports (const uint8_t* bytes, size_t count, bool withLength)
{
    // With a length, two bytes of each report go to the count, so a report carries less data.
    const size_t chunk = withLength ? dataChunkWithLength : dataReportLength;
    std::array<uint8_t, dataReportLength> body{};
    for (size_t done = 0; done < count && !isStopping(); done += chunk)
    {
        const auto n = std::min (chunk, count - done);
        // The buffer is reused, so a short last report would otherwise carry bytes of the one
        // before it.
        body.fill (0);
        size_t at = 0;
        if (withLength)
        {
            body[0] = (uint8_t)(n & 0xFF);
            body[1] = (uint8_t)(n >> 8);
            at = 2;
        }
        std::memcpy (body.data() + at, bytes + done, n);
        // The lock is taken for one report at a time and dropped after it, so a long transfer does
        // not keep other exchanges waiting until its end.
        std::unique_lock<std::mutex> transaction (hidDevices.transactionLock (targetDeviceId()), std::defer_lock);
        if (!takeHidTransactionLock (transaction) || !hidDevices.write (targetDeviceId(), dataReportId, body.data(), dataReportLength))
            return false;
    }
    // A stop ends the loop without an error, so it is turned into a failure here; otherwise a
    // partial transfer would count as complete.
    return !isStopping();
}

bool WirelessFirmwareUpdater::sendLengthPrefixedImage (juce::InputStream& stream)
{
    // The length prefix has 16 bits, hence the limit of 65535. For 1000 bytes the blob has 1003:
    // E8 03, the data, and at index 1002 the XOR of the data alone, without the prefix.
    const auto n = (uint16_t)juce::jmin<int64_t> (stream.getTotalLength(), 0xFFFF);
    std::vector<uint8_t> blob ((size_t)n + 3, 0);
    stream.setPosition (0);
    if (stream.read (blob.data() + 2, n) != n)
        return false;
    stream.setPosition (0);
    blob[0] = (uint8_t)(n & 0xFF);
    blob[1] = (uint8_t)(n >> 8);
    blob[(size_t)n + 2] = wirelessXorOf (blob.data() + 2, n);
    // The blob states its own length, so its reports carry no counts. Neither the command nor a
    // value is matched: the first report with the accepted byte ends the wait.
    return sendDataReports (blob.data(), blob.size(), false) && waitForAck (0, false, 0, false);
}

bool WirelessFirmwareUpdater::waitForAck (uint8_t command, bool matchCommand, uint32_t value, bool matchValue)
{
    std::array<uint8_t, pollLength> report{};
    // The deadline runs from here and is not extended by reports that do not match; those are read
    // and dropped.
    const auto start = clock().monotonicMs();
    while (clock().monotonicMs() - start < longReplyMs && !isStopping())
    {
        report.fill (0);
        if (!hidDevices.read (targetDeviceId(), report.data(), (uint8_t)report.size(), pollReadMs))
        {
            juce::Thread::sleep (1);
            continue;
        }
        if ((!matchCommand || report[0] == command) && report[1] == accepted && (!matchValue || readLittleEndian32 (report.data() + 2) == value))
            return true;
    }
    return false;
}

bool WirelessFirmwareUpdater::waitForCredit (uint32_t offset, uint32_t startAddress, uint32_t& credit)
{
    // Waits for a report that tells how far the unit has consumed the sector, and turns it into
    // the number of bytes that may follow. credit is written only when the result is true.
    std::array<uint8_t, pollLength> report{};
    const auto start = clock().monotonicMs();
    while (clock().monotonicMs() - start < creditMs && !isStopping())
    {
        report.fill (0);
        if (!hidDevices.read (targetDeviceId(), report.data(), (uint8_t)report.size(), pollReadMs))
        {
            juce::Thread::sleep (1);
            continue;
        }
        if (report[0] != creditKey)
            continue;
        const auto received = readLittleEndian32 (report.data() + 2);
        const auto consumed = readLittleEndian32 (report.data() + 6);
        const auto address = readLittleEndian32 (report.data() + 10);
        // A report may name the sector's start address or 0. The order of the tests matters:
        // received must not be below consumed, or the unsigned difference would wrap to a huge
        // number.
        if ((address != startAddress && address != 0) || received < consumed || received - consumed >= maxBytesInFlight)
            continue;
        // The unit cannot have consumed more than was sent, nor lag by more than the window; such
        // a report does not describe this transfer. The sum is signed because the offset may be
        // smaller than the window, as it is at the start of a sector.
        if (consumed > offset || (int64_t)consumed < (int64_t)offset - (int64_t)maxBytesInFlight)
            continue;
        // The window less its margin, minus what is still unconsumed. If the window were 1000 and
        // the margin 100, an offset of 4500 with 4000 consumed would leave 4000 + 900 - 4500 = 400
        // bytes. At zero or below, the loop waits for a newer report.
        const auto available = (int64_t)consumed + (maxBytesInFlight - creditMargin) - (int64_t)offset;
        if (available > 0)
        {
            credit = (uint32_t)available;
            return true;
        }
    }
    return false;
}

bool WirelessFirmwareUpdater::writeSector (const WirelessImageSector& sector, bool radio)
{
    // The header, the credit checks and the data must all use this aligned copy, so that address,
    // length and bytes agree.
    const auto s = alignedToPages (sector);
    const auto length = (uint32_t)s.bytes.size();
    const uint8_t letter = radio ? 'N' : 'P';
    const auto header = sectorHeader (s.startAddress, length, radio ? radioSectorFlags : mainSectorFlags);
    if (!sendCommand (letter, header.data(), (int)header.size()))
        return false;

    uint32_t sent = 0;
    while (sent < length)
    {
        uint32_t credit = 0;
        if (!waitForCredit (sent, s.startAddress, credit))
            return false;
        // The credit may reach past the end of the sector, so it is cut to what remains. Each
        // burst needs a fresh credit, measured against the new value of sent.
        const auto n = std::min (credit, length - sent);
        if (!sendDataReports (s.bytes.data() + sent, n, true))
            return false;
        sent += n;
    }
    // The unit confirms a sector with its address, counted in pages of 256 bytes: first page 3 is
    // confirmed with 768. Matching it keeps the confirmation of another sector from being
    // accepted.
    return waitForAck (letter, true, sector.firstPage * 256, true);
}

bool WirelessFirmwareUpdater::verifySector (uint32_t address, std::vector<uint8_t> bytes, bool& match, bool radio)
{
    // The padding counts in both the length sent and the checksum: 5 bytes are checked as 6.
    if (!radio && bytes.size() % 2 != 0)
        bytes.push_back (0xFF); // the main processor checks whole 16-bit words
    std::array<uint8_t, 8> payload{};
    writeLittleEndian32 (payload.data(), address);
    writeLittleEndian32 (payload.data() + 4, (uint32_t)bytes.size());
    if (!sendCommand (radio ? 'A' : 'V', payload.data(), (int)payload.size()))
        return false;
    // A mismatch is not an error of the exchange: the result stays true and match tells the
    // difference. When the unit does not answer, match is left as it was.
    match = wirelessCrc32 (bytes.data(), bytes.size()) == readLittleEndian32 (reply12.data() + 2);
    return true;
}

bool WirelessFirmwareUpdater::sendOtaBlock (const uint8_t* block, uint8_t& status, bool& done)
{
    const auto answer = exchangeWirelessOtaBlock (hidDevices, targetDeviceId(), otaReportId, block, otaBlockLength, clock(), [this]
                                                  { return isStopping(); });
    // A status means that the unit has ended the transfer, so otaOffset stays put. Without one, an
    // accepted block moves otaOffset to where the unit wants the next.
    if (answer.hasStatus)
    {
        done = true;
        status = answer.status;
    }
    else if (answer.accepted)
        otaOffset = answer.offset;
    return answer.accepted;
}

bool WirelessFirmwareUpdater::sendTheOtaImage (int kind)
{
    if (!currentDevice())
        return false;
    auto stream = openImageStream (kind);
    if (stream == nullptr)
        return false;

    const auto total = stream->getTotalLength();
    if (total <= 0)
        return false;
    // Rounded up, so a partial last block counts: with blocks of 64 bytes, 130 bytes would make
    // (130 + 63) / 64 = 3.
    const auto blocks = (total + otaBlockLength - 1) / otaBlockLength;
    std::vector<uint8_t> block (otaBlockLength);
    uint8_t status = 0;
    bool done = false;

    // An offset that does not advance must not keep the transfer going for ever.
    for (int64_t sentBlocks = 0; (int64_t)otaOffset < total && !done; ++sentBlocks)
    {
        // The unit chooses the offset, so the stream is positioned anew for each block and blocks
        // may repeat. An image of 100 blocks may take up to 217 sends before the transfer is given
        // up.
        if (sentBlocks > 2 * blocks + 16 || isStopping() || !stream->setPosition (otaOffset))
            return false;
        // The last block is sent whole, zero-filled behind the image's end.
        std::fill (block.begin(), block.end(), (uint8_t)0);
        const auto wanted = (int)std::min<int64_t> (otaBlockLength, total - otaOffset);
        if (stream->read (block.data(), wanted) != wanted)
            return false;
        if (!sendOtaBlock (block.data(), status, done))
            return false;
        markDeviceTouched();
        // The OTA image is the last quarter of the bar, after the 0.75 that the radio step leaves.
        // Repeated blocks add their share too, hence the limit to 1.0.
        setProgress (juce::jlimit (0.0, 1.0, currentProgress() + 0.25 / (double)blocks));
    }

    // A status from the unit decides the outcome. Without one, an offset at or past the end counts
    // as complete, even if it was there from the start and no block was sent.
    if (done)
        return isSuccessfulOtaStatus (status);
    setProgress (1.0);
    return true;
}

bool WirelessFirmwareUpdater::sendApply()
{
    if (!isHoldingTheDevice())
        openTheDevice();
    // Taken before the unit is forgotten below, because the new id is built from its vendor and
    // product ids.
    const auto info = currentDevice();
    if (!info || !sendReport1 ('Z', 0, 0))
        return false;

    const auto oldId = targetDeviceId();
    releaseTheDevice();
    forgetDevice (oldId);
    // The first Pellan2 hardware comes back under the product id of the later firmware.
    const auto* model = findModel (info->productId);
    if (model != nullptr && model->productIdAfterReset != 0)
    {
        // The steps that follow look for the target id, so it has to change to the one under which
        // the unit will come back. The serial number keeps it tied to the same unit.
        const auto newId = HidDevices::makeDeviceId (info->vendorId, model->productIdAfterReset, rememberedSerial());
        setTargetDeviceId (newId);
        post ([newId] (SteppedFirmwareUpdater& u)
              { u.deviceId.set (newId); });
    }
    // The waiting limit of commit starts after this pause, because touch comes last.
    pauseFor (5000);
    touch();
    return true;
}

bool WirelessFirmwareUpdater::sendPassRestart()
{
    if (!sendReport1 ('a', 0, replyMs))
        return false;
    // 'a' has to be answered first; 'b' gets a second try after half a second.
    if (sendReport1 ('b', 0, replyMs))
        return true;
    pauseFor (500);
    return sendReport1 ('b', 0, replyMs);
}

//==============================================================================
void WirelessFirmwareUpdater::failAttempt (int failedStep, int stepAfterFailure, const juce::String& why)
{
    auto& count = retryCount (failedStep);
    ++count;
    // With maxRetries at 5, the fifth failure still leads to another try and the sixth ends the
    // pass, reported as 6 attempts.
    if (count > maxRetries)
        fail (why + " (" + juce::String (count) + " attempts)");
    else
        setStep (stepAfterFailure);
}

void WirelessFirmwareUpdater::runFlashStep (bool radio)
{
    beforeImage (deviceRole.load());
    const auto& sectors = radio ? radioSectors : mainSectors;
    const double done = radio ? 0.75 : 0.5;
    // A failed main-processor attempt is repeated in place. A failed radio attempt goes back
    // through enterUpdateMode and, where there is a main image, through the loader and the main
    // flash again.
    const auto retryStep = radio ? enterUpdateMode : flashMainImage;
    const juce::String what = radio ? "radio" : "main-processor";

    if (radio && sendsRadioPrepare())
        sendReport1 ('h', 0, longReplyMs); // its outcome is not used

    // The check stops at the first sector that differs, and then all sectors of the image are
    // written, not just that one. If every sector matches, nothing is written.
    bool allMatch = true;
    for (const auto& sector : sectors)
    {
        bool match = false;
        if (!verifySector (sector.startAddress, sector.bytes, match, radio))
        {
            failAttempt (radio ? flashRadioImage : flashMainImage, retryStep, "the unit did not answer the check of its " + what + " flash");
            return;
        }
        if (!match)
        {
            allMatch = false;
            break;
        }
    }

    if (!allMatch)
    {
        if (radio)
        {
            // A header with address and length 0 carries no data; its flags ask the unit to
            // prepare the flash. This is done once, before the first sector, and is confirmed with
            // the value 0.
            const auto header = sectorHeader (0, 0, radioPrepareFlags);
            if (!sendCommand ('N', header.data(), (int)header.size()) || !waitForAck ('N', true, 0, true))
            {
                failAttempt (radio ? flashRadioImage : flashMainImage, retryStep, "the unit did not prepare its radio flash");
                return;
            }
        }

        markDeviceTouched();
        for (const auto& sector : sectors)
        {
            const auto aligned = alignedToPages (sector);
            bool match = false;
            // Checked over the aligned bytes that were written, including what the alignment
            // added, rather than over the shorter original sector.
            if (!writeSector (sector, radio) || !verifySector (aligned.startAddress, aligned.bytes, match, radio))
            {
                failAttempt (radio ? flashRadioImage : flashMainImage, retryStep, "the unit did not take a sector of its " + what + " image");
                return;
            }
            if (!match)
            {
                // Written but not as sent: a failed attempt, so it cannot repeat for ever.
                setProgress (done);
                failAttempt (radio ? flashRadioImage : flashMainImage, retryStep, "a sector of the " + what + " image did not match after writing");
                return;
            }
            // The sectors share a quarter of the bar: with 4 of them, each adds 0.0625.
            setProgress (currentProgress() + 0.25 / (double)sectors.size());
        }
    }

    // Set outright, so that the bar also reaches this mark when the flash already matched and no
    // sector was written.
    setProgress (done);
    retryCount (radio ? flashRadioImage : flashMainImage) = 0;
    setStep (radio ? sendOtaImage : flashRadioImage);
}

int WirelessFirmwareUpdater::performStep (int currentStep)
{
    switch (currentStep)
    {
    case waitForDevice:
        // An absent unit leaves the step unchanged, so it is looked for again until the waiting
        // limit ends the pass.
        if (isDevicePresent())
        {
            unitFound = true;
            prepare();
            // The package is checked before the unit is switched into its update mode.
            if (loadPassImages())
                setStep (enterUpdateMode);
        }
        break;

    case enterUpdateMode:
    {
        openTheDevice();
        const bool entered = enterTheUpdateMode();
        auto& count = retryCount (enterUpdateMode);
        count = entered ? 0 : count + 1;
        if (entered)
        {
            setStep (hasMainImage() ? loadRamLoader : flashRadioImage);
            setProgress (0.0);
        }
        else if (count > maxRetries)
        {
            fail ("the unit did not enter its update mode (" + juce::String (count) + " attempts)");
            setProgress (0.0);
        }
        else
        {
            // A unit that refused is restarted and looked for afresh, so that the next try begins
            // from a new connection. The count survives this detour.
            restartDevice();
            releaseTheDevice();
            setStep (waitForDevice);
        }
        break;
    }

    case loadRamLoader:
    {
        auto first = getWirelessRamLoaderImage (0);
        auto second = getWirelessRamLoaderImage (1);
        const uint8_t start = 'S';
        // The chain of conditions keeps 'U' from being sent when a part is missing, and the second
        // part from following a failed first. The dereferences below rely on it.
        bool loaded = first != nullptr && second != nullptr && sendCommand ('U', &start, 1);
        markDeviceTouched();
        loaded = loaded && sendLengthPrefixedImage (*first);
        if (loaded)
            setProgress (0.125);
        loaded = loaded && sendLengthPrefixedImage (*second);
        if (loaded)
        {
            setProgress (0.25);
            // Gives waitLoaderReady its full time, whatever the upload took.
            touch();
            retryCount (loadRamLoader) = 0;
            setStep (waitLoaderReady);
        }
        else
            failAttempt (loadRamLoader, loadRamLoader, "the unit did not take its RAM loader");
        break;
    }

    case waitLoaderReady:
        // An answer other than ready is no failure: the step stays and asks again until its
        // waiting limit.
        if (sendCommand ('F', nullptr, 0) && reply12[2] == 1)
            setStep (flashMainImage);
        break;

    case flashMainImage:
        runFlashStep (false);
        break;

    case flashRadioImage:
        runFlashStep (true);
        break;

    case sendOtaImage:
        // The image is applied only after it has been taken whole.
        if (sendTheOtaImage (deviceRole.load() != 0 ? otaTx : otaRx) && sendApply())
        {
            retryCount (sendOtaImage) = 0;
            setStep (commit);
        }
        else if (++retryCount (sendOtaImage) > maxRetries)
            fail ("the unit did not take its OTA image (" + juce::String (retryCount (sendOtaImage)) + " attempts)");
        else
        {
            restartDevice();
            releaseTheDevice();
            setStep (waitForDevice);
        }
        break;

    case commit:
    {
        if (!isDevicePresent())
            break;
        if (waitsBeforeCommit())
        {
            setProgress (-1.0);
            pauseFor (2500);
        }
        openTheDevice();
        // 'Y' is not answered, so success means only that it was written; waitForReturn finds out
        // whether the unit comes back. A failure here ends the pass without a retry.
        if (sendReport1 ('7', 0, replyMs) && sendReport1 ('Y', 0, 0))
        {
            releaseTheDevice();
            // Without this, waitForReturn could find the entry from before the restart and take
            // the unit for returned.
            forgetDevice (targetDeviceId());
            pauseFor (1000);
            touch();
            setStep (waitForReturn);
        }
        else
            fail ("the unit did not commit its new firmware");
        break;
    }

    case waitForReturn:
        if (isDevicePresent())
            setStep (returned);
        break;

    case returned:
        setStep (passSucceeded);
        break;

    default:
        break;
    }
    return 1000;
}

bool WirelessFirmwareUpdater::continuesAfter (int finalStep)
{
    // A unit that was found is restarted out of its update mode, whatever the outcome.
    if (unitFound)
        restartDevice();
    // restartDevice keeps the unit open when its command could not be written, so it is released
    // here in any case.
    releaseTheDevice();
    touch();
    pauseFor (500);

    if (finalStep == passSucceeded && needsAnotherPass())
    {
        // The unit restarts from the 'R': it is asked for the next pass once it is back.
        const auto start = clock().monotonicMs();
        // The wait is bounded, and the pass goes on even if the unit is still absent;
        // waitForDevice then applies its own limit.
        while (!isDevicePresent() && clock().monotonicMs() - start < watchdogMs && !isStopping())
            pauseFor (20);
        openTheDevice();
        sendPassRestart();
        failedAttempts.fill (0);
        unitFound = false;
        touch();
        setStep (waitForDevice);
        passFinished (true);
        return true;
    }
    passFinished (false);
    return false;
}
