#include "audio/formats/RecordingFileMetadata.h"

#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/WavChunkWalk.h"
#include "sync/BoundedXml.h"
#include "sync/RegularFile.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <string_view>
#include <vector>

namespace
{
// The locale's time format without its seconds field (and the separator before it).
juce::String timeFormatWithoutSeconds()
{
    juce::String format (nl_langinfo (T_FMT));
    if (format.isEmpty() || format == "%T")
        format = "%H:%M:%S";
    if (format == "%r")
        format = "%I:%M:%S %p";
    for (auto s : {":%S", ".%S", "%S"})
        format = format.replace (s, "");
    return format.trim();
}

juce::String formatTm (const std::tm& local, const juce::String& format)
{
    char buffer[128] = {};
    const auto n = std::strftime (buffer, sizeof (buffer), format.toRawUTF8(), &local);
    return juce::String::fromUTF8 (buffer, (int)n);
}
} // namespace

namespace
{
/** Returns the user's locale for this thread, loaded at its first use: loading it reads the
    locale files from disk, which a list of a thousand dates would otherwise do a thousand
    times. Freed when the thread ends. */
locale_t userLocaleOfThisThread()
{
    struct Holder
    {
        locale_t locale = newlocale (LC_ALL_MASK, "", (locale_t)0);
        ~Holder()
        {
            if (locale != (locale_t)0)
                freelocale (locale);
        }
    };
    thread_local Holder holder;
    return holder.locale;
}
} // namespace

juce::String formatLocalDateTime (juce::int64 millisecondsSince1970, bool withTime, int dateStyle)
{
    // The user's own formats, as the desktop shows them. The locale is switched for this
    // thread only: changing the process's locale would turn the decimal point of every
    // other thread's number formatting into the user's (a comma, in many places).
    const locale_t userLocale = userLocaleOfThisThread();
    const locale_t previous = userLocale != (locale_t)0 ? uselocale (userLocale) : (locale_t)0;

    const auto seconds = (std::time_t) (millisecondsSince1970 / 1000);
    std::tm local{};
    if (localtime_r (&seconds, &local) == nullptr)
    {
        local = {};
        local.tm_year = 0;
        local.tm_mday = 1;
    }

    auto text = formatTm (local, dateStyle == 1 ? juce::String ("%A, %-d %B %Y") : juce::String (nl_langinfo (D_FMT)));
    if (withTime)
        text << ", " << formatTm (local, timeFormatWithoutSeconds());
    if (userLocale != (locale_t)0)
        uselocale (previous);
    return text.removeCharacters ("?").trim();
}

double samplesAtRate (double position, double fromRate, double toRate)
{
    if (!(fromRate > 0.0) || !(toRate > 0.0) || fromRate == toRate)
        return position;
    return std::floor (position * toRate / fromRate);
}

MarkerList markersAtRate (const MarkerList& list, double rate)
{
    MarkerList converted = list;
    if (!(list.sampleRate > 0.0) || !(rate > 0.0))
        return converted;
    for (auto& m : converted.markers)
        m.position = samplesAtRate (m.position, list.sampleRate, rate);
    for (auto& r : converted.dropoutRanges)
    {
        r.start = samplesAtRate (r.start, list.sampleRate, rate);
        r.end = samplesAtRate (r.end, list.sampleRate, rate);
    }
    converted.sampleRate = rate;
    return converted;
}

juce::String formatDuration (float seconds, bool withTenths, bool forceHours)
{
    // Negative and non-finite durations (an unreadable file) show as zero.
    const double clamped = std::isfinite (seconds) && seconds > 0.0f ? (double)seconds : 0.0;
    const auto ms = (juce::int64)juce::jmin (clamped * 1000.0, 9.0e15);
    const auto h = ms / 3600000;
    const auto m = (ms - h * 3600000) / 60000;
    const auto restAfterMinutes = ms - h * 3600000 - m * 60000;
    const auto s = restAfterMinutes / 1000;
    const auto t = (restAfterMinutes - s * 1000) / 100;

    juce::String text;
    if (h > 0 || forceHours)
        text << juce::String::formatted ("%01lld:", (long long)h);
    text << juce::String::formatted ("%02lld:%02lld", (long long)m, (long long)s);
    if (withTenths)
        text << juce::String::formatted (".%lld", (long long)t);
    return text;
}

