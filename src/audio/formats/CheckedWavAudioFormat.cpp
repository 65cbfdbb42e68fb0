/*
 * Parses a WAV file's chunks once, while the reader is being constructed, and then serves samples
 * straight from the stream by offset. The walk over the chunks records where the sample data lies,
 * takes the encoding from the format chunk, and turns the metadata chunks the caller asked for
 * into text values or a plain list of cue points. Counts and lengths come from the bytes present,
 * with the file's own counts as upper limits. Both ways of opening a file share one helper that
 * settles who deletes the stream on failure, and the free functions at the end recover this
 * reader's extra facts from a base class reference.
 */
#include "audio/formats/CheckedWavAudioFormat.h"

#include "audio/formats/WavChunkWalk.h"
#include "sync/BoundedXml.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace velk
{
namespace
{
uint16_t little16 (const uint8_t* p) noexcept
{
    return (uint16_t)(p[0] | (p[1] << 8));
}
// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter.
// Each byte is widened before its shift: a top byte of 0x80 or more shifted as an int would reach
// the sign bit.
uint32_t little32 (const uint8_t* p) noexcept
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
uint64_t little64 (const uint8_t* p) noexcept
{
    return (uint64_t)little32 (p) | ((uint64_t)little32 (p + 4) << 32);
}

/** Rates outside these are not recordings but damage: a reader at 1 Hz would make a
    converter produce 48000 samples for every one in the file. */
constexpr uint32_t minWavSampleRate = 1000;
constexpr uint32_t maxWavSampleRate = 768000;

/** The fixed part of a "bext" chunk, before the coding history. */
constexpr size_t bextFixedBytes = 602;

/** The two sub-format GUIDs of WAVE_FORMAT_EXTENSIBLE read as PCM and the one read as
    float, without their common first four bytes' format code. */
constexpr uint8_t pcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
constexpr uint8_t floatGuid[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
constexpr uint8_t ambisonicPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x21, 0x07, 0xd3, 0x11, 0x86, 0x44, 0xc8, 0xc1, 0xca, 0x00, 0x00, 0x00};

/** Text of a fixed field or a chunk: up to its first zero byte, as UTF-8 when it is valid
    UTF-8 and byte for byte (Latin-1) otherwise, so no byte sequence reaches a decoder
    that could read past it. */
juce::String textOf (const uint8_t* data, size_t size)
{
    // An empty chunk's block has no bytes at all to look at.
    if (size == 0)
        return {};
    // A field filled to its last byte has no terminator, so the search stops at the given size and
    // the whole field is then the text.
    const auto* end = static_cast<const uint8_t*> (std::memchr (data, 0, size));
    const auto length = end != nullptr ? (size_t)(end - data) : size;
    const auto* text = reinterpret_cast<const char*> (data);
    if (isValidUtf8 (text, length))
        return juce::String::fromUTF8 (text, (int)length);
    // Each Latin-1 byte of 0x80 or more becomes two UTF-8 bytes, hence the doubled reserve. For
    // example 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, which is the UTF-8 form of the
    // same character.
    std::string latin;
    latin.reserve (length * 2);
    for (size_t i = 0; i < length; ++i)
    {
        if (data[i] < 0x80)
        {
            latin += (char)data[i];
        }
        else
        {
            latin += (char)(0xC0 | (data[i] >> 6));
            latin += (char)(0x80 | (data[i] & 0x3F));
        }
    }
    return juce::String::fromUTF8 (latin.data(), (int)latin.size());
}

/** A chunk name of four letters, digits or spaces (a "LIST" "INFO" key); empty otherwise. */
juce::String infoKeyOf (const uint8_t* p)
{
    for (int i = 0; i < 4; ++i)
        if (!juce::CharacterFunctions::isLetterOrDigit ((char)p[i]) && p[i] != ' ')
            return {};
    return juce::String (reinterpret_cast<const char*> (p), 4);
}

// Reader over one WAV stream. The base class owns the stream and deletes it on destruction unless
// its input pointer is cleared first. An object whose parse failed is only good for being asked
// whether it is readable and then destroyed.
class CheckedWavReader : public juce::AudioFormatReader
{
public:
    CheckedWavReader (juce::InputStream* source, CheckedWavAudioFormat::Metadata metadataWanted)
        : juce::AudioFormatReader (source, "WAV file")
        , wanted (metadataWanted)
    {
        sampleRate = 0.0;
        numChannels = 0;
        bitsPerSample = 0;
        lengthInSamples = 0;
        usesFloatingPointData = false;
        // Runs last because it fills the fields set above and relies on the wanted metadata being
        // stored already. Values gathered before a failure are not handed on.
        readable = parse();
        if (readable)
            metadataValues.addMap (values);
    }

    bool isReadable() const noexcept { return readable; }
    /** True when the "data" chunk claims more bytes than the file holds after it. */
    bool claimsMoreThanItHolds() const noexcept { return dataCut; }
    /** The cue points, when only they were asked for; nullptr otherwise. */
    const std::vector<WavCuePoint>* cuePointList() const noexcept { return wanted == CheckedWavAudioFormat::Metadata::cuePoints ? &cuePoints : nullptr; }

    // Fills the destination with 32-bit values, integer or float as the format says. Frames past
    // the end of the data come out as zeros, and the stream is repositioned on each call, so calls
    // may come in any order of position.
    bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        // Takes numSamples by reference: it clears the destination when the request runs past the
        // end, then cuts the count to what is left. A request starting beyond the end leaves a
        // negative count, which the next test also catches.
        clearSamplesBeyondAvailableLength (destSamples, numDestChannels, startOffsetInDestBuffer,
                                           startSampleInFile, numSamples, lengthInSamples);
        if (numSamples <= 0)
            return true;

        // Frames are turned into bytes in 64 bits. In a stereo 24-bit file a frame is 6 bytes, so
        // frame 1000 starts 6000 bytes after the data start.
        input->setPosition (dataStart + startSampleInFile * bytesPerFrame);
        while (numSamples > 0)
        {
            // Holds 5760 bytes, or 1440 frames of 16-bit stereo, and only whole frames are read
            // into it. One frame must fit or the loop would never advance: at 32 bits that means a
            // channel limit of no more than 1440.
            constexpr int bufferBytes = 480 * 3 * 4;
            alignas (8) char buffer[bufferBytes];
            const auto frames = std::min (bufferBytes / bytesPerFrame, numSamples);
            const auto wanted = frames * bytesPerFrame;
            // A read error may come back as a negative count and is treated as nothing read. The
            // part not delivered is zeroed, so that leftover stack bytes are never converted into
            // samples.
            const auto got = std::max (0, input->read (buffer, wanted));
            if (got < wanted)
                std::memset (buffer + got, 0, (size_t)(wanted - got));
            copySamples (destSamples, startOffsetInDestBuffer, numDestChannels, buffer, frames);
            startOffsetInDestBuffer += frames;
            numSamples -= frames;
        }
        return true;
    }

private:
    // Sorted: handed on in key order, the framework's copy of them builds its own index
    // along one edge of its tree, twice as fast as in any other order.
    std::map<juce::String, juce::String> values;
    // Byte offset in the stream of the first "data" chunk's body.
    juce::int64 dataStart = 0;
    // Bytes of one sample across all channels. It stays 0 until a format chunk is accepted and is
    // at least 1 from then on.
    int bytesPerFrame = 0;
    bool readable = false;
    bool dataCut = false;
    std::vector<WavCuePoint> cuePoints;
    // These two counters both limit how many labels and notes are kept and number their keys from
    // 0.
    int cueLabels = 0;
    int cueNotes = 0;
    // Counts entries stored, not distinct keys: a repeated key uses up the allowance again
    // although it replaces the earlier value.
    int infoValues = 0;
    const CheckedWavAudioFormat::Metadata wanted;

    /** Returns true for the chunks whose values are asked for ("fmt " always). */
    bool isWanted (uint32_t id) const noexcept
    {
        using Metadata = CheckedWavAudioFormat::Metadata;
        // Sampler, "LIST" and "axml" chunks are read only when everything is wanted. The format
        // chunk has to pass in every mode, since parsing fails without it.
        return id == fourCC ("fmt ") || wanted == Metadata::all || (wanted == Metadata::broadcastWave && (id == fourCC ("bext") || id == fourCC ("iXML"))) || (wanted == Metadata::cuePoints && id == fourCC ("cue "));
    }

    // Spreads interleaved frames over the destination channels. The framework's helper skips null
    // destinations and clears those beyond the file's channel count. Integers are scaled to the
    // full 32-bit range, so a 16-bit 0x1234 becomes 0x12340000.
    void copySamples (int* const* dest, int destOffset, int destChannels, const void* source, int frames) const
    {
        using namespace juce;
        const auto channels = (int)numChannels;
        switch (bitsPerSample)
        {
        case 8:
            ReadHelper<AudioData::Int32, AudioData::UInt8, AudioData::LittleEndian>::read (dest, destOffset, destChannels, source, channels, frames);
            break;
        case 16:
            ReadHelper<AudioData::Int32, AudioData::Int16, AudioData::LittleEndian>::read (dest, destOffset, destChannels, source, channels, frames);
            break;
        case 24:
            ReadHelper<AudioData::Int32, AudioData::Int24, AudioData::LittleEndian>::read (dest, destOffset, destChannels, source, channels, frames);
            break;
        // Only 32-bit samples get here, because readFormat refuses every other size. Floats are
        // stored as their bit patterns in the int buffers, which callers tell apart by
        // usesFloatingPointData.
        default:
            if (usesFloatingPointData)
                ReadHelper<AudioData::Float32, AudioData::Float32, AudioData::LittleEndian>::read (dest, destOffset, destChannels, source, channels, frames);
            else
                ReadHelper<AudioData::Int32, AudioData::Int32, AudioData::LittleEndian>::read (dest, destOffset, destChannels, source, channels, frames);
            break;
        }
    }

    // Walks all chunks to the end, since metadata may follow the samples and the data may come
    // before the format. False means the stream is not a WAV file this reader can read.
    bool parse()
    {
        WavChunkWalk walk (*input);
        if (!walk.isWave())
            return false;

        bool haveFormat = false, haveData = false;
        juce::int64 dataBytes = 0;
        WavChunk chunk;
        juce::MemoryBlock block;
        while (walk.next (chunk))
        {
            if (chunk.id == fourCC ("data"))
            {
                // The first "data" chunk is the one played; later ones are passed over. The byte
                // count is what the file holds, not what the chunk header claims.
                if (!haveData)
                {
                    haveData = true;
                    dataStart = chunk.bodyOffset;
                    dataBytes = chunk.bytesInFile;
                    dataCut = !chunk.isWhole();
                }
                continue;
            }
            // "ds64" is the walk's own. A chunk not asked for, one the file does not hold
            // whole, or one larger than metadata ever is, is passed over unread.
            if (chunk.id == fourCC ("ds64") || !isWanted (chunk.id) || !walk.readBody (chunk, block, maxWavMetadataChunkBytes))
                continue;
            // Points into a block that is used again for the next chunk, so the functions below
            // must copy whatever they keep.
            const auto* bytes = static_cast<const uint8_t*> (block.getData());
            const auto size = block.getSize();
            if (chunk.id == fourCC ("fmt "))
            {
                // The first format chunk read settles the format. A second one must not change the
                // frame size that the length and offsets depend on.
                if (haveFormat)
                    continue;
                haveFormat = true;
                if (!readFormat (bytes, size))
                    return false;
            }
            else
            {
                readMetadataChunk (chunk.id, bytes, size);
            }
        }

        // Also guards the division below, as the frame size is still 0 without a format chunk.
        if (!haveFormat)
            return false;
        // A trailing partial frame is dropped: 1003 bytes at 4 bytes a frame give 250 frames. A
        // file without a "data" chunk still opens, with length 0.
        lengthInSamples = haveData ? dataBytes / bytesPerFrame : 0;
        if (cueLabels > 0)
            values["NumCueLabels"] = juce::String (cueLabels);
        if (cueNotes > 0)
            values["NumCueNotes"] = juce::String (cueNotes);
        // Set after the walk, so that it appears only beside at least one real value.
        if (!values.empty())
            values["MetaDataSource"] = "WAV";
        return true;
    }

    /** Takes the "fmt " chunk: false for an encoding, a channel count or a rate this reader
        does not read. */
    bool readFormat (const uint8_t* p, size_t size)
    {
        if (size < 16)
            return false;
        const auto tag = little16 (p);
        const auto channels = little16 (p + 2);
        const auto rate = little32 (p + 4);
        // The byte rate at offset 8 and the block alignment at offset 12 are passed over; the
        // frame size is worked out from the channels and bits instead.
        const auto bits = little16 (p + 14);
        if (channels == 0 || channels > maxWavChannels || rate < minWavSampleRate || rate > maxWavSampleRate)
            return false;

        bool isFloat = tag == 3;
        // The extensible form names its encoding by a GUID at bytes 24 to 39, hence the 40 bytes
        // required. The channel mask sits just before it, at byte 20.
        if (tag == 0xFFFE)
        {
            if (size < 40)
                return false;
            values["ChannelMask"] = juce::String ((int)little32 (p + 20));
            const auto* guid = p + 24;
            if (std::memcmp (guid, floatGuid, 16) == 0)
                isFloat = true;
            else if (std::memcmp (guid, pcmGuid, 16) != 0 && std::memcmp (guid, ambisonicPcmGuid, 16) != 0)
                return false;
        }
        else if (tag != 1 && tag != 3)
        {
            return false;
        }
        // Float is accepted at 32 bits only, so a 64-bit float file is refused. The four integer
        // sizes match the cases in copySamples and must be kept in step with them.
        if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
            return false;

        // The reader's fields change only once every check has passed. For 2 channels of 24 bits
        // the frame is 2 * 24 / 8 = 6 bytes.
        numChannels = channels;
        sampleRate = rate;
        bitsPerSample = bits;
        usesFloatingPointData = isFloat;
        bytesPerFrame = (int)channels * bits / 8;
        return true;
    }

    // Hands a chunk's body to its parser. A "LIST" needs 4 bytes for its type before the rest is
    // measured, since size - 4 would wrap round for a shorter one. UTF-8 validity is tested on the
    // raw bytes, because textOf turns invalid text into valid UTF-8 and would hide the difference.
    void readMetadataChunk (uint32_t id, const uint8_t* p, size_t size)
    {
        if (id == fourCC ("bext"))
            readBext (p, size);
        else if (id == fourCC ("cue "))
            readCuePoints (p, size);
        else if (id == fourCC ("smpl"))
            readSampler (p, size);
        else if (id == fourCC ("LIST") && size >= 4)
            readList (little32 (p), p + 4, size - 4);
        else if (id == fourCC ("iXML"))
            readIxml (textOf (p, size), isValidUtf8 (reinterpret_cast<const char*> (p), size));
        else if (id == fourCC ("axml") && isValidUtf8 (reinterpret_cast<const char*> (p), size))
            readAxml (textOf (p, size));
    }

    void readBext (const uint8_t* p, size_t size)
    {
        // A short chunk reads as if the rest of its fixed part were zeros.
        juce::HeapBlock<uint8_t> whole (std::max (size, bextFixedBytes), true);
        if (size > 0)
            std::memcpy (whole.get(), p, size);
        // The fields lie end to end: 256, 32, 32, 10 and 8 bytes bring the 64-bit time reference
        // to offset 338. The coding history starts after the fixed part and is empty when the
        // chunk ends there or sooner.
        const auto* b = whole.get();
        values[juce::WavAudioFormat::bwavDescription] = textOf (b, 256);
        values[juce::WavAudioFormat::bwavOriginator] = textOf (b + 256, 32);
        values[juce::WavAudioFormat::bwavOriginatorRef] = textOf (b + 288, 32);
        values[juce::WavAudioFormat::bwavOriginationDate] = textOf (b + 320, 10);
        values[juce::WavAudioFormat::bwavOriginationTime] = textOf (b + 330, 8);
        values[juce::WavAudioFormat::bwavTimeReference] = juce::String ((juce::int64)little64 (b + 338));
        values[juce::WavAudioFormat::bwavCodingHistory] = size > bextFixedBytes ? textOf (b + bextFixedBytes, size - bextFixedBytes) : juce::String();
    }

    void readCuePoints (const uint8_t* p, size_t size)
    {
        if (size < 4)
            return;
        // Only the cue points the chunk really holds count, whatever its count says.
        const auto count = (size_t)std::min<uint64_t> ({little32 (p), (size - 4) / 24, (uint64_t)maxWavCuePoints});
        // A 100-byte chunk has room for (100 - 4) / 24 = 4 cue points, so a claimed million still
        // gives 4.
        values["NumCuePoints"] = juce::String ((int)count);
        // In the order of the six 32-bit words of a 24-byte cue record; the position in this list
        // is the word's index.
        static const char* const fields[] = {"Identifier", "Order", "ChunkID", "ChunkStart", "BlockStart", "Offset"};
        const bool onlyMarkers = wanted == CheckedWavAudioFormat::Metadata::cuePoints;
        if (onlyMarkers)
        {
            // The markers' reader takes them as numbers: no text value per cue point.
            cuePoints.clear();
            cuePoints.reserve (count);
            // Keeps the first word, the identifier, and the sixth, at byte 20, which is the sample
            // offset.
            for (size_t i = 0; i < count; ++i)
                cuePoints.push_back ({little32 (p + 4 + i * 24), little32 (p + 4 + i * 24 + 20)});
            return;
        }
        for (size_t i = 0; i < count; ++i)
        {
            const auto* cue = p + 4 + i * 24;
            // Keys run from "Cue0Identifier" upwards, and every field, the chunk ID included, is
            // written as an unsigned decimal number.
            const auto prefix = "Cue" + juce::String ((int)i);
            for (int f = 0; f < 6; ++f)
                values[prefix + fields[f]] = juce::String (little32 (cue + f * 4));
        }
    }

    void readSampler (const uint8_t* p, size_t size)
    {
        // A short chunk reads as if the rest of its fixed part were zeros; only the loops the
        // chunk holds count.
        constexpr size_t fixedBytes = 36;
        juce::HeapBlock<uint8_t> whole (std::max (size, fixedBytes), true);
        if (size > 0)
            std::memcpy (whole.get(), p, size);
        // Nine 32-bit words make up the 36 fixed bytes, so the order here must follow the chunk's
        // layout.
        static const char* const fields[] = {"Manufacturer", "Product", "SamplePeriod", "MidiUnityNote", "MidiPitchFraction", "SmpteFormat", "SmpteOffset", "NumSampleLoops", "SamplerData"};
        for (int f = 0; f < 9; ++f)
            values[fields[f]] = juce::String (little32 (whole.get() + f * 4));
        // The loop count is the word at byte 28. An 84-byte chunk holds at most (84 - 36) / 24 = 2
        // loops, whatever that word says.
        const auto loops = size > fixedBytes ? std::min<uint64_t> ({little32 (p + 28), (size - fixedBytes) / 24, (uint64_t)maxWavCuePoints}) : 0;
        // Replaces the raw count stored by the loop above, so readers of the values never look for
        // loops that have no entries.
        values["NumSampleLoops"] = juce::String ((int)loops);
        static const char* const loopFields[] = {"Identifier", "Type", "Start", "End", "Fraction", "PlayCount"};
        for (size_t i = 0; i < loops; ++i)
            for (int f = 0; f < 6; ++f)
                values["Loop" + juce::String ((int)i) + loopFields[f]] = juce::String (little32 (p + fixedBytes + i * 24 + (size_t)f * 4));
    }

    void readList (uint32_t type, const uint8_t* p, size_t size)
    {
        // The list type is accepted in upper or lower case for "INFO"; list types other than these
        // and "adtl" are ignored.
        const bool info = type == fourCC ("INFO") || type == fourCC ("info");
        if (!info && type != fourCC ("adtl"))
            return;
        walkSubChunks (p, size, [this, info] (uint32_t subId, const uint8_t* body, size_t subSize)
                       {
                           if (info)
                           {
                               if (infoValues >= maxWavInfoValues)
                                   return;
                               // The key is the sub-chunk's own four characters, which stand 8
                               // bytes before its body, ahead of the 4-byte size. This needs the
                               // body pointer to lie inside the list's own bytes.
                               const auto key = infoKeyOf (body - 8);
                               if (key.isNotEmpty())
                               {
                                   ++infoValues;
                                   values[key] = textOf (body, subSize);
                               }
                           }
                           else if ((subId == fourCC ("labl") || subId == fourCC ("note")) && subSize >= 4)
                           {
                               // Labels and notes share one layout, a 4-byte cue identifier and
                               // then text, and differ only in counter and prefix. The first label
                               // gives "CueLabel0Identifier" and "CueLabel0Text".
                               auto& index = subId == fourCC ("labl") ? cueLabels : cueNotes;
                               if (index < maxWavCuePoints)
                               {
                                   const auto prefix = (subId == fourCC ("labl") ? "CueLabel" : "CueNote") + juce::String (index++);
                                   values[prefix + "Identifier"] = juce::String (little32 (body));
                                   values[prefix + "Text"] = textOf (body + 4, subSize - 4);
                               }
                           } });
    }

    void readIxml (const juce::String& text, bool utf8)
    {
        if (!utf8)
            return;
        // The raw text is kept even when it does not parse as XML or has another root element.
        values["IXML"] = text;
        const auto root = parseBoundedXml (text);
        if (root == nullptr || !root->hasTagName ("BWFXML"))
            return;
        if (const auto* version = root->getChildByName (juce::WavAudioFormat::aswgVersion))
            values[juce::WavAudioFormat::aswgVersion] = version->getAllSubText();
        // Each child element's tag name becomes a key of its own, so a repeated tag keeps the text
        // of its last occurrence.
        if (const auto* aswg = root->getChildByName ("ASWG"))
            for (const auto* entry : aswg->getChildIterator())
                if (!entry->isTextElement())
                    values[entry->getTagName()] = entry->getAllSubText();
    }

    // Looks for the recording code along one fixed path of elements, and stores nothing if a step
    // of it is missing.
    void readAxml (const juce::String& text)
    {
        const auto root = parseBoundedXml (text);
        if (root == nullptr || !root->hasTagName ("ebucore:ebuCoreMain"))
            return;
        const auto* core = root->getChildByName ("ebucore:coreMetadata");
        const auto* identifier = core != nullptr ? core->getChildByName ("ebucore:identifier") : nullptr;
        const auto* dc = identifier != nullptr ? identifier->getChildByName ("dc:identifier") : nullptr;
        if (dc == nullptr)
            return;
        // The prefix is matched in any case and left out of the result: "isrc:XX1234567890" gives
        // "XX1234567890". Text without the prefix gives an empty string and is not stored.
        const auto isrc = dc->getAllSubText().fromFirstOccurrenceOf ("ISRC:", false, true);
        if (isrc.isNotEmpty())
            values[juce::WavAudioFormat::riffInfoSource] = values[juce::WavAudioFormat::internationalStandardRecordingCode] = isrc;
    }
};
} // namespace

