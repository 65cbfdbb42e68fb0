// Update packages are downloaded zip files: the wireless units' firmware packages, whose
// entries are Intel HEX images (or raw OTA images sent block by block), and this program's
// own package, which is unpacked into a folder of its own. Whatever the bytes, reading a
// package and its entries must neither crash nor read out of bounds, an image that reads
// must give ordered page-aligned sectors, and an unpack that was allowed must write nothing
// outside its folder.
#include "update/CorvaneAppUpdater.h"
#include "update/WirelessUpdateProtocol.h"

#include <unistd.h>

#include <vector>

namespace
{
/** This process's own scratch folder: the unpack folder is two levels inside it, so an
    entry that escaped by a ".." shows as a stray file beside it. */
juce::File packageScratchFolder()
{
    static const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                         .getChildFile ("corvane-fuzz-package-" + juce::String ((int)::getpid()));
    return folder;
}

void checkWirelessImage (juce::InputStream& entry)
{
    const auto image = readWirelessHexImage (entry);
    if (image.problem.isNotEmpty() && !image.sectors.empty())
        __builtin_trap();
    uint32_t lastEnd = 0;
    for (const auto& sector : image.sectors)
    {
        // Ascending, never overlapping, each within its own pages.
        if (sector.bytes.empty() || sector.startAddress < lastEnd || sector.startAddress != sector.firstPage * 256 || sector.endAddress < sector.startAddress || sector.endAddress - sector.startAddress != sector.bytes.size())
            __builtin_trap();
        lastEnd = sector.endAddress;
        const auto aligned = alignedToPages (sector);
        if (aligned.bytes.size() % 256 != 0 || aligned.bytes.size() < sector.bytes.size())
            __builtin_trap();
    }
}

void readBlockwise (juce::InputStream& entry)
{
    // As the OTA updaters send an image: blocks from their offsets, the last one short.
    const auto total = entry.getTotalLength();
    if (total <= 0)
        return;
    std::vector<uint8_t> block (1536);
    for (juce::int64 at = 0; at < total && at < 64 * 1536; at += 1536)
    {
        if (!entry.setPosition (at))
            return;
        const auto wanted = (int)std::min<juce::int64> (1536, total - at);
        if (entry.read (block.data(), wanted) > wanted)
            __builtin_trap();
    }
}

void checkUnpack (juce::ZipFile& package)
{
    if (!isSafeAppPackage (package))
        return;
    const auto scratch = packageScratchFolder();
    const auto unpackFolder = scratch.getChildFile ("within").getChildFile ("unpack");
    scratch.deleteRecursively();
    unpackFolder.createDirectory();
    (void)extractAppPackage (package, unpackFolder);

    const auto beside = scratch.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    const auto within = scratch.getChildFile ("within").findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    const bool stray = beside.size() != 1 || within.size() != 1;
    scratch.deleteRecursively();
    if (stray)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Opened over a stream, as the wireless updaters open a download.
    auto package = std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (data, size, false), true);

    for (int i = 0; i < package->getNumEntries() && i < 16; ++i)
    {
        if (package->getEntry (i) == nullptr)
            __builtin_trap();
        if (std::unique_ptr<juce::InputStream> entry (package->createStreamForEntry (i)); entry != nullptr)
            checkWirelessImage (*entry);
        if (std::unique_ptr<juce::InputStream> entry (package->createStreamForEntry (i)); entry != nullptr)
            readBlockwise (*entry);
    }

    checkUnpack (*package);
    return 0;
}