juce::String asciiOnly (const juce::String& text, const juce::String& replacement)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c >= 1 && c <= 127)
            result += juce::String::charToString (c);
        else
            result += replacement;
    }
    return result;
}

namespace
{
/** The index i of a key written as prefix + i + suffix, i in decimal without a leading zero
    (as "Cue" + juce::String (i) + "Offset" writes it); -1 for any other key. */
juce::int64 indexInKey (std::string_view key, std::string_view prefix, std::string_view suffix)
{
    if (key.size() <= prefix.size() + suffix.size() || key.substr (0, prefix.size()) != prefix || key.substr (key.size() - suffix.size()) != suffix)
        return -1;
    const auto digits = key.substr (prefix.size(), key.size() - prefix.size() - suffix.size());
    if (digits.size() > 18 || (digits.size() > 1 && digits[0] == '0'))
        return -1;
    juce::int64 index = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            return -1;
        index = index * 10 + (c - '0');
    }
    return index;
}

juce::String metadataValueIgnoringCase (const juce::StringPairArray& values, const juce::String& key)
{
    const auto& keys = values.getAllKeys();
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].equalsIgnoreCase (key))
            return values.getAllValues()[i];
    return {};
}

bool isPresentRecordingFile (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && isRegularFile (juce::File (path));
}

} // namespace

