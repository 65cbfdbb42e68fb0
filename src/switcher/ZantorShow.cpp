/*
 * Turns a show into XML text and back, and writes such texts to disk on a background thread.
 * Loading goes from a file or a text through the bounded parser into a pugi tree, which
 * readDocument copies into the element lists; saving goes the other way through writeDocument and
 * toXmlText. saveText then queues a finished text, and the saver thread writes it through a
 * temporary file and a backup, so that thread never reads the show itself. The index-based getters
 * answer bad indexes with a fallback value instead of failing.
 */
#include "switcher/ZantorShow.h"

#include "sync/BoundedXml.h"
#include "sync/RetiredThreads.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace
{
namespace showXml
{
// Indexed by FileKind, so the order must follow that enum. Each text is both the list's name and
// its element name in the XML, so changing one makes existing files lose that list on load.
const char* const fileListNames[ZantorShow::numNamedFileLists] = {"MovieFiles", "ImageFiles", "StingerFiles", "MediaFiles",
                                                                  "OverlayFiles", "AudioFiles", "HtmlFiles", "SlideShowFiles"};

juce::String fromUtf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

/** Returns the element name inside an opening text such as "<Stream ". */
juce::String elementNameOf (const BaseProperties& element)
{
    // Drops the leading "<" and the trailing blank: "<Stream " gives "Stream". An element whose
    // writeOpen is empty would get no name here, so scenes are not written through this.
    return element.writeOpen().substring (1).trim();
}

void writeAttributes (pugi::xml_node node, const BaseProperties& element)
{
    for (const auto& [name, value] : element.properties)
        node.append_attribute (name.toRawUTF8()).set_value (value.toRawUTF8());
}

template <typename Element>
void writeList (pugi::xml_node parent, const char* listName, const std::vector<Element>& elements)
{
    // The list element is written even when it has no entries.
    auto list = parent.append_child (listName);
    for (const auto& element : elements)
        writeAttributes (list.append_child (elementNameOf (element).toRawUTF8()), element);
}

/** Appends every child of the list node that has a "name" attribute. */
template <typename Element>
void readList (const pugi::xml_node& list, std::vector<Element>& into)
{
    for (auto child : list.children())
    {
        // Comments and text between elements are passed over. The test is for the attribute's
        // presence, so an element with an empty name is kept and one without any name is dropped.
        if (child.type() != pugi::node_element || !child.attribute ("name"))
            continue;
        Element element;
        element.loadAttributes (child);
        into.push_back (std::move (element));
    }
}

struct StringHash
{
    size_t operator() (const juce::String& s) const noexcept { return (size_t)s.hash(); }
};

// Skips comments and text; returns a null node, which tests as false, when there is no element.
pugi::xml_node firstChildElement (const pugi::xml_node& node)
{
    for (auto child : node.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

} // namespace showXml
} // namespace

//==============================================================================
void BaseProperties::loadAttributes (const pugi::xml_node& node)
{
    loadAttributesExcept (node, {});
}

void BaseProperties::loadAttributesExcept (const pugi::xml_node& node, std::initializer_list<const char*> skipped)
{
    // As setValue would have it, a name given twice keeps its first place and its last
    // value; found through an index, so many attributes cost their number, not its square.
    properties.clear();
    std::unordered_map<juce::String, size_t, showXml::StringHash> places;
    for (auto attribute : node.attributes())
    {
        // Names are compared exactly, including case.
        const bool skip = std::any_of (skipped.begin(), skipped.end(), [&] (const char* name)
                                       { return std::strcmp (attribute.name(), name) == 0; });
        if (skip)
            continue;
        auto name = showXml::fromUtf8 (attribute.name());
        auto value = showXml::fromUtf8 (attribute.value());
        // The size is taken before the append, so it is the index the new pair will get. The map
        // copies the name, which leaves it free to be moved afterwards. With a="1" b="2" a="3",
        // the third attribute finds place 0 and the result is a=3, b=2.
        const auto [place, added] = places.try_emplace (name, properties.size());
        if (added)
            properties.emplace_back (std::move (name), std::move (value));
        else
            properties[place->second].second = std::move (value);
    }
}

bool BaseProperties::setValue (const juce::String& name, const juce::String& value)
{
    for (auto& [existingName, existingValue] : properties)
    {
        if (existingName == name)
        {
            // An equal value counts as no change, so callers can use the result to tell whether
            // anything has to be updated.
            if (existingValue == value)
                return false;
            existingValue = value;
            return true;
        }
    }
    properties.emplace_back (name, value);
    return true;
}

juce::String BaseProperties::getValue (const juce::String& name, const juce::String& defaultValue) const
{
    for (const auto& [existingName, value] : properties)
        if (existingName == name)
            return value;
    return defaultValue;
}

bool BaseProperties::getBool (const juce::String& name, bool defaultValue) const
{
    // The comparison is exact: "1" or "True" gives false even when the default is true, because
    // the default stands in only for an absent name.
    for (const auto& [existingName, value] : properties)
        if (existingName == name)
            return value == "true";
    return defaultValue;
}

void ZantorMidiPorts::loadAttributes (const pugi::xml_node& node)
{
    // The qualified call picks the base version; a plain one would call this override again
    // without end. Ports are appended and not cleared here, so readDocument empties them first.
    BaseProperties::loadAttributes (node);
    showXml::readList (node, ports);
}

// These defaults hold only for a layer made in code. Loading replaces the whole attribute list, so
// a loaded layer has just what its node carried.
ZantorLayer::ZantorLayer()
{
    setValue ("source", {});
    setValue ("source_file", {});
    setValue ("video_enabled", "true");
    setValue ("transform", "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080");
}

void ZantorLayer::loadAttributes (const pugi::xml_node& node)
{
    loadAttributesExcept (node, {"border_enable", "border_h", "border_v", "border_colour"});
}

ZantorScene::ZantorScene (const juce::String& name)
{
    setValue ("name", name);
    setValue ("transition", "fade");
}

void ZantorScene::loadAttributes (const pugi::xml_node& node)
{
    BaseProperties::loadAttributes (node);
    // The layers are found only if "VideoLayers" is the first child element; with any other
    // element ahead of it, the scene keeps its layers as they were.
    const auto videoLayers = showXml::firstChildElement (node);
    if (!videoLayers || std::strcmp (videoLayers.name(), "VideoLayers") != 0)
        return;
    size_t i = 0;
    for (auto child : videoLayers.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        // Overwrites existing layers in place and adds one only when the node has more. Unlike
        // readList, this also accepts a layer without a name.
        if (layers.size() < i + 1)
            layers.emplace_back();
        layers[i++].loadAttributes (child);
    }
}

//==============================================================================
ZantorShow::AsyncFileSaver::AsyncFileSaver (FileWriter& w)
    : juce::Thread ("XML export")
    , writer (w)
{
}

void ZantorShow::AsyncFileSaver::save (const juce::String& path, const juce::String& text)
{
    {
        // The lock covers only the append and is released before the wake-up, so the woken thread
        // does not run straight into it.
        std::lock_guard<std::mutex> guard (queueLock);
        queue.emplace_back (path, text);
    }
    notify();
}

void ZantorShow::AsyncFileSaver::run()
{
    while (!threadShouldExit())
    {
        std::vector<std::pair<juce::String, juce::String>> taken;
        {
            std::lock_guard<std::mutex> guard (queueLock);
            // Taking the whole queue in one swap keeps the lock short, so save never waits for the
            // disk.
            taken.swap (queue);
        }
        // Newest first: older texts for a path already written in this pass are stale.
        std::set<juce::String> written;
        // With A1, B1, A2 queued, A2 and B1 are written and A1 is skipped. The path is marked
        // before the write, so an older text is not tried even if the newer one fails.
        for (auto it = taken.rbegin(); it != taken.rend() && !threadShouldExit(); ++it)
            if (written.insert (it->first).second)
                writeXmlFileWithBackup (it->first, it->second, writer);

        // A save that arrives during the pass has already signalled the thread, so this wait
        // returns at once and the text is not left lying.
        wait (-1);
    }
}

//==============================================================================
ZantorShow::ZantorShow (FileWriter& writer)
    : saver (std::make_unique<AsyncFileSaver> (writer))
{
    // Only the first eight slots get a name; slots 8 and 9 keep an empty one and are neither read
    // nor written as XML.
    for (int kind = 0; kind < numNamedFileLists; ++kind)
        fileLists[(size_t)kind].name = showXml::fileListNames[kind];
    saver->startThread (juce::Thread::Priority::low);
}

namespace
{
/** How long a show going waits for its saver. A show file is written in well under this;
    one held longer (a drive that stalls) is let go: it writes through a temporary file and
    a rename, so the file under its own name stays whole. */
constexpr int saverStopWaitMs = 2000;
} // namespace

ZantorShow::~ZantorShow()
{
    // What is still queued is dropped: the saver writes nothing more once told to stop.
    stopOrLetGo (saver, saverStopWaitMs);
}

bool ZantorShow::takeModified()
{
    // Reads and clears in one step, so a second call returns false until the flag is set again.
    return std::exchange (modified, false);
}

bool ZantorShow::readDocument (const pugi::xml_document& document, bool attributesOnly)
{
    const auto root = document.document_element();
    // Checked before anything is changed, so a refused document leaves the show intact. Both root
    // names are read, but writeDocument writes only "ZantorShow".
    if (!root || (std::strcmp (root.name(), "ZantorShow") != 0 && std::strcmp (root.name(), "ZantorProject") != 0))
        return false;

    BaseProperties::loadAttributes (root);

    if (!attributesOnly)
    {
        matches.clear();
        streams.clear();
        videoSources.clear();
        audioSources.clear();
        midiPorts.ports.clear();
        scenes.clear();
        // Only the files go; the list names set by the constructor must stay.
        for (auto& list : fileLists)
            list.files.clear();

        // Lists may come in any order, and unknown elements are ignored. A list that appears twice
        // adds to the first, since clearing happened before the loop.
        for (auto child : root.children())
        {
            if (child.type() != pugi::node_element)
                continue;
            const juce::String name = showXml::fromUtf8 (child.name());
            if (name == "Streams")
                showXml::readList (child, streams);
            else if (name == "Matches")
                showXml::readList (child, matches);
            else if (name == "VideoSources")
                showXml::readList (child, videoSources);
            else if (name == "AudioSources")
                showXml::readList (child, audioSources);
            else if (name == "MidiPorts")
                midiPorts.loadAttributes (child);
            else if (name == "Scenes")
            {
                for (auto sceneNode : child.children())
                {
                    if (sceneNode.type() != pugi::node_element || !sceneNode.attribute ("name"))
                        continue;
                    scenes.emplace_back (showXml::fromUtf8 (sceneNode.attribute ("name").value()));
                    // Replaces the attributes the constructor set, so the default "fade" does not
                    // remain when the node has no transition.
                    scenes.back().loadAttributes (sceneNode);
                }
            }
            else
            {
                for (int kind = 0; kind < numNamedFileLists; ++kind)
                    if (name == showXml::fileListNames[kind])
                        showXml::readList (child, fileLists[(size_t)kind].files);
            }
        }
    }

    // Keeps at least six video sources, also after an attributes-only load: four read gives two
    // blank ones, eight stay eight. The blank ones carry a name attribute so that readList keeps
    // them when the show is saved and loaded again.
    while (videoSources.size() < 6)
    {
        ZantorVideoSource source;
        source.setValue ("name", {});
        videoSources.push_back (std::move (source));
    }
    return true;
}

bool ZantorShow::loadFromText (const juce::String& text)
{
    pugi::xml_document document;
    if (!parseBoundedXmlDocument (text, document))
        return false;
    return readDocument (document, false);
}

bool ZantorShow::load (const juce::String& path, bool attributesOnly)
{
    // Only the text from the last dot counts, and case matters: "a.zantorx.bak" and "a.ZANTORX"
    // are both refused.
    const int dot = path.lastIndexOfChar ('.');
    if (dot < 0 || path.substring (dot) != ".zantorx")
        return false;
    return loadFile (path, attributesOnly);
}

bool ZantorShow::loadFile (const juce::String& path, bool attributesOnly)
{
    juce::File file;
    // The backup is chosen only when the file is missing, not when it exists but cannot be read as
    // a show. A relative path selects no file.
    if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
        file = juce::File (path);
    else if (juce::File::isAbsolutePath (path + ".bak"))
        file = juce::File (path + ".bak");

    // Stays empty when no file qualifies; readDocument then finds no root and returns false.
    pugi::xml_document document;
    // Read through the framework, which decodes UTF-16 as well, so that the size and
    // nesting check sees the text before the parser does.
    if (file != juce::File() && file.existsAsFile() && file.getSize() <= (juce::int64)maxPeerXmlBytes)
        parseBoundedXmlDocument (file.loadFileAsString(), document);

    const bool loaded = readDocument (document, attributesOnly);
    if (loaded && !attributesOnly)
        onLoaded();
    return loaded;
}

void ZantorShow::writeDocument (pugi::xml_document& document) const
{
    auto root = document.append_child ("ZantorShow");
    showXml::writeAttributes (root, *this);
    showXml::writeList (root, "Matches", matches);
    showXml::writeList (root, "Streams", streams);
    showXml::writeList (root, "VideoSources", videoSources);
    showXml::writeList (root, "AudioSources", audioSources);

    // Written by hand because this element carries attributes of its own as well as children,
    // while writeList makes a bare list element.
    auto ports = root.append_child ("MidiPorts");
    showXml::writeAttributes (ports, midiPorts);
    for (const auto& port : midiPorts.ports)
        showXml::writeAttributes (ports.append_child ("MidiPort"), port);

    for (int kind = 0; kind < numNamedFileLists; ++kind)
        showXml::writeList (root, showXml::fileListNames[kind], fileLists[(size_t)kind].files);

    auto sceneList = root.append_child ("Scenes");
    for (const auto& scene : scenes)
    {
        // The element name is given here because a scene's writeOpen returns an empty text.
        auto sceneNode = sceneList.append_child ("Scene");
        showXml::writeAttributes (sceneNode, scene);
        showXml::writeList (sceneNode, "VideoLayers", scene.layers);
    }
}

juce::String ZantorShow::toXmlText() const
{
    pugi::xml_document document;
    writeDocument (document);
    std::ostringstream out;
    document.save (out, "\t", pugi::format_default, pugi::encoding_utf8);
    const auto bytes = out.str();
    return juce::String::fromUTF8 (bytes.data(), (int)bytes.size());
}

void ZantorShow::saveText (const juce::String& path, const juce::String& text)
{
    // Returns before the file is written, so no write error reaches the caller. The text is a
    // snapshot; later edits to the show do not alter it.
    saver->save (path, text);
}

bool ZantorShow::writeXmlFileWithBackup (const juce::String& path, const juce::String& text, FileWriter& writer)
{
    if (!juce::File::isAbsolutePath (path))
        return false;
    const juce::File target (path);
    const juce::File backup (path + ".bak");
    const juce::File temporary (path + "~");

    // Everything that can fail before the old file moves happens first, so a failed save
    // leaves the show as it was.
    const auto element = parseBoundedXml (text);
    if (element == nullptr)
        return false;
    // What reaches the disk is the parsed tree written out again, so the layout may differ from
    // the text passed in.
    const auto bytes = element->toString();

    // Clears a temporary file left by an earlier save that was cut short.
    if (temporary.existsAsFile())
        writer.remove (temporary);
    if (!createOwnerOnlyFile (temporary) || !writer.write (temporary, bytes.toRawUTF8(), bytes.getNumBytesAsUTF8()))
    {
        writer.remove (temporary);
        return false;
    }

    if (backup.existsAsFile())
        writer.remove (backup);
    // On a first save there is no file to keep, so this step is passed over. From here until the
    // last move the previous show exists only as ".bak", which is where loadFile looks when the
    // file is missing.
    if (target.existsAsFile() && !writer.move (target, backup))
    {
        writer.remove (temporary);
        return false;
    }
    return writer.move (temporary, target);
}

juce::String ZantorShow::getSceneValue (int scene, const juce::String& name, const juce::String& defaultValue) const
{
    if (scene < 0 || scene >= (int)scenes.size())
        return defaultValue;
    return scenes[(size_t)scene].getValue (name, defaultValue);
}

juce::String ZantorShow::getLayerValue (int scene, int layer, const juce::String& name, const juce::String& defaultValue) const
{
    if (scene < 0 || scene >= (int)scenes.size())
        return {};
    // The default is used only when the layer exists but lacks the attribute; a bad layer index
    // gives an empty text, as a bad scene index does.
    return getElementValue (scenes[(size_t)scene].layers, layer, name, defaultValue);
}

juce::String ZantorShow::getFileValue (int kind, int file, const juce::String& name) const
{
    if (kind < 0 || kind >= numFileLists)
        return "??";
    const auto& files = fileLists[(size_t)kind].files;
    if (file < 0 || file >= (int)files.size())
        return "??";
    return files[(size_t)file].getValue (name, {});
}

juce::String ZantorShow::getStreamValue (int stream, const juce::String& name, const juce::String& defaultValue) const
{
    return getElementValue (streams, stream, name, defaultValue);
}

int ZantorShow::getLayerCount (int scene) const
{
    if (scene < 0 || scene >= (int)scenes.size())
        return 0;
    return scenes[(size_t)scene].getLayerCount();
}

juce::String ZantorShow::getFileListName (int kind) const
{
    if (kind < 0 || kind >= numFileLists)
        return {};
    return fileLists[(size_t)kind].name;
}

bool createOwnerOnlyFile (const juce::File& file)
{
    // Also succeeds when the folder already exists.
    if (!file.getParentDirectory().createDirectory())
        return false;
    // O_NOFOLLOW makes the open fail when the file name itself is a symbolic link, so the text
    // cannot end up in the link's target.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The mode given to open applies only to a newly created file, so one that already existed is
    // narrowed here.
    const bool ok = ::fchmod (fd, 0600) == 0;
    // close comes first in the condition so that the descriptor is released even when fchmod
    // failed.
    return ::close (fd) == 0 && ok;
}
