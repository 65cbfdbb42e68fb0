#include "ui/shell/DeviceClassImages.h"

#include "core/DeviceClasses.h"
#include "core/DeviceImages.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <cstring>

namespace
{
// Each drawing starts with an invisible rectangle over its view box, so the drawable's
// bounds are the whole badge or picture, not the outline of its strokes.

// A rounded tag with "RX" drawn in strokes.
const char* const receiverBadgeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12" viewBox="0 0 20 12">
<rect x="0" y="0" width="20" height="12" fill="#000000" fill-opacity="0"/>
<rect x="0.5" y="0.5" width="19" height="11" rx="3" fill="none" stroke="#000000" stroke-width="1"/>
<path d="M4 9V3h2.5a1.5 1.5 0 0 1 0 3H4M6 6l2 3" fill="none" stroke="#000000" stroke-width="1.2"/>
<path d="M11 3l5 6M16 3l-5 6" fill="none" stroke="#000000" stroke-width="1.2"/>
</svg>)svg";

// A filled tag with "TX" cut out in strokes.
const char* const transmitterBadgeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12" viewBox="0 0 20 12">
<rect x="0" y="0" width="20" height="12" fill="#000000" fill-opacity="0"/>
<rect x="0.5" y="0.5" width="19" height="11" rx="3" fill="none" stroke="#000000" stroke-width="1"/>
<path d="M3.5 3h5M6 3v6" fill="none" stroke="#000000" stroke-width="1.2"/>
<path d="M11 3l5 6M16 3l-5 6" fill="none" stroke="#000000" stroke-width="1.2"/>
</svg>)svg";

// A portable drive seen from the front, with its activity light.
const char* const storagePictureSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="160" viewBox="0 0 120 160">
<rect x="0" y="0" width="120" height="160" fill="#000000" fill-opacity="0"/>
<rect x="16" y="8" width="88" height="144" rx="10" fill="#3a3d42" stroke="#16181b" stroke-width="3"/>
<rect x="28" y="22" width="64" height="90" rx="4" fill="#26282c"/>
<circle cx="60" cy="132" r="5" fill="#58c070"/>
</svg>)svg";

// The video switcher from above: a wide box with a row of source keys and a T-bar.
const char* const videoSwitcherPictureSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="2343" height="1005" viewBox="0 0 2343 1005">
<rect x="0" y="0" width="2343" height="1005" fill="#000000" fill-opacity="0"/>
<rect x="20" y="20" width="2303" height="965" rx="60" fill="#2b2e33" stroke="#121315" stroke-width="16"/>
<rect x="120" y="140" width="1500" height="300" rx="24" fill="#1c1e21"/>
<g fill="#4a4f57">
<rect x="160" y="560" width="220" height="160" rx="20"/>
<rect x="420" y="560" width="220" height="160" rx="20"/>
<rect x="680" y="560" width="220" height="160" rx="20"/>
<rect x="940" y="560" width="220" height="160" rx="20"/>
<rect x="1200" y="560" width="220" height="160" rx="20"/>
<rect x="160" y="760" width="220" height="160" rx="20"/>
<rect x="420" y="760" width="220" height="160" rx="20"/>
<rect x="680" y="760" width="220" height="160" rx="20"/>
<rect x="940" y="760" width="220" height="160" rx="20"/>
<rect x="1200" y="760" width="220" height="160" rx="20"/>
</g>
<rect x="1820" y="140" width="60" height="780" rx="30" fill="#1c1e21"/>
<rect x="1740" y="420" width="220" height="90" rx="20" fill="#c9ccd1"/>
</svg>)svg";

std::unique_ptr<juce::Drawable> deviceClassImageFromSvg (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

/** The device-type id whose picture stands for a class, or 0 for none. */
uint16_t deviceClassPictureType (uint32_t deviceClass)
{
    return classPictureProductId (deviceClass);
}
} // namespace

std::unique_ptr<juce::Drawable> getWirelessRoleBadge (uint32_t deviceClass)
{
    if (DeviceClass::showsReceiverBadge (deviceClass))
        return deviceClassImageFromSvg (receiverBadgeSvg);
    if (DeviceClass::showsTransmitterBadge (deviceClass))
        return deviceClassImageFromSvg (transmitterBadgeSvg);
    return nullptr;
}

std::unique_ptr<juce::Drawable> getVideoSwitcherPicture()
{
    return deviceClassImageFromSvg (videoSwitcherPictureSvg);
}

std::unique_ptr<juce::Drawable> getDeviceClassImage (BaseSessionInfo::UID key, HidDevices& hidDevices)
{
    if (key.deviceClass == DeviceClass::consoleDrive)
        return deviceClassImageFromSvg (storagePictureSvg);
    if (key.deviceClass == DeviceClass::zantor)
        return getVideoSwitcherPicture();
    if (const auto deviceType = deviceClassPictureType (key.deviceClass); deviceType != 0)
        return getDeviceTypeImage (deviceType);
    if (const auto info = hidDevices.getDeviceInfo (key.id); info.has_value())
        return getDeviceTypeImage (info->productId);
    return nullptr;
}