void readCueMarkers (juce::AudioFormatReader& reader, MarkerList& list, juce::int64& base, bool readLabels, bool addStartMarker)
{
    const double rate = reader.sampleRate;
    if (!(rate > 0.0))
        return;
    if (list.sampleRate == 0.0)
        list.sampleRate = rate;
    const double ratio = list.sampleRate / rate;

    const auto& metadata = reader.metadataValues;
    const auto* cuePoints = readLabels ? nullptr : velk::cuePointsOf (reader);
    const auto* peaks = readLabels ? dynamic_cast<const velk::EGGEncoderAudioFormat::Reader*> (&reader) : nullptr;
    const auto* deviceMarkers = peaks != nullptr ? &peaks->getMarkers() : nullptr;

    // The count comes from the file: a cue needs keys of its own, so a count beyond the
    // metadata's size is a damaged or hostile file, not a reason to make millions of markers.
    auto count = metadataValueIgnoringCase (metadata, "NumCuePoints").getLargeIntValue();
    if (cuePoints != nullptr)
        count = (juce::int64)cuePoints->size();
    else if (deviceMarkers != nullptr)
        count = (juce::int64)deviceMarkers->size();
    else
        count = juce::jlimit<juce::int64> (0, (juce::int64)metadata.size(), count);
    const bool constant = metadataValueIgnoringCase (metadata, "ConstantDropCues").getLargeIntValue() != 0;
    list.constantDrops = constant;

    // The indexed keys (exact) are taken in one pass over the values, not looked up one by
    // one: a file's cue points bring hundreds of thousands of values. A missing value reads
    // as an empty one: an offset and an identifier of 0, a label that is not "Dropout".
    std::vector<juce::String> offsets ((size_t)count), identifiers, labels;
    (readLabels ? labels : identifiers).resize ((size_t)count);
    const auto& keys = metadata.getAllKeys();
    const auto& texts = metadata.getAllValues();
    for (int k = 0; cuePoints == nullptr && deviceMarkers == nullptr && k < keys.size(); ++k)
    {
        const std::string_view key (keys[k].toRawUTF8(), keys[k].getNumBytesAsUTF8());
        if (key.substr (0, 3) != "Cue")
            continue;
        if (const auto i = indexInKey (key, "Cue", "Offset"); i >= 0 && i < count)
            offsets[(size_t)i] = texts[k];
        else if (const auto j = indexInKey (key, readLabels ? "CueLabel" : "Cue", readLabels ? "Text" : "Identifier"); j >= 0 && j < count)
            (readLabels ? labels : identifiers)[(size_t)j] = texts[k];
    }

    const auto first = list.markers.size();
    list.markers.resize (first + (size_t)count);

    const auto offsetOf = [&] (juce::int64 i)
    {
        if (cuePoints != nullptr)
            return (double)(*cuePoints)[(size_t)i].offset;
        const auto value = deviceMarkers != nullptr ? (juce::int64)std::llround ((*deviceMarkers)[(size_t)i].time) : offsets[(size_t)i].getLargeIntValue();
        return (double)(value < 0 ? (value & 0xFFFFFFFF) : value);
    };

    int userMarkers = 0;
    if (constant)
    {
        if (count >= 2)
        {
            auto& marker = list.markers[first + 1];
            marker.dropout = true;
            marker.position = ratio * ((double)base + offsetOf (1));
        }
    }
    else
    {
        for (juce::int64 i = 0; i < count; ++i)
        {
            auto& marker = list.markers[first + (size_t)i];
            if (readLabels)
            {
                marker.dropout = deviceMarkers != nullptr ? (*deviceMarkers)[(size_t)i].isDropout : labels[(size_t)i].equalsIgnoreCase ("Dropout");
            }
            else
            {
                const auto id = cuePoints != nullptr ? (juce::int64)(*cuePoints)[(size_t)i].identifier : identifiers[(size_t)i].getLargeIntValue();
                marker.dropout = id < 0 || (id >= 0x80000000LL && id <= 0xFFFFFFFFLL);
            }
            marker.position = ratio * ((double)base + offsetOf (i));
            if (!marker.dropout)
                ++userMarkers;
        }
    }

    base += juce::jmax<juce::int64> (0, reader.lengthInSamples);

    // One start marker for the whole recording, however many of its files hold markers.
    const bool hasStart = !list.markers.empty() && list.markers.front().kind == 1;
    if (userMarkers > 0 && addStartMarker && !hasStart)
        list.markers.insert (list.markers.begin(), MarkerList::Marker{1, false, 0.0});
}

void readRecordingMarkers (const juce::StringArray& files, MarkerList& list, juce::AudioFormatManager& formatManager, bool addStartMarker)
{
    list.markers.clear();
    list.dropoutRanges.clear();
    if (files.isEmpty())
        return;

    juce::int64 base = 0;
    for (const auto& path : files)
    {
        if (!isPresentRecordingFile (path))
            return;
        const juce::File file (path);
        const auto extension = file.getFileExtension();
        const bool deviceFormat = extension == ".UGG" || extension == ".EGG";
        if (!deviceFormat && !extension.equalsIgnoreCase (".WAV"))
            return;

        // A WAV's labels are not read (readCueMarkers takes its dropouts from identifiers).
        const auto reader = deviceFormat ? openAudioFileReader (formatManager, file)
                                         : openAudioFileReader (formatManager, file, velk::CheckedWavAudioFormat::Metadata::cuePoints);
        if (reader == nullptr)
            return;
        readCueMarkers (*reader, list, base, deviceFormat, addStartMarker);
    }
    buildDropoutRanges (list);
}

void buildDropoutRanges (MarkerList& list)
{
    list.dropoutRanges.clear();
    if (list.constantDrops)
    {
        if (list.markers.size() >= 2)
            list.dropoutRanges.push_back ({0.0, list.markers[1].position});
        return;
    }

    bool open = false;
    MarkerList::DropoutRange range;
    for (const auto& marker : list.markers)
    {
        if (!marker.dropout)
            continue;
        const double d = marker.position;
        if (!open)
        {
            range = {d, d};
            open = true;
        }
        else if (d - range.end <= 10.0 * list.sampleRate)
        {
            range.end = d;
        }
        else
        {
            list.dropoutRanges.push_back (range);
            range = {d, d};
        }
    }
    if (open)
        list.dropoutRanges.push_back (range);
}

