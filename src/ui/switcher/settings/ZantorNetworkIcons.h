#pragma once

// The pictures of the switcher's network pages (access point rows, the Wi-Fi and Ethernet
// pages and their mode buttons), held in the program as SVG text drawn for this program.
// The black ones are recoloured by the pages (black stands for "the state's colour").

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ZantorNetworkIcons
{
enum class Icon
{
    padlock,        ///< 13 x 17, one white path
    bars1,          ///< 66 x 49, the dot alone, white
    bars2,          ///< 66 x 49, the dot and the smallest arc
    bars3,          ///< 66 x 49, the dot and two arcs
    bars4,          ///< 66 x 49, the dot and three arcs
    wifiFan,        ///< 37 x 26, four black paths: a dot and three arcs
    ethernetSocket, ///< 33 x 28, one black path
    cable,          ///< 77 x 23, one black path: a plug with its cable
    redCross        ///< 19 x 19, one path in #D12A2A
};

/** Returns a new drawable of the icon (never null). */
std::unique_ptr<juce::Drawable> make (Icon icon);

/** Returns the signal-strength icon with `bars` bars (1 to 4). */
Icon barsIcon (int bars);
} // namespace ZantorNetworkIcons
