#include "DeskHostileFiles.h"

#include "core/ZantorShowImporter.h"

#include "AudioPeers.h"
#include "HostileMedia.h"
#include "Mp3SineFiles.h"
#include "emulators/audio/HostileLengthFiles.h"
#include "emulators/audio/HostileWavFiles.h"
#include "emulators/audio/RecordingFolderBuilder.h"
#include "emulators/switcher/SwitcherOscServer.h"

#include <unistd.h>

namespace desk
{
namespace
{
using Bytes = std::vector<uint8_t>;

bool write (const juce::File& file, const Bytes& bytes)
{
    return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithData (bytes.data(), bytes.size());
}

bool writeText (const juce::File& file, const std::string& text)
{
    return write (file, Bytes (text.begin(), text.end()));
}

Bytes bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

/** A valid 1x1 PNG followed by `zeros` bytes of zeros, the zeros a hole of the file. */
bool pixelAndZeros (const juce::File& file, juce::int64 zeros)
{
    const auto png = testing_support::onePixelPng();
    return write (file, png) && ::truncate (file.getFullPathName().toRawUTF8(), (off_t)(png.size() + (size_t)zeros)) == 0;
}

/** 20 s of sox's two-channel tone (many audio pages) with its last granule at 2^31: opened at
    its granule, it lasted 10.1 h. */
bool raisedGranuleOgg (const juce::File& file)
{
    const auto made = file.getSiblingFile (file.getFileNameWithoutExtension() + "-made.ogg");
    const bool ran = testing_support::runPeer ({"sox", "-n", "-r", "48000", "-c", "2", made.getFullPathName(), "synth", "20", "sine", "440", "gain", "-3"}).ok();
    const auto good = bytesOf (made);
    made.deleteFile();
    const auto pages = emulators::hostile::oggPages (good);
    return ran && pages.size() > 10 && write (file, emulators::hostile::withGranuleAt (good, pages.back(), uint64_t{1} << 31));
}

/** A 10 s MP3 cut in half: its information frame still counts 10 s. */
bool mp3CutInHalf (const juce::File& file)
{
    if (!file.getParentDirectory().createDirectory().wasOk() || !testing_support::writeMp3SineWithoutSideFile (file, 10.0, 0.5f))
        return false;
    auto bytes = bytesOf (file);
    bytes.resize (bytes.size() / 2);
    return write (file, bytes);
}

// What the readers' makers hold, in seconds at 48 kHz.
constexpr int renumberedFrames = 20;
constexpr uint32_t renumberedBlock = 4096;
constexpr double renumberedSeconds = renumberedFrames * (double)renumberedBlock / 48000.0;
constexpr size_t bombBytes = 1024 * 1024;
// Every frame 65536 samples; a frame of 8 constant channels takes 35 bytes (flacBomb).
const double bombSeconds = (double)(bombBytes / 36) * 65536.0 / 48000.0;
// A Vorbis stream may end on one long block past its last granule.
constexpr double oggSeconds = 20.0 + 2048.0 / 48000.0;
constexpr double mp3Seconds = 5.0 + 4.0 * 1152.0 / 48000.0;

const auto flacOfElevenHours = [] (const juce::File& f)
{ return write (f, emulators::hostile::flacBomb (bombBytes)); };
const auto flacRenumbered = [] (const juce::File& f)
{ return write (f, emulators::hostile::flacWithLastFrameRenumbered (renumberedFrames, renumberedBlock)); };
const auto pipe = [] (const juce::File& f)
{ return emulators::hostile::makePipe (f); };
const auto manyScans = [] (const juce::File& f)
{ return write (f, testing_support::manyScansJpeg (20000)); };
const auto textClaims2GB = [] (const juce::File& f)
{ return write (f, testing_support::pngClaimingChunk ("tEXt")); };
const auto pixelThen64MB = [] (const juce::File& f)
{ return pixelAndZeros (f, 64 * 1024 * 1024); };
const auto playlistNamingItself = [] (const juce::File& f)
{ return writeText (f, testing_support::hlsPlaylistNaming (f.getFullPathName().toStdString())); };
} // namespace

std::vector<HostileFile> hostileFiles()
{
    const bool sox = testing_support::peerInstalled ("sox");
    const auto image = juce::String ("Invalid image"), video = juce::String ("Unsupported video format");
    std::vector<HostileFile> files{
        // The recordings folder: each lists at what its bytes hold, or not at all.
        {HostilePlace::recordings, "REC00093.UGG", [] (const juce::File& f)
         {
             const auto peaks = emulators::recordings::egg (0, 0);
             return write (f, emulators::hostile::uggOfFalsePages (1024 * 1024)) && f.getSiblingFile ("PEA00093.EGG").replaceWithData (peaks.getData(), peaks.getSize());
         },
         1.0},
        {HostilePlace::recordings, "Count zero.flac", flacOfElevenHours, bombSeconds},
        {HostilePlace::recordings, "Renumbered.flac", flacRenumbered, renumberedSeconds},
        {HostilePlace::recordings, "Cut in half.mp3", mp3CutInHalf, mp3Seconds},
        {HostilePlace::recordings, "RF64 of 84 bytes.wav", [] (const juce::File& f)
         {
             const auto b = emulators::hostile::rf64ClaimingTwoToTheSixtyFour();
             return f.replaceWithData (b.getData(), b.getSize());
         }},
        {HostilePlace::recordings, "Pipe.wav", pipe},
        {HostilePlace::recordings, "Good Take.wav", [] (const juce::File& f)
         { return emulators::recordings::sineWav (f, 48000.0, 96000, 440.0).existsAsFile(); },
         2.0,
         {},
         true},

        // The show page's logo: each refused before anything is uploaded.
        {HostilePlace::logo, "Many scans.jpg", manyScans, -1, image},
        {HostilePlace::logo, "Text claims 2 GB.png", textClaims2GB, -1, image},
        {HostilePlace::logo, "Pixel then 64 MB.png", pixelThen64MB, -1, image},

        // Dropped in the media library: refused without opening what they name.
        {HostilePlace::media, "Playlist.mp4", playlistNamingItself, -1, video},
        {HostilePlace::media, "Manifest.mp4", [] (const juce::File& f)
         {
             const auto feed = f.getSiblingFile ("feed");
             return (feed.exists() || emulators::hostile::makePipe (feed)) && writeText (f, testing_support::dashManifestNaming (feed.getFullPathName().toStdString()));
         },
         -1, video},

        // Show folders: a show whose media and logo are hostile imports without them (each
        // named with its reason); a show file that is a named pipe is no show.
        {HostilePlace::show, "Hostile Show/Hostile Show.zantorx", [] (const juce::File& f)
         { return writeText (f, emulators::SwitcherOscServer::fixtureText ("show.xml").toStdString()); },
         0.0},
        {HostilePlace::show, "Hostile Show/Playlist.mp4", playlistNamingItself, -1, "Playlist.mp4: " + video},
        {HostilePlace::show, "Hostile Show/logos/Many scans.jpg", manyScans, -1, "logos/Many scans.jpg: " + image},
        {HostilePlace::show, "Pipe Show/Pipe Show.zantorx", pipe, -1, ZantorShowImporter::invalidFolderText()},

        // A pad's sound: a sound lands at what its bytes hold; what cannot be a sound is refused.
        {HostilePlace::padSound, "Renumbered.flac", flacRenumbered, renumberedSeconds},
        {HostilePlace::padSound, "Cut in half.mp3", mp3CutInHalf, mp3Seconds},
        // Without a count, the framework's reader decoded the whole file to count it. (The
        // megabyte of 8-channel frames above holds 11 hours, 46 GB once converted for a pad:
        // the desk's pad storage is the computer's disk, so what it is told depends on that
        // disk's free space, and it is left out here.)
        {HostilePlace::padSound, "Count zero.flac", [] (const juce::File& f)
         { return write (f, emulators::hostile::flacOfConstantFrames (2, renumberedFrames, renumberedBlock, 0)); },
         renumberedSeconds},
        // No sound at all: the page does not take the drop.
        {HostilePlace::padSound, "Pipe.wav", pipe},
    };
    if (sox)
    {
        files.push_back ({HostilePlace::recordings, "Raised granule.ogg", raisedGranuleOgg, oggSeconds});
        files.push_back ({HostilePlace::padSound, "Raised granule.ogg", raisedGranuleOgg, oggSeconds});
    }
    return files;
}

juce::StringArray makeHostileFiles (HostilePlace place, const juce::File& folder)
{
    folder.createDirectory();
    juce::StringArray failed;
    for (const auto& file : hostileFiles())
        if (file.place == place && !file.make (folder.getChildFile (file.name)))
            failed.add (file.name);
    return failed;
}
} // namespace desk
