/*
 * Keeps the list of devices a desk offers and plugs them in and out on request. Each slot pairs a
 * device description with the live object its plug function makes from the shared computer; that
 * object's existence is what "plugged" means, and destroying it unplugs the device. Slot indexes
 * start at 0, and one out of range is ignored.
 */
#include "Desk.h"

#include <iostream>

namespace desk
{
// Without drives both `drives` and `usb` are null in the computer; the devices test these pointers
// before giving themselves storage, and givesDrives reads `usb`.
Desk::Desk (std::vector<const DeskDevice*> chosen, bool giveDrives)
    : computer{hid, giveDrives ? &drives : nullptr,
               juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile ("desk-drives"),
               giveDrives ? &usb : nullptr}
{
    computer.capture = &capture;
    for (const auto* d : chosen)
        slots.push_back ({d, nullptr});
}

Desk::~Desk()
{
    // The emulators unplug themselves from the backend, which they must not outlive, and
    // take their storage folders with them.
    slots.clear();
    // The consoles kept their pad storage while unplugged; it goes with the desk.
    for (const auto& volume : computer.consoleVolumes)
        volume.deleteRecursively();
    // Removed only when empty, so anything else left in the folder survives.
    if (computer.driveFolder.isDirectory() && computer.driveFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        computer.driveFolder.deleteFile();
}

void Desk::plug (size_t index)
{
    if (index < slots.size() && slots[index].plugged == nullptr)
    {
        // The release reaches the microphone's plug function through the shared computer, so it is
        // set just for this call and cleared afterwards, or the next device would inherit it. For
        // example, 0x0123 makes a microphone report 1.2.3, while 0 selects its default.
        computer.microphoneRelease = slots[index].microphoneRelease;
        slots[index].plugged = slots[index].device->plug (computer);
        computer.microphoneRelease = 0;
        std::cout << "plugged " << slots[index].device->name << std::endl;
    }
}

void Desk::unplug (size_t index)
{
    if (index < slots.size() && slots[index].plugged != nullptr)
    {
        slots[index].plugged.reset();
        std::cout << "unplugged " << slots[index].device->name << std::endl;
    }
}

void Desk::plugAll()
{
    for (size_t i = 0; i < slots.size(); ++i)
        plug (i);
}

void Desk::unplugAll()
{
    for (size_t i = 0; i < slots.size(); ++i)
        unplug (i);
}

void Desk::toggle (size_t index)
{
    if (index < slots.size())
    {
        if (slots[index].plugged != nullptr)
            unplug (index);
        else
            plug (index);
    }
}

void Desk::printSlots() const
{
    if (keysWork)
        std::cout << "Devices (type a number and Enter to unplug or plug one; u: unplug all, p: plug all, "
                     "l: this list, q: quit; SIGUSR1 unplugs all, SIGUSR2 plugs all):\n";
    else
        std::cout << "Devices (the keys are off: the desk's input is not a terminal; SIGUSR1 unplugs all, "
                     "SIGUSR2 plugs all, SIGTERM quits):\n";
    // The printed numbers start at 1, so the device shown as 1 is slot 0.
    for (size_t i = 0; i < slots.size(); ++i)
        std::cout << "  " << (i + 1) << "  " << (slots[i].plugged != nullptr ? "in " : "out") << "  " << slots[i].device->name
                  << ": " << slots[i].device->description << "\n";
    std::cout << std::flush;
}
} // namespace desk
