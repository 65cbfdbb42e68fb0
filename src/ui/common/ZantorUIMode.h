#pragma once

// Which view covers the switcher's settings page: the tiles, one of the two full-page
// sub-pages, or one of the four pages of the device configuration. One property holding it
// is owned by the main component and shared by the settings page, the device configuration
// frame and the stream profiles' back button.

#include <cstdint>

enum class ZantorUIMode : int32_t
{
    overview = 0,
    autoSwitching = 1,
    streamProfiles = 2,
    video = 3,
    audio = 4,
    display = 5,
    system = 6
};

/** Returns true for the four modes the device configuration frame shows. */
constexpr bool isDeviceConfigMode (ZantorUIMode mode)
{
    return mode >= ZantorUIMode::video && mode <= ZantorUIMode::system;
}
