#pragma once

#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "emulators/audio/UggRecordingBuilder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// Writes the folders the recordings page lists, as the devices leave them: ".UGG" PCM
// recordings with their ".EGG" companions, WAV files with a broadcast-wave chunk, MP3
// files, and a console's show storage ("Tandrel") with recordings, "Meta.xml" and shows.
// A ".UGG"'s length comes from its page granules: its pages carry no samples, so a long
// recording costs 28 bytes a page of up to 60000 samples of silence.
namespace emulators::recordings
{
/** Registers the formats as the engine does: the device formats and MP3 first. */
inline void registerEngineFormats (juce::AudioFormatManager& formats)
{
    registerProgramAudioFormats (formats);
}

/** A ".UGG" holding 24-bit PCM whose pages give it `samples` samples at `rate`: a header
    page, a page without a body every 60000 samples (silence, as the reader delivers a page
    too short to hold its samples) and a closing page of one sample at the end of the
    stream. Every sample it claims can be read, as the reader steps at most 65536 samples a
    page. */
inline juce::MemoryBlock pcmUgg (int64_t samples, uint32_t rate = 48000)
{
    std::vector<uint8_t> header (28, 0);
    std::memcpy (header.data(), "PCM     ", 8);
    for (int i = 0; i < 4; ++i)
        header[(size_t)(16 + i)] = (uint8_t)(rate >> (8 * i));
    header[20] = 1; // granules count samples
    header[21] = 1; // mono
    juce::MemoryOutputStream out;
    out << ugg::page (0x02, 0, 0, {header});
    // A page without a full body starts a full page's samples (1360) before its granule.
    constexpr int64_t step = 60000;
    uint32_t sequence = 1;
    for (int64_t granule = 0; granule - 1360 < samples; granule += step)
        out << ugg::page (0x00, (uint64_t)granule, sequence++, {std::vector<uint8_t>()});
    out << ugg::page (0x04, (uint64_t)samples + 1, sequence, {std::vector<uint8_t> (3, 0)});
    return out.getMemoryBlock();
}

/** A 16-byte ".EGG" status record: one second of the recording; `user` marks it. */
inline std::vector<uint8_t> eggSecond (bool user, bool dropout = false)
{
    std::vector<uint8_t> r (16, 0);
    const uint16_t word = (uint16_t)((dropout ? 995 : 1000) | (user ? 0x0400 : 0));
    r[3] = (uint8_t)(word & 0xff);
    r[4] = (uint8_t)(word >> 8);
    return r;
}

/** An ".EGG" companion whose first and last pages carry the given granules, with one
    status record per second (a user marker in the seconds listed). */
inline juce::MemoryBlock egg (int64_t firstGranule, int64_t lastGranule, int seconds = 0, std::vector<int> userSeconds = {})
{
    std::vector<uint8_t> records;
    for (int s = 0; s < seconds; ++s)
    {
        const auto r = eggSecond (std::find (userSeconds.begin(), userSeconds.end(), s) != userSeconds.end());
        records.insert (records.end(), r.begin(), r.end());
    }
    auto rawPage = [] (uint8_t type, int64_t granule, uint32_t serial, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> lacing;
        size_t left = body.size();
        for (;;)
        {
            const auto n = (uint8_t)std::min<size_t> (left, 255);
            lacing.push_back (n);
            left -= n;
            if (n < 255)
                break;
        }
        juce::MemoryOutputStream out;
        out.write ("OggS", 4);
        out.writeByte (0);
        out.writeByte ((char)type);
        out.writeInt64 (granule);
        out.writeInt ((int)serial);
        out.writeInt (0);
        out.writeInt (0);
        out.writeByte ((char)lacing.size());
        out.write (lacing.data(), lacing.size());
        out.write (body.data(), body.size());
        return out.getMemoryBlock();
    };
    juce::MemoryOutputStream out;
    out << rawPage (0x02, firstGranule, 0, {0});
    out << rawPage (0x00, firstGranule + 1, 0, std::vector<uint8_t> ((size_t)juce::jmax (1, seconds * 16), 64));
    if (!records.empty())
        out << rawPage (0x00, firstGranule + 1, 1, records);
    out << rawPage (0x04, lastGranule, 0, {0});
    return out.getMemoryBlock();
}

inline juce::File put (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

/** A mono WAV of silence; with a time reference, a broadcast-wave chunk carrying it. */
inline juce::File wav (const juce::File& file, double rate, int samples, int bits = 16, juce::int64 timeReference = -1)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::StringPairArray metadata;
    if (timeReference >= 0)
        metadata = juce::WavAudioFormat::createBWAVMetadata ("take", "Velk", "ref", juce::Time (2026, 0, 2, 3, 4), timeReference, "");
    juce::WavAudioFormat format;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 1, bits, metadata, 0));
    stream.release();
    juce::AudioBuffer<float> silence (1, juce::jmax (1, samples));
    silence.clear();
    writer->writeFromAudioSampleBuffer (silence, 0, samples);
    return file;
}

