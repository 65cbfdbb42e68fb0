#pragma once

// The small pictures the device tiles show for a device key: the model picture by device
// class and the receiver / transmitter badge.

#include "core/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class HidDevices;

/** The size of a role badge's drawing. */
constexpr int roleBadgeWidth = 20;
constexpr int roleBadgeHeight = 12;

/** The size of the video switcher's picture. */
constexpr int videoSwitcherPictureWidth = 2343;
constexpr int videoSwitcherPictureHeight = 1005;

/** Returns a new drawing of the receiver badge for the classes 5, 7, 10, 13 and 17, of the
    transmitter badge for 6, 8, 11, 12 and 14, or nullptr for the rest. */
std::unique_ptr<juce::Drawable> getWirelessRoleBadge (uint32_t deviceClass);

/** Returns a new drawing of the video switcher (videoSwitcherPictureWidth x Height). */
std::unique_ptr<juce::Drawable> getVideoSwitcherPicture();

/** Returns a new picture of the device a key stands for, chosen by its class; a class
    without a picture of its own gets its HID device's model picture when the registry knows
    the key's id, else nullptr. */
std::unique_ptr<juce::Drawable> getDeviceClassImage (BaseSessionInfo::UID key, HidDevices& hidDevices);
