/*
 * Turns an input source number into its text through a table.
 */
#include "sync/ConsoleValueTypes.h"

juce::String inputSourceTypeName (int inputSource)
{
    // Indexed by value, so the order must follow InputSourceType: 7 gives "USB1Main".
    static const char* const names[] = {"COMBO1", "COMBO2", "COMBO3", "COMBO4", "COMBO5", "COMBO6", "COMBO7", "USB1Main",
                                        "USB1Comm", "USB2Main", "Bluetooth", "Sounds", "Game", "Music", "VirtualA", "VirtualB"};

    if (inputSource < 0 || inputSource >= static_cast<int> (std::size (names)))
        return {};

    return names[inputSource];
}