namespace
{
/** A cue position at the file's rate; out-of-range values stop at the ends of 32 bits. */
uint32_t cuePosition (double position)
{
    if (!(position > 0.0))
        return 0;
    if (position >= 4294967295.0)
        return 0xFFFFFFFFu;
    return (uint32_t)position;
}

/** The 8 text bytes of label `number`: "01    " below 100, "100    " from 100, cut to 7
    characters and ended by zeros. */
void cueLabelText (size_t number, char (&text)[8])
{
    char printed[32] = {};
    std::snprintf (printed, sizeof (printed), number < 100 ? "%.2zu    " : "%.3zu    ", number);
    std::memset (text, 0, sizeof (text));
    std::memcpy (text, printed, juce::jmin<size_t> (7, std::strlen (printed)));
}

using velk::fourCC;

// A format chunk is 16 to 40 bytes; anything far larger is not one to load.
constexpr juce::int64 largestFormatChunk = 65536;

/** What adding chunks to a finished WAVE file needs to know of it. */
struct WavAppendTarget
{
    uint32_t form = 0;         ///< "RIFF", "RF64" or "BW64"
    juce::int64 length = 0;    ///< the file's length before the chunks
    juce::int64 ds64Body = -1; ///< where the 64-bit forms keep their RIFF size
    uint32_t sampleRate = 0;   ///< of the first "fmt " chunk; 0 when it has none
};

/** Reads what the writers need through the one chunk walk; false unless the file is a WAVE
    file with a sample rate, and in the 64-bit forms a "ds64" to keep its sizes in. */
bool readAppendTarget (const juce::File& file, WavAppendTarget& target)
{
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return false;
    velk::WavChunkWalk walk (in);
    velk::WavChunk chunk;
    juce::MemoryBlock body;
    bool seenFormat = false;
    while (walk.next (chunk))
    {
        if (chunk.id != fourCC ("fmt ") || seenFormat)
            continue;
        seenFormat = true;
        if (walk.readBody (chunk, body, largestFormatChunk) && body.getSize() >= 8)
        {
            const auto* p = static_cast<const uint8_t*> (body.getData()) + 4;
            target.sampleRate = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
        }
    }
    target.form = walk.getForm();
    target.length = walk.getFileLength();
    target.ds64Body = walk.getDs64().bodyOffset;
    return walk.isWave() && target.sampleRate != 0 && (!walk.is64Bit() || target.ds64Body >= 0);
}

/** Adds `addedBytes` of whole, padded chunks (written by `write`) after the file's last
    byte, behind a pad byte when its length is odd, then brings the RIFF size, or in the
    64-bit forms the "ds64" one, up to date; the rest of "ds64" stays as it was. True when
    every byte reached the file: the file stream drops a short write in its last flush
    without a word, so the length the file must have tells. */
bool appendWavChunks (const juce::File& file, const WavAppendTarget& target, uint64_t addedBytes, const std::function<bool (juce::OutputStream&)>& write)
{
    juce::FileOutputStream out (file); // keeps the content and stands at its end
    if (out.failedToOpen() || out.getPosition() != target.length)
        return false;
    // The file must still be the one that was walked.
    {
        juce::FileInputStream in (file);
        uint8_t head[4] = {};
        if (!in.openedOk() || in.read (head, 4) != 4 || ((uint32_t)head[0] | ((uint32_t)head[1] << 8) | ((uint32_t)head[2] << 16) | ((uint32_t)head[3] << 24)) != target.form)
            return false;
    }

    const auto finalLength = (uint64_t)target.length + (uint64_t)(target.length & 1) + addedBytes;
    bool written = (target.length & 1) == 0 || out.writeByte (0);
    written = written && write (out) && (uint64_t)out.getPosition() == finalLength;
    if (target.form == fourCC ("RIFF"))
        written = written && out.setPosition (4) && out.writeInt ((int)(uint32_t)(finalLength - 8));
    else
        written = written && out.setPosition (target.ds64Body) && out.writeInt64 ((juce::int64) (finalLength - 8));
    out.flush();
    return written && out.getStatus().wasOk() && (uint64_t)file.getSize() == finalLength;
}
} // namespace

