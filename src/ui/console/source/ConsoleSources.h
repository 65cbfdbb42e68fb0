#pragma once

/** The console's input source numbers that its pages treat apart. */
namespace console_sources
{
/** The second USB port's main input. */
inline constexpr int usb2MainSource = 9;
/** The Bluetooth input. */
inline constexpr int bluetoothSource = 10;
/** The sound pads' playback, which has no processing of its own. */
inline constexpr int soundsSource = 11;
} // namespace console_sources
