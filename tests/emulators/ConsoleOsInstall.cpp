/*
 * Plays a console that installs an operating system from its USB drive. handleOutput() logs each
 * command letter and replies through answer(); 'M' can mount the drive folder, and 'U' keeps a
 * copy of its files, then may start a thread that takes the console off USB and plugs it in again.
 * The lock guards the state shared by that thread, the report handler and the test. Calls into the
 * two backends are made without holding it, since a callback that locks again would deadlock.
 */
#include "emulators/ConsoleOsInstall.h"

#include "transport/hid/HidDevices.h"

#include <chrono>

namespace emulators
{
namespace
{
constexpr uint32_t consoleReportLength = 64; // 63 data bytes and the report id
constexpr uint8_t consoleReplyReport = 1;
} // namespace

ConsoleOsInstall::ConsoleOsInstall (VirtualHidBackend& hidBackend, VirtualUsbBackend& usbBackend, juce::File driveFolder, Options o)
    : hid (hidBackend)
    , usb (usbBackend)
    , drive (std::move (driveFolder))
    , options (std::move (o))
{
    // Comes last because reports may reach the handler from here on. The drive stays unmounted
    // until 'M' or mountDrive().
    plug (options.productId, options.path);
}

ConsoleOsInstall::~ConsoleOsInstall()
{
    // The thread must end before the cleanup, or it could plug the console in again after
    // unplugHid(). The flag cuts its wait short.
    stopping.store (true);
    if (returning.joinable())
        returning.join();
    unplugHid();
    unmountDrive();
}

void ConsoleOsInstall::unplugHid()
{
    std::shared_ptr<VirtualHidDevice> d;
    juce::String path;
    {
        const std::lock_guard<std::mutex> l (lock);
        // Taking the device out under the lock means one caller gets it; a further call finds null
        // and does nothing.
        d = device;
        path = currentPath;
        device = nullptr;
    }
    if (d != nullptr)
    {
        // The handler captures this, so it is dropped before the device is unplugged.
        d->setOutputHandler (nullptr);
        hid.unplug (path);
    }
}

void ConsoleOsInstall::plug (uint16_t productId, const juce::String& path)
{
    VirtualHidDeviceDescription description;
    description.path = path;
    description.productId = productId;
    description.serialNumber = options.serialNumber;
    description.releaseNumber = options.releaseNumber;
    description.outputReportLength = consoleReportLength;
    description.inputReportLength = consoleReportLength;
    auto fresh = hid.plug (description);
    fresh->setOutputHandler ([this] (VirtualHidDevice&, const std::vector<uint8_t>& report)
                             { handleOutput (report); });
    const std::lock_guard<std::mutex> l (lock);
    // Device, path and product change together, so unplugHid() gets the path that belongs to its
    // device.
    device = fresh;
    currentPath = path;
    currentProduct = productId;
}

int ConsoleOsInstall::deviceId() const
{
    // Built from the product id shown now, so the id changes when the console returns under
    // another product. While it is away, the last one still applies.
    return HidDevices::makeDeviceId (makerUsbVendorId, productId(), options.serialNumber);
}

uint16_t ConsoleOsInstall::productId() const
{
    const std::lock_guard<std::mutex> l (lock);
    return currentProduct;
}

void ConsoleOsInstall::mountDrive()
{
    {
        const std::lock_guard<std::mutex> l (lock);
        if (mounted)
            return;
        // Set before the lock is released, so of two simultaneous callers only one goes on to
        // mount.
        mounted = true;
    }
    drive.createDirectory();
    usb.mountWithSerial (drive.getFullPathName(), options.driveSerial);
}

void ConsoleOsInstall::unmountDrive()
{
    {
        const std::lock_guard<std::mutex> l (lock);
        if (!mounted)
            return;
        mounted = false;
    }
    usb.unmount (drive.getFullPathName());
}

bool ConsoleOsInstall::isDriveMounted() const
{
    const std::lock_guard<std::mutex> l (lock);
    return mounted;
}

std::string ConsoleOsInstall::letters() const
{
    const std::lock_guard<std::mutex> l (lock);
    return log;
}

bool ConsoleOsInstall::sawInstall() const
{
    const std::lock_guard<std::mutex> l (lock);
    return installSeen;
}

std::map<juce::String, juce::MemoryBlock> ConsoleOsInstall::filesAtInstall() const
{
    // Returns a copy, empty until the first 'U' has been handled; a later 'U' replaces it.
    const std::lock_guard<std::mutex> l (lock);
    return installFiles;
}

bool ConsoleOsInstall::driveMountedAtInstall() const
{
    const std::lock_guard<std::mutex> l (lock);
    return mountedAtInstall;
}

void ConsoleOsInstall::answer (uint8_t first, const juce::String& text)
{
    // The report id is sent separately, leaving 63 bytes: the first answer byte, up to 62 bytes of
    // text and zeros after it. "ABCD-1234" fills bytes 1 to 9; longer text is cut.
    std::vector<uint8_t> data (consoleReportLength - 1, 0);
    data[0] = first;
    const auto* utf8 = text.toRawUTF8();
    for (size_t i = 0; i < text.getNumBytesAsUTF8() && i + 1 < data.size(); ++i)
        data[i + 1] = (uint8_t)utf8[i];
    // The shared pointer keeps the device alive while sending, even if another thread unplugs it.
    // With no device the answer is dropped.
    std::shared_ptr<VirtualHidDevice> d;
    {
        const std::lock_guard<std::mutex> l (lock);
        d = device;
    }
    if (d != nullptr)
        d->sendInputReport (consoleReplyReport, data);
}

void ConsoleOsInstall::handleOutput (const std::vector<uint8_t>& report)
{
    // Byte 0 is the report id and byte 1 the command letter. Other reports are ignored and do not
    // enter the log.
    if (report.size() < 2 || report[0] != 1)
        return;
    const auto letter = (char)report[1];
    {
        const std::lock_guard<std::mutex> l (lock);
        log += letter;
    }
    switch (letter)
    {
    case 'V':
        answer ('A', options.volumeSerialText);
        break;
    case 'M':
        if (answerM.load() != 0)
            answer ((uint8_t)answerM.load());
        // 0 withholds the answer but still mounts, like a console whose reply got lost. Any other
        // letter than 'A' is sent as a refusal and leaves the drive as it was.
        if (answerM.load() == 'A' || answerM.load() == 0)
            if (mountOnMassStorage.load())
                mountDrive();
        break;
    case 'U':
    {
        // Files and mount state are captured before the answer goes out and before
        // leaveAndReturn() unmounts the drive. Only the top level of the folder is read, not its
        // subfolders.
        std::map<juce::String, juce::MemoryBlock> files;
        for (const auto& f : drive.findChildFiles (juce::File::findFiles, false))
        {
            juce::MemoryBlock bytes;
            f.loadFileAsData (bytes);
            files[f.getFileName()] = std::move (bytes);
        }
        {
            const std::lock_guard<std::mutex> l (lock);
            installSeen = true;
            mountedAtInstall = mounted;
            installFiles = std::move (files);
        }
        if (answerU.load() != 0)
            answer ((uint8_t)answerU.load());
        // Uses the same rule as 'M': with 'N', for example, the refusal is sent and the console
        // stays plugged in, though sawInstall() is already true.
        if (answerU.load() == 'A' || answerU.load() == 0)
            leaveAndReturn();
        break;
    }
    default:
        answer ('A');
        break;
    }
}

void ConsoleOsInstall::leaveAndReturn()
{
    // The thread is joined only in the destructor, so this stays true after the console has
    // returned: one object goes through one install.
    if (returning.joinable())
        return; // installing already
    // A separate thread lets the handler return at once; otherwise the host's write would last for
    // the whole absence.
    returning = std::thread ([this]
                             {
                                 unplugHid();
                                 unmountDrive();
                                 const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (options.returnAfterMs);
                                 // Sleeps in 5 ms steps so that the destructor need not wait for
                                 // all of returnAfterMs.
                                 while (std::chrono::steady_clock::now() < until && !stopping.load())
                                     std::this_thread::sleep_for (std::chrono::milliseconds (5));
                                 // The console returns under a new path and without its drive; a
                                 // returnAs of 0 keeps the product id it started with.
                                 if (!stopping.load())
                                     plug (options.returnAs != 0 ? options.returnAs : options.productId, options.path + "-installed"); });
}
} // namespace emulators