bool writeWavCueMarkers (const juce::String& path, const MarkerList& list)
{
    if (path.isEmpty() || list.markers.empty() || !(list.sampleRate > 0.0) || !std::isfinite (list.sampleRate))
        return true;
    if (!isPresentRecordingFile (path) || juce::File (path).getFileExtension() != ".wav")
        return true;

    const juce::File file (path);
    WavAppendTarget target;
    if (!readAppendTarget (file, target))
        return true;

    const auto n = list.markers.size();
    if (n > 0xFFFFFFFFu / 24)
        return true;
    const auto length = (uint64_t)target.length;
    const uint64_t cueBytes = 4 + 24 * (uint64_t)n, listBytes = 4 + 20 * (uint64_t)n;
    const uint64_t added = 8 + cueBytes + 8 + listBytes;
    if (target.form == fourCC ("RIFF") && length + (length & 1) + added - 8 > 0xFFFFFFFFu)
        return true;

    const double ratio = (double)target.sampleRate / list.sampleRate;
    return appendWavChunks (file, target, added, [&] (juce::OutputStream& out)
                            {
                                bool ok = out.writeInt ((int)fourCC ("cue ")) && out.writeInt ((int)(uint32_t)cueBytes) && out.writeInt ((int)(uint32_t)n);
                                for (size_t i = 0; ok && i < n; ++i)
                                {
                                    const auto position = cuePosition (ratio * list.markers[i].position);
                                    for (const uint32_t word : {(uint32_t)i, position, fourCC ("data"), 0u, 0u, position})
                                        ok = ok && out.writeInt ((int)word);
                                }
                                ok = ok && out.writeInt ((int)fourCC ("LIST")) && out.writeInt ((int)(uint32_t)listBytes) && out.writeInt ((int)fourCC ("adtl"));
                                for (size_t i = 0; ok && i < n; ++i)
                                {
                                    char text[8];
                                    cueLabelText (i + 1, text);
                                    ok = out.writeInt ((int)fourCC ("labl")) && out.writeInt (12) && out.writeInt ((int)(uint32_t)i) && out.write (text, sizeof (text));
                                }
                                return ok; });
}

