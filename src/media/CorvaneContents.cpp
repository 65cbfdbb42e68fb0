#include "media/CorvaneContents.h"

#include "audio/export/PartialExportFiles.h"
#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "media/RecordingNamesStore.h"
#include "sync/BoundedXml.h"
#include "sync/FileWriter.h"
#include "sync/RegularFile.h"
#include "sync/RetiredThreads.h"
#include "sync/ThreadChecks.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <utility>

namespace
{
const juce::String showStorageName{"Tandrel"};
/** Parts of a recording's key. */
constexpr const char* framesLabel = "TotalFrames: ";
constexpr const char* separator = " : ";

/** Returns the files or folders directly inside a folder, sorted by name. */
juce::Array<juce::File> sortedChildren (std::unique_ptr<juce::RangedDirectoryIterator>& iterator, const juce::File& folder, int what,
                                        const std::function<bool()>& shouldExit)
{
    juce::Array<juce::File> children;
    iterator = std::make_unique<juce::RangedDirectoryIterator> (folder, false, "*", what);
    for (const auto& entry : *iterator)
    {
        if (shouldExit())
            break;
        children.add (entry.getFile());
    }
    iterator.reset();
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compare (b.getFileName()) < 0; });
    return children;
}

/** Returns the first line of a small text file a device wrote (its first 4 KiB are read: the
    files are one short line, and a huge one is not read whole). */
juce::String firstLine (const juce::File& file)
{
    const auto in = openRegularFile (file);
    if (in == nullptr)
        return {};
    juce::MemoryBlock head;
    in->readIntoMemoryBlock (head, 4096);
    return head.toString().upToFirstOccurrenceOf ("\n", false, false).trimCharactersAtEnd ("\r");
}

/** Returns the sibling whose name is the file's name with the replacements made. The
    replacements touch only the file name, never the folders above it. */
juce::File renamedSibling (const juce::File& file, std::initializer_list<std::pair<const char*, const char*>> replacements)
{
    auto name = file.getFileName();
    for (const auto& [from, to] : replacements)
        name = name.replace (from, to);
    return file.getSiblingFile (name);
}

std::unique_ptr<juce::AudioFormatReader> openReader (juce::AudioFormatManager& formats, const juce::File& file)
{
    // The scan takes a WAV's format and length here; its markers and broadcast-wave values
    // are read on their own, each with only the values it needs.
    return openAudioFileReader (formats, file, velk::CheckedWavAudioFormat::Metadata::none);
}

juce::String keyTimes (int64_t created, double length)
{
    return formatLocalDateTime (created, true, 0) + " : " + formatDuration ((float)length, false, false);
}

/** The markers of a flat-folder recording: the marker file's markers, and the dropouts
    of its companion when that is another file. */
MarkerList readEntryMarkers (const juce::File& markerFile, const juce::File& companion, double sampleRate,
                             juce::AudioFormatManager& formats)
{
    MarkerList markers;
    markers.sampleRate = sampleRate;
    readRecordingMarkers ({markerFile.getFullPathName()}, markers, formats, true);
    if (companion == markerFile)
        return markers; // the same file read twice would list its dropouts twice

    MarkerList fromCompanion;
    fromCompanion.sampleRate = sampleRate;
    readRecordingMarkers ({companion.getFullPathName()}, fromCompanion, formats, true);
    for (const auto& m : fromCompanion.markers)
        if (m.dropout)
            markers.markers.push_back (m);
    std::stable_sort (markers.markers.begin(), markers.markers.end(), [] (const auto& a, const auto& b)
                      { return a.position < b.position; });
    markers.dropoutRanges = fromCompanion.dropoutRanges;
    markers.constantDrops = fromCompanion.constantDrops;
    return markers;
}

using Comparator = bool (*) (const RecordingEntry&, const RecordingEntry&);

bool nameBefore (const juce::String& a, const juce::String& b)
{
    return a.compare (b) < 0;
}

