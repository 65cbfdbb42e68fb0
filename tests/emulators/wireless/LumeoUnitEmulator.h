#pragma once

#include "emulators/wireless/WirelessUnitEmulator.h"

#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace emulators
{
/** A Lumeo unit plugged in over USB (a receiver, 106, or a transmitter, 105) taking
    firmware for itself and for the two transmitters it reaches, on top of the generic
    wireless unit.

    | report | command        | answer                                                      |
    |--------|----------------|-------------------------------------------------------------|
    | 1      | 'U' [n]        | ['U','A', version word of TX n little-endian; 0 when absent] |
    | 1      | 'T' [n]        | ['T','A']; TX n switches into its update mode               |
    | 1      | '5'            | ['5','A', n of the transmitter in update mode, else 0]      |
    | 1      | 'O'            | ['O','A']; the plugged-in unit enters its update mode       |
    | 1      | 'R'            | restarts (re-enumerates); a transmitter that took its whole |
    |        |                | image now shows its new version                             |
    | 65     | block          | to the transmitter in update mode: ['A', 0, next offset]    |
    | 7      | block          | to the plugged-in unit: ['A', 0, next offset big-endian]    |

    A block is answered ['S', status] instead once the target's statusAfterBlocks blocks
    have come. Every command and block is logged. */
class LumeoUnitEmulator : public WirelessUnitEmulator
{
public:
    /** One of the two transmitters seen through the unit. */
    struct Transmitter
    {
        uint16_t versionWord = 0;        ///< 0: no transmitter there
        bool neverSwitches = false;      ///< 'T' is accepted, but '5' never reports update mode
        uint16_t versionAfterUpdate = 0; ///< shown after its image came whole and the unit restarted
    };

    /** One command or block as the unit saw it. */
    struct Event
    {
        uint8_t reportId = 0;
        char letter = 0; ///< report 1 commands; 0 for a block
        uint8_t byte1 = 0;
        int blockTarget = -1; ///< 0, 1 transmitters, 2 the unit itself
        size_t blockLength = 0;
    };

    static constexpr uint32_t outputLength = 2017; ///< the longest block and its report id

    LumeoUnitEmulator (VirtualHidBackend& backend, WirelessUnitDescription description);
    ~LumeoUnitEmulator() override;

    std::array<Transmitter, 2> transmitters;
    /** The blocks a target takes before it answers with a status (-1: never). */
    std::array<std::atomic<int>, 3> statusAfterBlocks{{-1, -1, -1}};
    std::array<std::atomic<char>, 3> status{{'D', 'D', 'D'}};
    /** Refuses the next so many 'O'. */
    std::atomic<int> refuseUpdateMode{0};
    /** After the next 'R' the unit never comes back. */
    std::atomic<bool> stayAwayAfterRestart{false};

    /** Returns the image bytes a target received (whole blocks, as sent). */
    std::vector<uint8_t> received (int target) const;
    /** Returns every event, oldest first, and the letters of the commands. */
    std::vector<Event> events() const;
    std::string letters() const;
    /** Returns the lengths of the blocks a target received. */
    std::vector<size_t> blockLengths (int target) const;
    /** Returns the restarts the unit was asked for. */
    int restarts() const;
    /** Returns the version word a transmitter shows now. */
    uint16_t transmitterVersion (int n) const;

private:
    bool handleOwnReport (const std::vector<uint8_t>& report) override;
    void answerBlock (int target, const std::vector<uint8_t>& block);

    mutable std::mutex unitLock;
    std::array<std::vector<uint8_t>, 3> images;
    std::array<int, 3> blocksTaken{{0, 0, 0}};
    std::array<bool, 3> imageEnded{{false, false, false}};
    int transmitterInUpdateMode = -1;
    bool unitInUpdateMode = false;
    int restartCount = 0;
    std::vector<Event> log;
};
} // namespace emulators