bool writeStandardFloatWavHeader (const juce::String& path, bool* writeFailed)
{
    if (writeFailed != nullptr)
        *writeFailed = false;
    constexpr uint32_t formatFloat = 3, formatExtensible = 0xfffe;
    const juce::File file (path);
    juce::FileInputStream in (file);
    if (path.isEmpty() || in.failedToOpen())
        return false;
    velk::WavChunkWalk walk (in);
    if (walk.getForm() != fourCC ("RIFF"))
        return false; // RF64 keeps its own layout

    // The chunks up to "data": the writer's "JUNK", "fmt " and any others before it.
    std::vector<velk::WavChunk> chunks;
    for (velk::WavChunk chunk; walk.next (chunk);)
    {
        chunks.push_back (chunk);
        if (chunk.id == fourCC ("data"))
            break;
    }
    const auto total = walk.getFileLength();
    const auto find = [&chunks] (uint32_t id)
    {
        return std::find_if (chunks.begin(), chunks.end(), [id] (const velk::WavChunk& c)
                             { return c.id == id; });
    };
    const auto fmt = find (fourCC ("fmt "));
    const auto data = find (fourCC ("data"));
    if (fmt == chunks.end() || fmt == chunks.begin() || data == chunks.end() || find (fourCC ("fact")) != chunks.end())
        return false;
    const auto junk = std::prev (fmt);
    if (junk->id != fourCC ("JUNK") || fmt->size < 16 || (fmt->size & 1) != 0)
        return false;

    juce::MemoryBlock format;
    if (!walk.readBody (*fmt, format, largestFormatChunk))
        return false;
    const auto* bytes = static_cast<const uint8_t*> (format.getData());
    const auto word = [bytes] (int i)
    { return (uint32_t)bytes[i] | ((uint32_t)bytes[i + 1] << 8); };
    const auto tag = word (0);
    const auto blockAlign = word (12);
    const bool plainFloat = tag == formatFloat && fmt->size == 16;
    // The extensible form (more than two channels) keeps its fmt and only lacks "fact".
    const bool extensibleFloat = tag == formatExtensible && fmt->size >= 40 && word (24) == formatFloat && word (26) == 0;
    if ((!plainFloat && !extensibleFloat) || blockAlign == 0)
        return false;
    if (plainFloat)
        format.append ("\0\0", 2); // cbSize 0: a float format has no further fields

    juce::MemoryOutputStream header;
    header.writeInt ((int)fourCC ("fmt "));
    header.writeInt ((int)format.getSize());
    header.write (format.getData(), format.getSize());
    header.writeInt ((int)fourCC ("fact"));
    header.writeInt (4);
    header.writeInt ((int)(data->size / blockAlign));
    const auto room = fmt->bodyOffset + (juce::int64)fmt->size - junk->headerOffset;
    const auto rest = room - (juce::int64)header.getDataSize();
    if (rest != 0 && rest < 8)
        return false;
    if (rest >= 8)
    {
        header.writeInt ((int)fourCC ("JUNK"));
        header.writeInt ((int)(rest - 8));
        header.writeRepeatedByte (0, (size_t)(rest - 8));
    }

    juce::FileOutputStream out (file);
    bool written = !out.failedToOpen() && out.setPosition (junk->headerOffset) && out.write (header.getData(), header.getDataSize());
    out.flush();
    written = written && out.getStatus().wasOk() && file.getSize() == total;
    if (!written && writeFailed != nullptr)
        *writeFailed = true;
    return written;
}

bool writeWavIxmlChunk (const juce::String& path, const juce::String& ixml)
{
    if (path.isEmpty() || ixml.isEmpty() || !isPresentRecordingFile (path) || !path.endsWith (".wav"))
        return true;

    const juce::File file (path);
    WavAppendTarget target;
    if (!readAppendTarget (file, target))
        return true;

    // Written with its terminating zero, as the reader of the chunk expects text.
    const auto text = ixml.toStdString();
    const uint64_t body = text.size() + 1;
    const auto length = (uint64_t)target.length;
    const uint64_t added = 8 + body + (body & 1);
    if (target.form == fourCC ("RIFF") && length + (length & 1) + added - 8 > 0xFFFFFFFFu)
        return true;

    return appendWavChunks (file, target, added, [&] (juce::OutputStream& out)
                            { return out.writeInt ((int)fourCC ("iXML")) && out.writeInt ((int)(uint32_t)body) && out.write (text.c_str(), body) && ((body & 1) == 0 || out.writeByte (0)); });
}

namespace
{
const char* const broadcastWaveKeys[] = {"IXML", "bwav description", "bwav originator", "bwav originator ref",
                                         "bwav origination date", "bwav origination time", "bwav time reference", "bwav coding history"};
} // namespace