Comparator comparatorFor (CorvaneContents::SortType type)
{
    switch (type)
    {
    case CorvaneContents::Latest:
        return [] (const RecordingEntry& a, const RecordingEntry& b)
        {
            if (a.showName != b.showName)
                return nameBefore (a.showName, b.showName);
            return a.created != b.created ? a.created > b.created : nameBefore (b.name, a.name);
        };
    case CorvaneContents::Oldest:
        return [] (const RecordingEntry& a, const RecordingEntry& b)
        {
            if (a.showName != b.showName)
                return nameBefore (a.showName, b.showName);
            return a.created != b.created ? a.created < b.created : nameBefore (a.name, b.name);
        };
    case CorvaneContents::Longest:
        return [] (const RecordingEntry& a, const RecordingEntry& b)
        {
            if (a.showName != b.showName)
                return nameBefore (a.showName, b.showName);
            return a.length != b.length ? a.length > b.length : nameBefore (b.name, a.name);
        };
    case CorvaneContents::Shortest:
        return [] (const RecordingEntry& a, const RecordingEntry& b)
        {
            if (a.showName != b.showName)
                return nameBefore (a.showName, b.showName);
            return a.length != b.length ? a.length < b.length : nameBefore (b.name, a.name);
        };
    }
    return nullptr;
}
} // namespace

/** One scan pass on a thread of its own. The owner waits, bounded, for every pass before it
    goes; a pass held longer (a file whose read never returns) is let go to the process's
    retired threads. It therefore owns all it touches (the formats are shared, the rest is
    its own copy); what it finds is posted back and dropped if the owner is gone. */
class CorvaneContents::ScanPass : public juce::Thread
{
public:
    /** Made on the message thread, which takes the selection the result reselects. */
    ScanPass (CorvaneContents& o, juce::File f, juce::String t, bool storage, juce::String selected)
        : juce::Thread ("CorvaneContents")
        , owner (&o)
        , formats (o.formatManager)
        , folder (std::move (f))
        , tag (std::move (t))
        , showStorage (storage)
        , selectedPath (std::move (selected))
        , alive (o.lifeToken)
    {
    }

    // Freed only once its run has ended (see letGo), so nothing is waited for here.
    ~ScanPass() override { jassert (!isThreadRunning()); }

    void run() override
    {
        const auto exitAsked = [this]
        { return threadShouldExit(); };
        auto results = std::make_shared<std::vector<RecordingEntry>> (showStorage ? scanShowStorage (*formats, folder, exitAsked)
                                                                                  : scanFolder (*formats, folder, tag, exitAsked));
        juce::MessageManager::callAsync ([o = owner, pass = this, alive = alive, results, selected = selectedPath]
                                         {
                                             if (alive.lock() != nullptr)
                                                 o->passEnded (pass, std::move (*results), selected); });
    }

private:
    CorvaneContents* const owner; // used only on the message thread, once `alive` says it is there
    const std::shared_ptr<juce::AudioFormatManager> formats;
    const juce::File folder;
    const juce::String tag;
    const bool showStorage;
    const juce::String selectedPath;
    const std::weak_ptr<int> alive; // taken on the message thread, where the owner resets it
};

CorvaneContents::CorvaneContents (std::shared_ptr<juce::AudioFormatManager> formats)
    : formatManager (std::move (formats))
    , namesFile (::getRecordingNamesFile())
    , fileWriter (&FileWriter::system())
{
    location.changed.connect ([this] (const juce::String&)
                              { locationChanged(); });
    selectedIndex.changed.connect ([this] (int32_t index)
                                   { selectionChanged (index); });
    sortType.changed.connect ([this] (SortType)
                              {
                                  const auto index = selectedIndex.get();
                                  juce::String path;
                                  {
                                      std::lock_guard<std::mutex> guard (entriesMutex);
                                      if (index >= 0 && index < (int)entries.size())
                                          path = entries[(size_t)index].files[0];
                                  }
                                  sortAndReselect (path);
                                  listChanged ((int32_t)entries.size()); });
    selectedName.changed.connect ([this] (const juce::String& name)
                                  { renameSelection (name); });
    selectedColour.changed.connect ([this] (int32_t colour)
                                    { recolourSelection (colour); });
}

namespace
{
/** The longest the owner waits for its scan passes when it goes. */
constexpr int passStopWaitMs = 1000;
} // namespace

