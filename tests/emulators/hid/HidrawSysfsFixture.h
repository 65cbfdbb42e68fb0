#pragma once

#include "TempDirectory.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace emulators
{
/** Builds, under a temporary folder, a sysfs tree of hidraw devices shaped like Linux's:
    class/hidraw/hidrawN links to the hidraw node of a HID device, whose folder holds uevent
    and report_descriptor and sits below its USB interface and USB device. Header-only, so
    the benchmarks can use it too. */
class HidrawSysfsFixture
{
public:
    struct Device
    {
        int hidraw = 0;
        uint16_t vendorId = 0x1234;
        uint16_t productId = 0;
        juce::String serial; ///< HID_UNIQ
        std::vector<uint8_t> reportDescriptor;
        std::optional<uint16_t> bcdDevice = 0x0123; ///< nothing: no USB ancestors (Bluetooth, uhid)
        juce::String usbDevice = "1-2";             ///< sysfs name of the USB device
        int interfaceNumber = 0;                    ///< this HID interface's number
        std::vector<int> otherInterfaces;           ///< the composite device's other interface numbers
        int sequence = 1;                           ///< the kernel's HID device counter
    };

    HidrawSysfsFixture()
    {
        root = tempRoot.dir;
        root.getChildFile ("class/hidraw").createDirectory();
    }

    /** Adds a device and returns its HID device name ("0003:1234:0030.0001"). */
    juce::String add (const Device& d)
    {
        const bool usb = d.bcdDevice.has_value();
        const auto name = juce::String::formatted ("%04X:%04X:%04X.%04X", usb ? 3 : 5, d.vendorId, d.productId, d.sequence);

        juce::File hidDir;
        if (usb)
        {
            const auto usbDir = root.getChildFile ("devices/pci0000:00/0000:00:14.0/usb1").getChildFile (d.usbDevice);
            usbDir.createDirectory();
            usbDir.getChildFile ("idVendor").replaceWithText (juce::String::toHexString (d.vendorId).paddedLeft ('0', 4) + "\n");
            usbDir.getChildFile ("idProduct").replaceWithText (juce::String::toHexString (d.productId).paddedLeft ('0', 4) + "\n");
            usbDir.getChildFile ("bcdDevice").replaceWithText (juce::String::toHexString (*d.bcdDevice).paddedLeft ('0', 4) + "\n");

            auto numbers = d.otherInterfaces;
            numbers.push_back (d.interfaceNumber);
            for (int n : numbers)
            {
                const auto iface = interfaceDir (d, n);
                iface.createDirectory();
                iface.getChildFile ("bInterfaceNumber").replaceWithText (juce::String::toHexString (n).paddedLeft ('0', 2) + "\n");
            }
            hidDir = interfaceDir (d, d.interfaceNumber).getChildFile (name);
        }
        else
        {
            hidDir = root.getChildFile ("devices/virtual/misc/uhid").getChildFile (name);
        }

        hidDir.createDirectory();
        hidDir.getChildFile ("uevent").replaceWithText ("DRIVER=hid-generic\n"
                                                        "HID_ID=" +
                                                        name.substring (0, 4) + ":0000" + name.substring (5, 9) + ":0000" + name.substring (10, 14) + "\n" + "HID_NAME=Test device\n" + "HID_PHYS=usb-0000:00:14.0-2/input0\n" + "HID_UNIQ=" + d.serial + "\n" + "MODALIAS=hid:b0003g0001v00001234p00000030\n");
        hidDir.getChildFile ("report_descriptor").replaceWithData (d.reportDescriptor.data(), d.reportDescriptor.size());

        const auto node = hidDir.getChildFile ("hidraw").getChildFile ("hidraw" + juce::String (d.hidraw));
        node.createDirectory();
        std::error_code error;
        std::filesystem::create_directory_symlink ("../..", path (node.getChildFile ("device")), error);
        std::filesystem::create_directory_symlink (path (node), path (classLink (d.hidraw)), error);
        return name;
    }

    /** Removes hidrawN from the class listing, as unplugging does. */
    void remove (int hidraw) { classLink (hidraw).deleteFile(); }

    /** Returns the sysfs folder of one USB interface of a device. */
    juce::File interfaceDir (const Device& d, int number) const
    {
        return root.getChildFile ("devices/pci0000:00/0000:00:14.0/usb1").getChildFile (d.usbDevice).getChildFile (d.usbDevice + ":1." + juce::String (number));
    }

    testing_support::TempDirectory tempRoot { "corvane-sysfs" };
    juce::File root;

private:
    juce::File classLink (int hidraw) const { return root.getChildFile ("class/hidraw/hidraw" + juce::String (hidraw)); }
    static std::filesystem::path path (const juce::File& f) { return f.getFullPathName().toStdString(); }
};

/** Report descriptors of the shapes the HID layer meets. */
namespace descriptors
{
/** Vendor page 0xFF00, numbered: input report 4 of 64 bytes, output reports 1 (8 bytes) and 3 (254 bytes). */
inline std::vector<uint8_t> vendorNumbered()
{
    return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
            0x85, 0x04, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01, 0x81, 0x02,
            0x85, 0x01, 0x95, 0x08, 0x09, 0x01, 0x91, 0x02,
            0x85, 0x03, 0x96, 0xFE, 0x00, 0x09, 0x01, 0x91, 0x02,
            0xC0};
}

/** Vendor page 0xFF00 without report ids: 64-byte input and output reports. */
inline std::vector<uint8_t> vendorUnnumbered()
{
    return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
            0x75, 0x08, 0x95, 0x40, 0x09, 0x01, 0x81, 0x02,
            0x95, 0x40, 0x09, 0x01, 0x91, 0x02,
            0xC0};
}

/** Page 0x00FF (a console's control interface) without report ids, 64-byte reports. */
inline std::vector<uint8_t> consolePage00FF()
{
    return {0x05, 0xFF, 0x09, 0x01, 0xA1, 0x01,
            0x75, 0x08, 0x95, 0x40, 0x09, 0x01, 0x81, 0x02,
            0x95, 0x40, 0x09, 0x01, 0x91, 0x02,
            0xC0};
}

/** Consumer control (page 0x000C): one 16-bit input report, no output. */
inline std::vector<uint8_t> consumerControl()
{
    return {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x10, 0x95, 0x01, 0x09, 0xE9, 0x81, 0x02, 0xC0};
}
} // namespace descriptors
} // namespace emulators