int readBroadcastWaveMetadata (const juce::String& path, juce::StringPairArray& values, juce::AudioFormatManager& formatManager)
{
    values.clear();
    if (!isPresentRecordingFile (path))
        return 0;
    const juce::File file (path);
    if (!file.getFileExtension().equalsIgnoreCase (".WAV"))
        return 0;

    const auto reader = openAudioFileReader (formatManager, file, velk::CheckedWavAudioFormat::Metadata::broadcastWave);
    if (reader == nullptr)
        return 0;
    if (!(reader->sampleRate > 0.0))
        return 0;

    // Only these few keys are looked for (ignoring case, as the reader keeps them), in one
    // pass over the reader's values: a copy of them all would cost a search per value.
    constexpr size_t keyCount = std::size (broadcastWaveKeys);
    juce::String found[keyCount];
    const auto& keys = reader->metadataValues.getAllKeys();
    const auto& texts = reader->metadataValues.getAllValues();
    for (int k = 0; k < keys.size(); ++k)
    {
        const auto initial = juce::CharacterFunctions::toLowerCase (keys[k][0]);
        if (initial != 'i' && initial != 'b')
            continue;
        for (size_t j = 0; j < keyCount; ++j)
            if (keys[k].equalsIgnoreCase (broadcastWaveKeys[j]))
                found[j] = texts[k];
    }
    for (size_t j = 0; j < keyCount; ++j)
        if (found[j].isNotEmpty())
            values.set (broadcastWaveKeys[j], found[j]);
    return values.size();
}

namespace
{
/** A whole unsigned 32-bit decimal word; false for anything else. */
bool parseIxmlWord (const juce::String& text, uint64_t& word)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || trimmed.length() > 10 || !trimmed.containsOnly ("0123456789"))
        return false;
    word = (uint64_t)trimmed.getLargeIntValue();
    return word <= 0xFFFFFFFFu;
}

bool readIxmlPair (const juce::XmlElement& root, const char* parent, const char* high, const char* low, juce::int64& value)
{
    const auto* group = root.getChildByName (parent);
    if (group == nullptr)
        return false;
    const auto* hi = group->getChildByName (high);
    const auto* lo = group->getChildByName (low);
    if (hi == nullptr || lo == nullptr)
        return false;
    uint64_t h = 0, l = 0;
    if (!parseIxmlWord (hi->getAllSubText(), h) || !parseIxmlWord (lo->getAllSubText(), l))
        return false;
    value = (juce::int64) ((h << 32) | l);
    return true;
}

void writeIxmlWord (juce::XmlElement* element, uint32_t word)
{
    if (auto* text = element->getFirstChildElement(); text != nullptr && text->isTextElement())
        text->setText (juce::String (word));
}

void writeIxmlPair (juce::XmlElement& root, const char* parent, const char* high, const char* low, juce::int64 value)
{
    auto* group = root.getChildByName (parent);
    if (group == nullptr)
        return;
    auto* hi = group->getChildByName (high);
    auto* lo = group->getChildByName (low);
    if (hi == nullptr || lo == nullptr)
        return;
    writeIxmlWord (hi, (uint32_t)((uint64_t)value >> 32));
    writeIxmlWord (lo, (uint32_t)(uint64_t)value);
}
} // namespace

bool readIxmlSampleCounts (const juce::String& ixml, juce::int64& timestamp, juce::int64& timeReference)
{
    const auto root = parseBoundedXml (ixml);
    if (root == nullptr || !root->getTagName().equalsIgnoreCase ("BWFXML"))
        return false;
    juce::int64 stamp = 0, reference = 0;
    if (!readIxmlPair (*root, "SPEED", "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI", "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO", stamp) || !readIxmlPair (*root, "BEXT", "BWF_TIME_REFERENCE_HIGH", "BWF_TIME_REFERENCE_LOW", reference))
        return false;
    timestamp = stamp;
    timeReference = reference;
    return true;
}

void writeIxmlSampleCounts (juce::String& ixml, juce::int64 timestamp, juce::int64 timeReference)
{
    const auto root = parseBoundedXml (ixml);
    if (root == nullptr || !root->getTagName().equalsIgnoreCase ("BWFXML"))
        return;
    writeIxmlPair (*root, "SPEED", "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI", "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO", timestamp);
    writeIxmlPair (*root, "BEXT", "BWF_TIME_REFERENCE_HIGH", "BWF_TIME_REFERENCE_LOW", timeReference);
    ixml = root->toString();
}