CorvaneContents::~CorvaneContents()
{
    // A pass ends at its next file; one held inside a read is let go, not waited for.
    stop();
    lifeToken.reset();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)passStopWaitMs;
    for (auto& pass : passes)
        stopOrLetGo (pass, (int)(end - std::min (end, juce::Time::getMillisecondCounter())));
    passes.clear();
}

const RecordingEntry& CorvaneContents::getEntry (int index) const
{
    static const RecordingEntry empty;
    std::lock_guard<std::mutex> guard (entriesMutex);
    return index >= 0 && index < (int)entries.size() ? entries[(size_t)index] : empty;
}

const std::vector<RecordingEntry>& CorvaneContents::getEntries() const
{
    std::lock_guard<std::mutex> guard (entriesMutex);
    return entries;
}

juce::String CorvaneContents::getName (const RecordingEntry& entry) const
{
    if (showStorage)
        return entry.name;
    const auto found = names.find (entry.key);
    return found != names.end() ? juce::String::fromUTF8 (found->second.c_str()) : entry.name;
}

int32_t CorvaneContents::getColour (const RecordingEntry& entry) const
{
    if (showStorage)
        return entry.colour;
    const auto found = colours.find (entry.key);
    return found != colours.end() ? found->second : entry.colour;
}

bool CorvaneContents::setName (const std::string& key, const juce::String& name)
{
    if (showStorage || name.isEmpty())
        return false;
    names[key] = name.toStdString();
    saveRecordingNames();
    return true;
}

void CorvaneContents::setColour (const std::string& key, int32_t colour)
{
    if (showStorage)
        return;
    const auto found = colours.find (key);
    if (found != colours.end() && found->second == colour)
        return;
    colours[key] = colour;
    saveRecordingNames();
}

bool CorvaneContents::isExported (const std::string& key) const
{
    return std::find (exported.begin(), exported.end(), key) != exported.end();
}

void CorvaneContents::markExported (const std::string& key)
{
    if (isExported (key))
        return;
    exported.push_back (key);
    saveRecordingNames();
    countNew();
}

void CorvaneContents::countNew()
{
    const auto n = (int32_t)std::count_if (entries.begin(), entries.end(), [this] (const RecordingEntry& e)
                                           { return !isExported (e.key); });
    newCount.set (n);
}

bool CorvaneContents::isShowStorage (const juce::String& path)
{
    auto component = path;
    while (component.endsWithChar ('/') || component.endsWithChar ('\\'))
        component = component.dropLastCharacters (1);
    const auto slash = juce::jmax (component.lastIndexOfChar ('/'), component.lastIndexOfChar ('\\'));
    component = component.substring (slash + 1);
    const auto dot = component.lastIndexOfChar ('.');
    if (dot > 0)
        component = component.substring (0, dot);
    return component == showStorageName;
}

void CorvaneContents::locationChanged()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stop();
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        tickedIndices.clear();
        entries.clear();
        names.clear();
        colours.clear();
    }
    listChanged (-1);
    showStorage = isShowStorage (location.get());
    rescan();
}

void CorvaneContents::rescan()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    tickedIndices.clear();
    const juce::File folder (juce::File::isAbsolutePath (location.get()) ? location.get() : juce::String());
    // Every pass over a folder takes its time, a show storage (folders only) as well.
    scanning.set (folder != juce::File() && folder.isDirectory());
    // A pass that runs may have read the folder before what asked for this (a delete): a
    // new pass follows it.
    if (currentPass != nullptr)
    {
        rescanAfterPass = true;
        return;
    }
    juce::String selectedPath;
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        const auto index = scanSelection.load();
        if (index >= 0 && index < (int)entries.size())
            selectedPath = entries[(size_t)index].files[0];
    }
    passes.push_back (std::make_unique<ScanPass> (*this, folder, deviceTag.get(), showStorage.load(), selectedPath));
    currentPass = passes.back().get();
    currentPass->startThread();
}

void CorvaneContents::stop()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (auto& pass : passes)
        pass->signalThreadShouldExit();
    currentPass = nullptr;
    rescanAfterPass = false;
    if (scanning.get())
        scanning.set (false);
}