namespace
{
juce::AudioFormatReader* openCheckedReader (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails, CheckedWavAudioFormat::Metadata wanted)
{
    if (sourceStream == nullptr)
        return nullptr;
    // From here the reader owns the stream, so every way out either hands the reader on or decides
    // what becomes of the stream.
    auto reader = std::make_unique<CheckedWavReader> (sourceStream, wanted);
    if (reader->isReadable())
        return reader.release();
    // Clearing the pointer leaves the stream with the caller; otherwise the reader, destroyed on
    // return, deletes it.
    if (!deleteStreamIfOpeningFails)
        reader->input = nullptr;
    return nullptr;
}
} // namespace

juce::AudioFormatReader* CheckedWavAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    return openCheckedReader (sourceStream, deleteStreamIfOpeningFails, Metadata::all);
}

// Always takes the stream over: it is deleted when opening fails, so the caller must not use or
// delete it afterwards.
std::unique_ptr<juce::AudioFormatReader> CheckedWavAudioFormat::createReaderWithMetadata (juce::InputStream* sourceStream, Metadata wanted)
{
    return std::unique_ptr<juce::AudioFormatReader> (openCheckedReader (sourceStream, true, wanted));
}

// The list belongs to the reader and is valid only while that lives. An empty list means the file
// was read for cue points and gave none; nullptr means another kind of reader or another choice of
// metadata.
const std::vector<WavCuePoint>* cuePointsOf (const juce::AudioFormatReader& reader)
{
    const auto* wav = dynamic_cast<const CheckedWavReader*> (&reader);
    return wav != nullptr ? wav->cuePointList() : nullptr;
}

// The reader's length is already cut to the data present, so this is how a caller can tell a
// truncated file from a complete one. Readers of another type give false.
bool claimsMoreThanItHolds (const juce::AudioFormatReader& reader)
{
    const auto* wav = dynamic_cast<const CheckedWavReader*> (&reader);
    return wav != nullptr && wav->claimsMoreThanItHolds();
}

juce::MemoryMappedAudioFormatReader* CheckedWavAudioFormat::createMemoryMappedReader (juce::FileInputStream* stream)
{
    // The stream is handed over with the call, so it is deleted here although no reader is made.
    delete stream;
    return nullptr;
}
} // namespace velk
