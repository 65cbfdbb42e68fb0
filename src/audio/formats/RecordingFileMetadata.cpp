#include "audio/formats/RecordingFileMetadata.h"

#include "audio/formats/CWaveFile.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "sync/BoundedXml.h"
#include "sync/RegularFile.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <map>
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
/** The reader's metadata with exact keys, for the indexed cue keys. */
std::map<juce::String, juce::String> exactMetadataKeys (const juce::StringPairArray& values)
{
    std::map<juce::String, juce::String> map;
    const auto& keys = values.getAllKeys();
    const auto& texts = values.getAllValues();
    for (int i = 0; i < keys.size(); ++i)
        map.emplace (keys[i], texts[i]);
    return map;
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
    const auto exact = exactMetadataKeys (metadata);
    const auto lookUp = [&exact] (const juce::String& key, const juce::String& missing) -> juce::String
    {
        const auto found = exact.find (key);
        return found != exact.end() ? found->second : missing;
    };

    // The count comes from the file: a cue needs keys of its own, so a count beyond the
    // metadata's size is a damaged or hostile file, not a reason to make millions of markers.
    auto count = metadataValueIgnoringCase (metadata, "NumCuePoints").getLargeIntValue();
    count = juce::jlimit<juce::int64> (0, (juce::int64)metadata.size(), count);
    const bool constant = metadataValueIgnoringCase (metadata, "ConstantDropCues").getLargeIntValue() != 0;
    list.constantDrops = constant;

    const auto first = list.markers.size();
    list.markers.resize (first + (size_t)count);

    const auto offsetOf = [&] (juce::int64 i)
    {
        const auto value = lookUp ("Cue" + juce::String (i) + "Offset", "0").getLargeIntValue();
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
                marker.dropout = lookUp ("CueLabel" + juce::String (i) + "Text", "User").equalsIgnoreCase ("Dropout");
            }
            else
            {
                const auto id = lookUp ("Cue" + juce::String (i) + "Identifier", "0").getLargeIntValue();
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

        const auto reader = openAudioFileReader (formatManager, file);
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

/** Closes a wave file that chunks were added to; true when every byte went to the file.
    The file stream drops a short write in its last flush without a word: the length the
    file must have tells. */
bool finishedAtLength (CWaveFile& wave, const juce::String& path, uint64_t expectedLength)
{
    const bool closed = wave.close() == riffResult::ok;
    return closed && (uint64_t)juce::File (path).getSize() == expectedLength;
}
} // namespace

bool writeWavCueMarkers (const juce::String& path, const MarkerList& list)
{
    if (path.isEmpty() || list.markers.empty() || !(list.sampleRate > 0.0) || !std::isfinite (list.sampleRate))
        return true;
    if (!isPresentRecordingFile (path) || juce::File (path).getFileExtension() != ".wav")
        return true;

    // The markers go in through the object that read the header: in the 64-bit forms only
    // it knows the data size and the sample count that "ds64" must keep.
    CWaveFile wave (path);
    const auto fileRate = wave.getSampleRate();
    if (wave.getOpenResult() != riffResult::ok || fileRate == 0)
        return true;
    if (wave.is64Bit() && !wave.hasDs64())
        return true;

    const auto n = list.markers.size();
    if (n > 0xFFFFFFFFu / 24)
        return true;
    const auto length = (uint64_t)wave.getFileLength();
    const uint64_t added = (length & 1) + (8 + 4 + 24 * (uint64_t)n) + (8 + 4 + 20 * (uint64_t)n);
    if (wave.riffId == fourCC ("RIFF") && length + added - 8 > 0xFFFFFFFFu)
        return true;

    if (wave.open (path, "wb") != riffResult::ok)
        return false;
    uint8_t header[8];
    if (wave.reopenAndReadHeader (header) != riffResult::ok || ((uint32_t)header[0] | ((uint32_t)header[1] << 8) | ((uint32_t)header[2] << 16) | ((uint32_t)header[3] << 24)) != wave.riffId)
    {
        wave.CFile::close();
        return false;
    }

    // A writer that left the last chunk without its pad byte would put ours at an odd offset.
    if ((length & 1) != 0)
    {
        const uint8_t pad = 0;
        wave.write (&pad, 1);
    }

    const double ratio = (double)fileRate / list.sampleRate;
    if (wave.createChunk (fourCC ("cue ")) != riffResult::ok)
    {
        wave.close();
        return false;
    }
    wave.writeUInt32 ((uint32_t)n);
    for (size_t i = 0; i < n; ++i)
    {
        const auto position = cuePosition (ratio * list.markers[i].position);
        wave.writeUInt32 ((uint32_t)i);
        wave.writeUInt32 (position);
        wave.writeUInt32 (fourCC ("data"));
        wave.writeUInt32 (0);
        wave.writeUInt32 (0);
        wave.writeUInt32 (position);
    }
    wave.ascend();

    if (wave.createListChunk (fourCC ("adtl")) == riffResult::ok)
    {
        for (size_t i = 0; i < n; ++i)
        {
            if (wave.createChunk (fourCC ("labl")) != riffResult::ok)
                continue;
            char text[8];
            cueLabelText (i + 1, text);
            wave.writeUInt32 ((uint32_t)i);
            wave.write (text, sizeof (text));
            wave.ascend();
        }
        wave.ascend();
    }
    return finishedAtLength (wave, path, length + added);
}

bool writeStandardFloatWavHeader (const juce::String& path, bool* writeFailed)
{
    if (writeFailed != nullptr)
        *writeFailed = false;
    constexpr uint32_t formatFloat = 3, formatExtensible = 0xfffe;
    const juce::File file (path);
    juce::FileInputStream in (file);
    if (path.isEmpty() || in.failedToOpen() || in.getTotalLength() < 12)
        return false;
    if ((uint32_t)in.readInt() != fourCC ("RIFF"))
        return false; // RF64 keeps its own layout
    in.readInt();
    if ((uint32_t)in.readInt() != fourCC ("WAVE"))
        return false;

    struct Chunk
    {
        uint32_t id = 0, size = 0;
        juce::int64 at = -1; ///< offset of the chunk's header
    };
    std::vector<Chunk> chunks;
    const auto total = in.getTotalLength();
    for (juce::int64 at = 12; at + 8 <= total;)
    {
        in.setPosition (at);
        Chunk c;
        c.id = (uint32_t)in.readInt();
        c.size = (uint32_t)in.readInt();
        c.at = at;
        chunks.push_back (c);
        if (c.id == fourCC ("data"))
            break;
        at += 8 + (juce::int64)c.size + (c.size & 1);
    }
    const auto find = [&chunks] (uint32_t id)
    {
        return std::find_if (chunks.begin(), chunks.end(), [id] (const Chunk& c)
                             { return c.id == id; });
    };
    const auto fmt = find (fourCC ("fmt "));
    const auto data = find (fourCC ("data"));
    if (fmt == chunks.end() || fmt == chunks.begin() || data == chunks.end() || find (fourCC ("fact")) != chunks.end())
        return false;
    const auto junk = std::prev (fmt);
    if (junk->id != fourCC ("JUNK") || fmt->size < 16 || (fmt->size & 1) != 0)
        return false;

    in.setPosition (fmt->at + 8);
    juce::MemoryBlock format;
    in.readIntoMemoryBlock (format, fmt->size);
    if (format.getSize() != fmt->size)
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
    const auto room = (juce::int64) (fmt->at + 8 + fmt->size - junk->at);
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
    bool written = !out.failedToOpen() && out.setPosition (junk->at) && out.write (header.getData(), header.getDataSize());
    out.flush();
    written = written && out.getStatus().wasOk() && file.getSize() == total;
    if (!written && writeFailed != nullptr)
        *writeFailed = true;
    return written;
}

bool writeWavIxmlChunk (const juce::String& path, const juce::String& ixml)
{
    if (path.isEmpty() || ixml.isEmpty() || !juce::File (path).existsAsFile() || !path.endsWith (".wav"))
        return true;

    CWaveFile wave (path);
    if (wave.getOpenResult() != riffResult::ok || wave.getSampleRate() == 0)
        return true;
    if (wave.is64Bit() && !wave.hasDs64())
        return true;

    const auto text = ixml.toStdString();
    const auto length = (uint64_t)wave.getFileLength();
    const uint64_t added = (length & 1) + 8 + text.size() + 1 + 1;
    if (wave.riffId == fourCC ("RIFF") && length + added - 8 > 0xFFFFFFFFu)
        return true;

    if (wave.open (path, "wb") != riffResult::ok)
        return false;
    uint8_t header[8];
    if (wave.reopenAndReadHeader (header) != riffResult::ok || ((uint32_t)header[0] | ((uint32_t)header[1] << 8) | ((uint32_t)header[2] << 16) | ((uint32_t)header[3] << 24)) != wave.riffId)
    {
        wave.CFile::close();
        return false;
    }
    if ((length & 1) != 0)
    {
        const uint8_t pad = 0;
        wave.write (&pad, 1);
    }
    if (wave.createChunk (fourCC ("iXML")) != riffResult::ok)
    {
        wave.close();
        return false;
    }
    // Written with its terminating zero, as the reader of the chunk expects text.
    wave.write (text.c_str(), text.size() + 1);
    wave.ascend();
    const uint64_t body = text.size() + 1;
    return finishedAtLength (wave, path, length + (length & 1) + 8 + body + (body & 1));
}

namespace
{
const char* const broadcastWaveKeys[] = {"IXML", "bwav description", "bwav originator", "bwav originator ref",
                                         "bwav origination date", "bwav origination time", "bwav time reference", "bwav coding history"};

// iXML documents are a few kilobytes; a chunk far larger is not one to load.
constexpr uint64_t largestIxmlChunk = 4 * 1024 * 1024;

/** The text of a WAVE file's "iXML" chunk; empty when it has none. */
juce::String readIxmlChunk (const juce::String& path)
{
    CWaveFile wave (path);
    if (wave.getOpenResult() != riffResult::ok || !wave.findChunk (fourCC ("iXML")))
        return {};
    const auto size = wave.currentChunk()->size;
    if (size == 0 || size > largestIxmlChunk)
        return {};
    juce::HeapBlock<char> text ((size_t)size + 1, true);
    if (wave.read (text.get(), (size_t)size) != riffResult::ok)
        return {};
    return juce::String::fromUTF8 (text.get(), (int)std::strlen (text.get()));
}
} // namespace

int readBroadcastWaveMetadata (const juce::String& path, juce::StringPairArray& values, juce::AudioFormatManager& formatManager)
{
    values.clear();
    if (!isPresentRecordingFile (path))
        return 0;
    const juce::File file (path);
    if (!file.getFileExtension().equalsIgnoreCase (".WAV"))
        return 0;

    const auto reader = openAudioFileReader (formatManager, file);
    if (reader == nullptr)
        return 0;
    juce::StringPairArray metadata (true);
    metadata.addArray (reader->metadataValues);
    if (!(reader->sampleRate > 0.0))
        return 0;

    // The framework's WAV reader takes only some values out of "iXML": the document
    // itself is read from its chunk.
    if (metadata.getValue ("IXML", {}).isEmpty())
        metadata.set ("IXML", readIxmlChunk (path));

    for (const auto* key : broadcastWaveKeys)
    {
        const auto value = metadata.getValue (key, {});
        if (value.isNotEmpty())
            values.set (key, value);
    }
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