void CorvaneContents::passEnded (ScanPass* pass, std::vector<RecordingEntry> results, const juce::String& selectedPath)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const bool current = pass == currentPass;
    if (current)
        currentPass = nullptr;
    // The pass posted this as its last step: its thread is ending, and is freed once it has.
    const auto found = std::find_if (passes.begin(), passes.end(), [pass] (const auto& p)
                                     { return p.get() == pass; });
    if (found != passes.end())
    {
        RetiredThreads::shared().retire (std::move (*found));
        passes.erase (found);
    }
    if (!current)
        return;
    deliverResults (std::move (results), selectedPath);
    if (std::exchange (rescanAfterPass, false))
        rescan();
}

void CorvaneContents::clear()
{
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        tickedIndices.clear();
        entries.clear();
        names.clear();
        colours.clear();
    }
    listChanged (-1);
}

std::vector<RecordingEntry> CorvaneContents::scanShowStorage (juce::AudioFormatManager& formats, const juce::File& folder,
                                                              const std::function<bool()>& exitAsked)
{
    std::unique_ptr<juce::RangedDirectoryIterator> scanIterator;
    std::vector<RecordingEntry> results;
    if (folder == juce::File() || !folder.isDirectory())
        return results;

    std::vector<ShowInfo> shows;
    for (const auto& show : sortedChildren (scanIterator, folder.getChildFile ("shows"), juce::File::findDirectories, exitAsked))
    {
        if (exitAsked())
            break;
        const auto uuid = show.getChildFile ("uuid");
        const auto icon = show.getChildFile ("icon");
        if (!isRegularFile (uuid) || !isRegularFile (icon))
            continue;
        shows.push_back ({firstLine (uuid), show.getFileName(), (int32_t)leadingDecimalNumber (firstLine (icon))});
    }

    for (const auto& recording : sortedChildren (scanIterator, folder, juce::File::findDirectories, exitAsked))
    {
        if (exitAsked())
            break;
        auto mix = recording.getChildFile ("Stereo Mix.wav");
        if (!isRegularFile (mix))
            mix = recording.getChildFile ("Stereo Mix.mp3");
        if (!isRegularFile (mix))
            continue;

        RecordingEntry entry;
        if (auto reader = openReader (formats, mix))
        {
            entry.sampleRate = reader->sampleRate;
            if (reader->sampleRate > 0.0 && reader->lengthInSamples > 0)
                entry.length = (double)reader->lengthInSamples / reader->sampleRate;
        }

        entry.name = mix.getFileNameWithoutExtension();
        entry.files.add (mix.getFullPathName());
        entry.created = fileCreationTime (mix);
        entry.uncompressed = mix.getFileExtension() == ".wav";
        entry.showRecording = true;
        entry.markers.sampleRate = entry.sampleRate;
        readRecordingMarkers (entry.files, entry.markers, formats, true);

        const auto metaFile = recording.getChildFile ("Meta.xml");
        if (metaFile.existsAsFile())
            if (const auto meta = parseBoundedXmlFile (metaFile))
                if (const auto* values = meta->getChildByName ("value0"))
                {
                    if (const auto* e = values->getChildByName ("name"))
                        entry.name = e->getAllSubText();
                    if (const auto* e = values->getChildByName ("multichannel"))
                        entry.multitrack = e->getAllSubText() == "true";
                    if (const auto* e = values->getChildByName ("colour"))
                        entry.colour = (int32_t)leadingDecimalNumber (e->getAllSubText());
                    if (const auto* e = values->getChildByName ("showUUID"))
                    {
                        const auto uuid = e->getAllSubText();
                        const auto show = std::find_if (shows.begin(), shows.end(), [&] (const ShowInfo& s)
                                                        { return s.uuid == uuid; });
                        if (show != shows.end())
                        {
                            entry.showName = show->name;
                            entry.showIcon = show->icon;
                        }
                    }
                }

        entry.key = (entry.name + separator + keyTimes (entry.created, entry.length) + separator + (entry.multitrack ? "Multitrack" : "Stereo"))
                        .toStdString();
        results.push_back (std::move (entry));
    }
    return results;
}

