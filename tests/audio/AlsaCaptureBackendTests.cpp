/*
 * Builds a small imitation of the sysfs and /proc/asound trees in a temporary folder and checks
 * which sound card number findCaptureCard picks for a HID device. The two are tied together by the
 * USB device: addDevice hangs the HID interface 3 on it, addCard hangs a sound interface 1 on the
 * same folder and links the card from class/sound. A USB device has to be added before a card that
 * names it, because addCard follows the device's link.
 */
#include "audio/AlsaCaptureBackend.h"
#include "emulators/usb/UsbSysfsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using CaptureVolume::Platform::AlsaBackend;
using CaptureVolume::Platform::AlsaPaths;
using CaptureVolume::Platform::findCaptureCard;

/** A sysfs tree of USB devices and the /proc/asound of their sound cards. */
struct SoundCardFixture : ::testing::Test
{
    emulators::UsbSysfsFixture usb;
    // Built from usb.root, so usb has to stay declared above it.
    juce::File procAsound = usb.root.getChildFile ("proc/asound");

    struct Card
    {
        int number = 1;
        juce::String usbDevice = "1-2"; ///< empty: not a USB card (no usbid, on PCI)
        uint16_t vendorId = 0x1234;
        uint16_t productId = 0x0030;
        bool capture = true;
    };

    void SetUp() override { procAsound.createDirectory(); }

    AlsaPaths paths() const { return {procAsound, usb.sysfs}; }

    /** Plugs a USB device with a HID interface; returns the HID record the registry makes
        of it (its sibling being the device's interface 3). */
    HidDeviceInfo addDevice (const juce::String& name, uint16_t vendorId = 0x1234, uint16_t productId = 0x0030)
    {
        const auto folder = usb.addUsbDevice ({name, vendorId, productId});
        const auto sibling = addInterface (folder, name, 3);
        HidDeviceInfo info;
        info.vendorId = vendorId;
        info.productId = productId;
        info.siblingInstanceId = sibling.getFullPathName();
        return info;
    }

    void addCard (const Card& c)
    {
        const auto name = "card" + juce::String (c.number);
        const auto proc = procAsound.getChildFile (name);
        proc.getChildFile ("pcm0p").createDirectory();
        if (c.capture)
            proc.getChildFile ("pcm0c").createDirectory();

        juce::File sysfsCard;
        if (c.usbDevice.isNotEmpty())
        {
            // Both ids are padded to four hex digits, as the kernel writes them: 0x1234 and 0x0030
            // give "1234:0030".
            proc.getChildFile ("usbid").replaceWithText (juce::String::toHexString (c.vendorId).paddedLeft ('0', 4) + ":" + juce::String::toHexString (c.productId).paddedLeft ('0', 4) + "\n");
            const auto device = usb.sysfs.getChildFile ("bus/usb/devices").getChildFile (c.usbDevice);
            // The entry under bus/usb/devices is a link, and the interface has to be made in the
            // folder it points to. There it lies next to the device's HID interface: for device
            // "1-2" the siblings are "1-2:1.1" with the sound card and "1-2:1.3" with the HID
            // part.
            sysfsCard = addInterface (device.getLinkedTarget(), c.usbDevice, 1).getChildFile ("sound").getChildFile (name);
        }
        else
            sysfsCard = usb.sysfs.getChildFile ("devices/pci0000:00/0000:00:1f.3/sound").getChildFile (name);
        sysfsCard.createDirectory();
        usb.sysfs.getChildFile ("class/sound").createDirectory();
        std::error_code error;
        std::filesystem::create_directory_symlink (sysfsCard.getFullPathName().toStdString(),
                                                   usb.sysfs.getChildFile ("class/sound").getChildFile (name).getFullPathName().toStdString(), error);
    }

    static juce::File addInterface (const juce::File& device, const juce::String& name, int number)
    {
        const auto folder = device.getChildFile (name + ":1." + juce::String (number));
        folder.createDirectory();
        folder.getChildFile ("bInterfaceNumber").replaceWithText ("0" + juce::String (number) + "\n");
        return folder;
    }
};
} // namespace

TEST_F (SoundCardFixture, TheCardOfTheDevicesOwnUsbDeviceIsFound)
{
    const auto device = addDevice ("1-2");
    addCard ({0, {}, 0, 0}); // the computer's own card
    addCard ({1, "1-2"});
    EXPECT_EQ (findCaptureCard (paths(), device), 1);
}

TEST_F (SoundCardFixture, TwoUnitsOfOneModelEachFindTheirOwnCard)
{
    usb.addUsbDevice ({"1-3"}); // the hub the second hangs on
    const auto first = addDevice ("1-2");
    const auto second = addDevice ("1-3.1");
    // The card numbers run against the order in which the units were plugged in, so taking the
    // first card of the model would give the wrong unit.
    addCard ({1, "1-3.1"});
    addCard ({2, "1-2"});
    EXPECT_EQ (findCaptureCard (paths(), first), 2);
    EXPECT_EQ (findCaptureCard (paths(), second), 1);
}

TEST_F (SoundCardFixture, CardsThatDoNotFitAreSkipped)
{
    struct Case
    {
        const char* name;
        Card card;
    };
    const std::vector<Case> cases{
        {"another product", {1, "1-2", 0x1234, 0x0031}},
        {"another maker", {1, "1-2", 0x4321, 0x0030}},
        {"playback only", {1, "1-2", 0x1234, 0x0030, false}},
        {"same model, another unit", {1, "1-4"}},
        {"not on USB", {1, {}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The card of the case before has to go, or it could be found in place of the one under
        // test.
        procAsound.deleteRecursively();
        usb.sysfs.getChildFile ("class/sound").deleteRecursively();
        procAsound.createDirectory();
        const auto device = addDevice ("1-2");
        usb.addUsbDevice ({"1-4"});
        addCard (c.card);
        EXPECT_EQ (findCaptureCard (paths(), device), std::nullopt);
        EXPECT_EQ (AlsaBackend (paths()).openControl (device), nullptr);
    }
}

TEST_F (SoundCardFixture, WithoutASiblingTheFirstCardOfTheModelInCardOrderIsTaken)
{
    usb.addUsbDevice ({"1-2"});
    usb.addUsbDevice ({"1-3"});
    // Card 10 is made first, and "card10" also sorts before "card2" as text; only comparing the
    // numbers gives 2.
    addCard ({10, "1-2"});
    addCard ({2, "1-3"});
    HidDeviceInfo device;
    device.vendorId = 0x1234;
    device.productId = 0x0030;
    EXPECT_EQ (findCaptureCard (paths(), device), 2);
}

TEST_F (SoundCardFixture, ASiblingThatIsNoLongerThereFindsNothing)
{
    auto device = addDevice ("1-2");
    addCard ({1, "1-2"});
    // Card 1 still fits by vendor and product. A sibling that is named but gone must not fall back
    // to matching by model, as happens when no sibling is named at all.
    device.siblingInstanceId = usb.sysfs.getChildFile ("devices/gone/1-9:1.3").getFullPathName();
    EXPECT_EQ (findCaptureCard (paths(), device), std::nullopt);
}
