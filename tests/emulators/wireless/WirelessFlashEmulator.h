#pragma once

#include "emulators/wireless/WirelessUnitEmulator.h"

#include <atomic>
#include <string>
#include <vector>

namespace emulators
{
/** A wireless unit taking firmware over USB HID, on top of the generic wireless unit: a
    main-processor and a radio flash array, the RAM loader of the main processor, flow-
    controlled sector writes, CRC-32 checks, the OTA buffer and the restarts.

    | report | command              | answer                                                |
    |--------|----------------------|-------------------------------------------------------|
    | 1      | 'S'                  | ['S','A']                                             |
    | 1      | 'O' [flag]           | ['O','A', OTA offset big-endian]; the update mode      |
    | 1      | 'h', '7', 'a', 'b'   | [letter,'A']                                          |
    | 1      | 'Y' after '7'        | restarts (re-enumerates); none                        |
    | 1      | 'Z'                  | applies the OTA image, re-enumerates (30/31 as 45/46) |
    | 1      | 'R'                  | restarts out of the update mode; none                 |
    | 3      | 'U' 'S'              | ['U','A']; the RAM loader is expected on report 5     |
    | 3      | 'F'                  | ['F','A', 1 once both loader images came whole]       |
    | 3      | 'P'/'N' header       | ['P'/'N','A'], then credit reports as data arrives,    |
    |        |                      | then [letter,'A', start address] once all came        |
    | 3      | 'V'/'A' addr, length | [letter,'A', zlib CRC-32 of main/radio flash range]   |
    | 5      | flash data           | credit ['C', 0, received, consumed, address]          |
    | 7      | OTA block            | ['A', 0, next offset big-endian] or ['S', status]     |

    The unit keeps at most 15,000 bytes in flight: more is a flow-control fault, which it
    records (flowControlKept). Every command is logged; faults are set before an update. */
class WirelessFlashEmulator : public WirelessUnitEmulator
{
public:
    /** One command as the unit saw it. */
    struct Command
    {
        uint8_t reportId = 0;
        char letter = 0;
        uint8_t byte1 = 0;
        uint32_t address = 0; ///< sector commands and checks
        uint32_t length = 0;
    };

    static constexpr size_t defaultFlashSize = 2u << 20;

    WirelessFlashEmulator (VirtualHidBackend& backend, WirelessUnitDescription description, size_t flashSize = defaultFlashSize);
    ~WirelessFlashEmulator() override;

    /** Returns the flash arrays (erased bytes are 0xFF). */
    std::vector<uint8_t> mainFlash() const;
    std::vector<uint8_t> radioFlash() const;
    /** Programs a flash array directly, as a unit that already holds an image. */
    void program (bool radio, uint32_t address, const std::vector<uint8_t>& bytes);
    /** Returns the OTA buffer as received (whole blocks), and the last one applied by 'Z'. */
    std::vector<uint8_t> otaBuffer() const;
    std::vector<uint8_t> appliedOtaImage() const;
    /** Returns the lengths of the RAM-loader images received with the right check byte. */
    std::vector<size_t> ramLoaderImages() const;
    /** Returns every update command received, oldest first, and their letters. */
    std::vector<Command> updateCommands() const;
    std::string letters() const;
    /** Returns the sector writes of a flash array (radio preparations not counted). */
    int sectorWrites (bool radio) const;
    /** Returns the most bytes that were in flight at once, and whether that stayed within 15,000. */
    uint32_t maxInFlight() const;
    bool flowControlKept() const;
    /** Returns the reports exchanged with the host (both ways). */
    int reportsExchanged() const;
    /** Returns the product id it shows now. */
    uint16_t productId() const;

    /** Faults and behaviour, set before an update runs. */
    std::atomic<int> refuseUpdateMode{0};         ///< the next so many 'O' are answered 'N'
    std::atomic<bool> noCredit{false};            ///< no credit report is ever sent
    std::atomic<bool> corruptWrites{false};       ///< every written sector is stored with one byte flipped
    std::atomic<bool> stayAwayAfterCommit{false}; ///< after 'Y' it never comes back
    std::atomic<int> statusAfterBlocks{-1};       ///< this many OTA blocks in, the answer is ['S', status]
    std::atomic<char> otaStatus{'D'};
    std::atomic<uint32_t> lazyConsumeBytes{0};  ///< data are consumed only in batches of this size
    std::atomic<uint16_t> releaseAfterApply{0}; ///< the firmware shown after 'Z' (0: unchanged)

private:
    struct Sector
    {
        bool active = false;
        bool radio = false;
        char letter = 0;
        uint32_t start = 0, length = 0, received = 0, consumed = 0;
        std::vector<uint8_t> bytes;
    };

    bool handleOwnReport (const std::vector<uint8_t>& report) override;
    bool handleCommand (const std::vector<uint8_t>& data);
    void handleLoaderCommand (const std::vector<uint8_t>& data);
    void handleData (const std::vector<uint8_t>& data);
    void handleOtaBlock (const std::vector<uint8_t>& data);
    void reply (uint8_t reportId, std::vector<uint8_t> data);
    void sendCredit();

    mutable std::mutex flashLock;
    std::vector<uint8_t> mainArray, radioArray, ota, appliedOta;
    std::vector<uint8_t> loaderBuffer;
    std::vector<size_t> loaderImages;
    bool loaderExpected = false;
    bool committing = false;
    uint32_t otaOffset = 0;
    int otaBlocks = 0;
    Sector sector;
    std::vector<Command> log;
    int writes[2] = {0, 0};
    uint32_t mostInFlight = 0;
    bool flowKept = true;
    std::atomic<int> exchanged{0};
    uint16_t shownProductId = 0, shownRelease = 0;
};
} // namespace emulators