std::vector<RecordingEntry> CorvaneContents::scanFolder (juce::AudioFormatManager& formats, const juce::File& folder, const juce::String& tag,
                                                         const std::function<bool()>& exitAsked)
{
    std::unique_ptr<juce::RangedDirectoryIterator> scanIterator;
    std::unique_ptr<juce::AudioFormatReader> scanReader;
    std::vector<RecordingEntry> results;
    if (folder == juce::File() || !folder.isDirectory())
        return results;

    for (const auto& file : sortedChildren (scanIterator, folder, juce::File::findFiles, exitAsked))
    {
        if (exitAsked())
            break;
        // An export's file before it is whole is no recording, nor one a crash left behind.
        if (isPartialExportName (file.getFileName()))
            continue;
        const auto extension = file.getFileExtension();
        const bool isUgg = extension.equalsIgnoreCase (".UGG");
        if (!isUgg && !extension.equalsIgnoreCase (".WAV") && !extension.equalsIgnoreCase (".MP3"))
            continue;
        // A named pipe, a device or a socket would hold the scan in its open for good.
        if (!isRegularFile (file))
            continue;

        scanReader = openReader (formats, file);
        if (scanReader == nullptr || scanReader->sampleRate <= 0.0 || scanReader->lengthInSamples < 0)
        {
            scanReader.reset();
            continue;
        }

        const auto markerFile = isUgg ? renamedSibling (file, {{"REC", "PEA"}, {".UGG", ".EGG"}}) : file;
        auto companion = renamedSibling (file, {{"REC", "PEA"}, {".UGG", ".EGG"}, {".WAV", ".EGG"}});
        if (!isRegularFile (companion))
            companion = file;
        if (!isRegularFile (markerFile) || !isRegularFile (companion))
        {
            scanReader.reset();
            continue;
        }

        RecordingEntry entry;
        entry.uncompressed = extension.equalsIgnoreCase (".WAV");
        if (isUgg)
            if (const auto* ugg = dynamic_cast<velk::UGGEncoderAudioFormat::Reader*> (scanReader.get()))
                entry.uncompressed = ugg->isPcmStream();

        const auto granuleFile = renamedSibling (file, {{"REC", "PEA"}, {extension.toRawUTF8(), ".EGG"}});
        if (isRegularFile (granuleFile))
        {
            const auto egg = openAudioFileReader (formats, granuleFile);
            if (const auto* reader = dynamic_cast<velk::EGGEncoderAudioFormat::Reader*> (egg.get()))
            {
                entry.firstGranule = reader->getFirstGranule();
                entry.lastGranule = reader->getLastGranule();
            }
        }

        entry.name = file.getFileNameWithoutExtension();
        entry.files.add (file.getFullPathName());
        entry.totalFrames = scanReader->lengthInSamples;
        entry.sampleRate = scanReader->sampleRate;
        entry.length = (double)entry.totalFrames / entry.sampleRate;
        entry.created = fileCreationTime (file);
        entry.float32 = entry.uncompressed && scanReader->bitsPerSample == 32 && scanReader->usesFloatingPointData;
        scanReader.reset();

        juce::StringPairArray broadcastWave;
        if (readBroadcastWaveMetadata (file.getFullPathName(), broadcastWave, formats) > 0)
        {
            const auto reference = leadingDecimalNumber (broadcastWave.getValue ("bwav time reference", "0"));
            entry.timeReference = samplesToMilliseconds (reference, (int64_t)entry.sampleRate);
        }

        entry.key = (entry.name + separator + keyTimes (entry.created, entry.length) + separator + (entry.uncompressed ? "Uncompressed" : "Compressed") + separator + framesLabel + juce::String ((juce::uint64)entry.totalFrames) + tag)
                        .toStdString();
        entry.markers = readEntryMarkers (markerFile, companion, entry.sampleRate, formats);
        results.push_back (std::move (entry));
    }

    results = mergeSplitRecordings (std::move (results));
    for (auto& entry : results)
        entry.chapters = buildChapters (entry, (uint64_t)entry.totalFrames);
    return results;
}

void CorvaneContents::deliverResults (std::vector<RecordingEntry> results, const juce::String& selectedPath)
{
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        entries.swap (results);
    }
    sortAndReselect (selectedPath);
    loadRecordingNames();
    countNew();
    if (scanning.get())
        scanning.set (false);
    listChanged ((int32_t)entries.size());
}