/** A mono 16-bit WAV of `samples` samples of silence at `rate` with `markers` cue points
    (plain markers, none a dropout) spread evenly over it, the first at sample 0: a take
    with as many chapters. Written byte by byte: the framework's writer takes time that
    grows with the square of the cue count. */
inline juce::File markedWav (const juce::File& file, double rate, int samples, int markers)
{
    juce::MemoryOutputStream cues, body;
    cues.writeInt (markers);
    for (int i = 0; i < markers; ++i)
    {
        const auto at = (int)((juce::int64)samples * i / juce::jmax (1, markers));
        cues.writeInt (i + 1);
        cues.writeInt (at);
        cues.write ("data", 4);
        cues.writeInt (0);
        cues.writeInt (0);
        cues.writeInt (at);
    }
    const auto r = (int)rate;
    body.write ("WAVE", 4);
    body.write ("fmt ", 4);
    body.writeInt (16);
    body.writeShort (1);
    body.writeShort (1);
    body.writeInt (r);
    body.writeInt (r * 2);
    body.writeShort (2);
    body.writeShort (16);
    body.write ("cue ", 4);
    body.writeInt ((int)cues.getDataSize());
    body << cues.getMemoryBlock();
    body.write ("data", 4);
    body.writeInt (samples * 2);
    body.writeRepeatedByte (0, (size_t)samples * 2);
    juce::MemoryOutputStream whole;
    whole.write ("RIFF", 4);
    whole.writeInt ((int)body.getDataSize());
    whole << body.getMemoryBlock();
    return put (file, whole.getMemoryBlock());
}

/** A mono WAV of a sine at `frequency` Hz and half scale, with a broadcast-wave chunk whose
    time reference is `timeReference` samples: a recording with a waveform to draw. */
inline juce::File sineWav (const juce::File& file, double rate, int samples, double frequency, int bits = 24, juce::int64 timeReference = 0)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    const auto metadata = juce::WavAudioFormat::createBWAVMetadata ("take", "Velk", "ref", juce::Time (2026, 0, 2, 3, 4), timeReference, "");
    juce::WavAudioFormat format;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 1, bits, metadata, 0));
    if (writer == nullptr)
        return {};
    stream.release(); // the writer owns it now
    juce::AudioBuffer<float> sine (1, juce::jmax (1, samples));
    for (int i = 0; i < samples; ++i)
        sine.setSample (0, i, 0.5f * (float)std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));
    writer->writeFromAudioSampleBuffer (sine, 0, samples);
    return file;
}

/** A stereo WAV whose sample i is sampleAt (i) in both channels. */
inline juce::File stereoWav (const juce::File& file, double rate, int samples, const std::function<float (int)>& sampleAt, int bits = 24)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::WavAudioFormat format;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 2, bits, {}, 0));
    if (writer == nullptr)
        return {};
    stream.release(); // the writer owns it now
    juce::AudioBuffer<float> buffer (2, juce::jmax (1, samples));
    for (int i = 0; i < samples; ++i)
        buffer.setSample (0, i, sampleAt (i));
    buffer.copyFrom (1, 0, buffer, 0, 0, samples);
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}

/** An AIFF of silence: a readable format the consoles do not play. */
inline juce::File aiff (const juce::File& file, double rate, int samples)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::AiffAudioFormat format;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 1, 16, {}, 0));
    stream.release();
    juce::AudioBuffer<float> silence (1, samples);
    silence.clear();
    writer->writeFromAudioSampleBuffer (silence, 0, samples);
    return file;
}

/** An MP3 of silence. */
inline juce::File mp3 (const juce::File& file, double rate, int samples)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    velk::LAMEEncoderAudioFormat format;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 1, 16, {}, 0));
    stream.release();
    juce::AudioBuffer<float> silence (1, samples);
    silence.clear();
    writer->writeFromAudioSampleBuffer (silence, 0, samples);
    return file;
}

/** The "Meta.xml" of a show-storage recording. */
inline juce::File meta (const juce::File& folder, const juce::String& name, int colour, bool multichannel, const juce::String& showUuid)
{
    juce::XmlElement root ("cereal");
    auto* values = root.createNewChildElement ("value0");
    values->createNewChildElement ("name")->addTextElement (name);
    values->createNewChildElement ("colour")->addTextElement (juce::String (colour));
    values->createNewChildElement ("multichannel")->addTextElement (multichannel ? "true" : "false");
    values->createNewChildElement ("showUUID")->addTextElement (showUuid);
    const auto file = folder.getChildFile ("Meta.xml");
    folder.createDirectory();
    root.writeTo (file);
    return file;
}

/** A show of show storage: "shows/<name>" with its "uuid" and "icon" files. */
inline void show (const juce::File& storage, const juce::String& name, const juce::String& uuid, int icon)
{
    const auto folder = storage.getChildFile ("shows").getChildFile (name);
    folder.createDirectory();
    folder.getChildFile ("uuid").replaceWithText (uuid + "\n");
    folder.getChildFile ("icon").replaceWithText (juce::String (icon) + "\n");
}
} // namespace emulators::recordings