void CorvaneContents::sortAndReselect (const juce::String& path)
{
    if (const auto comparator = comparatorFor (sortType.get()))
    {
        std::lock_guard<std::mutex> guard (entriesMutex);
        std::sort (entries.begin(), entries.end(), comparator);
    }
    int32_t index = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].files[0] == path)
        {
            index = (int32_t)i;
            break;
        }
    selectedIndex.forceSet (index);
}

void CorvaneContents::selectionChanged (int32_t index)
{
    scanSelection = index;
    const auto count = (int32_t)entries.size();

    int32_t colour = -1;
    if (index == -2 && !tickedIndices.empty())
        colour = getColour (getEntry (tickedIndices.front()));
    else if (index >= 0)
        colour = getColour (getEntry (index));
    if (colour != selectedColour.get())
        selectedColour.set (colour);

    juce::String name;
    if (index == -2)
        name = tickedIndices.size() == 1 ? getName (getEntry (tickedIndices.front())) : juce::String ("Multiple recordings");
    else if (index >= 0 && index < count)
        name = getName (getEntry (index));
    if (name != selectedName.get())
        selectedName.set (name);
}

void CorvaneContents::renameSelection (const juce::String& name)
{
    const auto index = selectedIndex.get();
    if (index < 0 || index >= (int)entries.size())
        return;
    auto& entry = entries[(size_t)index];
    if (showStorage)
    {
        entry.name = name;
        queueMetaWrite (entry.files[0], "name", name);
    }
    else
    {
        setName (entry.key, name);
    }
}

void CorvaneContents::recolourSelection (int32_t colour)
{
    const auto index = selectedIndex.get();
    if (index == -1)
        return;
    if (index == -2)
    {
        for (const auto ticked : tickedIndices)
            applyColour (ticked, colour);
        return;
    }
    applyColour (index, colour);
}

void CorvaneContents::applyColour (int index, int32_t colour)
{
    if (index < 0 || index >= (int)entries.size())
        return;
    auto& entry = entries[(size_t)index];
    entry.colour = colour;
    if (showStorage)
        queueMetaWrite (entry.files[0], "colour", juce::String (colour));
    else
        setColour (entry.key, colour);
}

void CorvaneContents::queueMetaWrite (const juce::String& firstFile, const juce::String& child, const juce::String& text)
{
    // The file is on the recorder's card or a network folder, which may be slow to answer:
    // it is read and rewritten on the writes' own thread, one change after the other, and
    // a change the user made is finished even when the model goes meanwhile.
    metaWrites.add ([writer = fileWriter, firstFile, child, text]
                    { writeMetaXml (*writer, firstFile, child, text); });
}

bool CorvaneContents::writeMetaXml (FileWriter& writer, const juce::String& firstFile, const juce::String& child, const juce::String& text)
{
    const auto metaFile = juce::File (firstFile).getSiblingFile ("Meta.xml");
    if (!metaFile.existsAsFile())
        return false;
    auto meta = parseBoundedXmlFile (metaFile);
    if (meta == nullptr)
        return false;
    auto* values = meta->getChildByName ("value0");
    auto* element = values != nullptr ? values->getChildByName (child) : nullptr;
    if (element == nullptr)
        return false;
    const auto current = element->getAllSubText();
    // The colour compares as a number, the name as text.
    const bool differs = child == "colour" ? leadingDecimalNumber (current) != text.getLargeIntValue() : current != text;
    auto* textNode = element->getFirstChildElement();
    if (!differs || textNode == nullptr || !textNode->isTextElement())
        return false;
    textNode->setText (text);
    return writer.writeTextAtomically (metaFile, meta->toString());
}

bool CorvaneContents::loadRecordingNames()
{
    RecordingNames store{names, colours, exported};
    const bool loaded = loadRecordingNamesFile (namesFile, store);
    namesFileDamaged = !loaded && namesFile.existsAsFile();
    return loaded;
}

bool CorvaneContents::saveRecordingNames()
{
    const RecordingNames store{names, colours, exported};
    const bool saved = saveRecordingNamesFile (namesFile, store, *fileWriter, namesFileDamaged);
    if (saved)
        namesFileDamaged = false;
    return saved;
}
