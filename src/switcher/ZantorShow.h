#pragma once

// A show document: the switcher's production set-up (scenes with their layers, sources,
// file lists, streams, MIDI ports) as a tree of generic elements, each an ordered list of
// named texts, exactly the attributes of one element of the show's XML form. The document
// does not interpret the values; the state model does when a show is copied into it.
//
// Threads: a show is read, written and looked up on the one thread that uses it and takes
// no lock. Its saver thread ("XML export") touches only its queue, under queueLock, and
// the files it writes.

#include "sync/FileWriter.h"

#include <juce_core/juce_core.h>
#include <pugixml.hpp>

#include <array>
#include <mutex>
#include <utility>
#include <vector>

/** One element of a show: its attributes, in the order of first insertion. */
class BaseProperties
{
public:
    std::vector<std::pair<juce::String, juce::String>> properties;

    virtual ~BaseProperties() = default;

    /** Replaces the list with the node's attributes, in document order. */
    virtual void loadAttributes (const pugi::xml_node& node);
    /** Returns the text that opens the element in the show's own text form. */
    virtual juce::String writeOpen() const = 0;
    /** Returns the text that closes the element in the show's own text form. */
    virtual juce::String writeClose() const = 0;

    /** Appends the pair, or replaces the value in place; returns false when nothing changed. */
    bool setValue (const juce::String& name, const juce::String& value);
    /** Returns the value of the name, or the default when it is absent. */
    juce::String getValue (const juce::String& name, const juce::String& defaultValue = {}) const;
    /** Returns true exactly when the value is "true"; the default when the name is absent. */
    bool getBool (const juce::String& name, bool defaultValue) const;

protected:
    /** Copies the node's attributes, leaving out the names listed. */
    void loadAttributesExcept (const pugi::xml_node& node, std::initializer_list<const char*> skipped);
};

class ZantorVideoSource : public BaseProperties
{
public:
    juce::String writeOpen() const override { return "<VideoSource "; }
    juce::String writeClose() const override { return " />"; }
};

class ZantorAudioSource : public BaseProperties
{
public:
    juce::String writeOpen() const override { return "<AudioSource "; }
    juce::String writeClose() const override { return " />"; }
};

class ZantorMidiPort : public BaseProperties
{
public:
    juce::String writeOpen() const override { return "<MidiPort "; }
    juce::String writeClose() const override { return " />"; }
};

class ZantorMidiPorts : public BaseProperties
{
public:
    std::vector<ZantorMidiPort> ports;

    /** Takes the node's attributes and appends each named child as a port. */
    void loadAttributes (const pugi::xml_node& node) override;
    juce::String writeOpen() const override { return "<MidiPorts "; }
    juce::String writeClose() const override { return " />"; }
};

class ZantorFile : public BaseProperties
{
public:
    juce::String writeOpen() const override { return "<File "; }
    juce::String writeClose() const override { return " />"; }
};

class ZantorMatch : public BaseProperties
{
public:
    juce::String writeOpen() const override { return "<Match "; }
    juce::String writeClose() const override { return " />"; }
};

class ZantorStream : public BaseProperties
{
public:
    ZantorStream() = default;
    /** A stream named `name`. */
    explicit ZantorStream (const juce::String& name) { setValue ("name", name); }

    juce::String writeOpen() const override { return "<Stream "; }
    juce::String writeClose() const override { return " />"; }
};

class ZantorLayer : public BaseProperties
{
public:
    /** A layer with no source, video on and a full-frame transform. */
    ZantorLayer();

    /** Takes the node's attributes without the border ones, which belong to the scene. */
    void loadAttributes (const pugi::xml_node& node) override;
    juce::String writeOpen() const override { return "<Layer "; }
    juce::String writeClose() const override { return " />"; }
};

class ZantorScene : public BaseProperties
{
public:
    std::vector<ZantorLayer> layers;

    ZantorScene() = default;
    /** A scene named `name` with a fade transition and no layers. */
    explicit ZantorScene (const juce::String& name);

    /** Takes the node's attributes and, under a first child "VideoLayers", its layers. */
    void loadAttributes (const pugi::xml_node& node) override;
    juce::String writeOpen() const override { return {}; }
    juce::String writeClose() const override { return {}; }

    /** Returns the number of layers. */
    int getLayerCount() const { return (int)layers.size(); }
};

class ZantorShow : public BaseProperties
{
public:
    /** Kinds of file list, numbered as the show's slots. */
    enum FileKind
    {
        movieFiles = 0,
        imageFiles,
        stingerFiles,
        mediaFiles,
        overlayFiles,
        audioFiles,
        htmlFiles,
        slideShowFiles,
        numNamedFileLists,
        numFileLists = 10
    };

    /** One named list of files. */
    struct FileList
    {
        juce::String name;
        std::vector<ZantorFile> files;
    };

    /** Writes show texts to files through a backup and a temporary file. Told to stop, it
        ends after the write in progress and drops what is queued. */
    class AsyncFileSaver : public juce::Thread
    {
    public:
        explicit AsyncFileSaver (FileWriter& writer);

        /** Queues the text for the file and wakes the thread. */
        void save (const juce::String& path, const juce::String& text);

        void run() override;

        std::vector<std::pair<juce::String, juce::String>> queue;
        std::mutex queueLock;

    private:
        FileWriter& writer;
    };

    std::vector<ZantorScene> scenes;
    std::array<FileList, numFileLists> fileLists;
    std::vector<ZantorMatch> matches;
    std::vector<ZantorStream> streams;
    std::vector<ZantorAudioSource> audioSources;
    std::vector<ZantorVideoSource> videoSources;
    ZantorMidiPorts midiPorts;
    bool modified = false;

    /** An empty show; its saver thread starts at once and writes through `writer`, which
        must outlive a saver that is let go while it writes (the system's writer does). */
    explicit ZantorShow (FileWriter& writer = FileWriter::system());
    ~ZantorShow() override;

    juce::String writeOpen() const override { return {}; }
    juce::String writeClose() const override { return {}; }

    /** Returns whether the show was modified, and clears the flag. */
    virtual bool takeModified();
    /** Loads a ".zantorx" file (any other extension is refused); returns success. */
    virtual bool load (const juce::String& path, bool attributesOnly);
    /** Called after a successful full load of a file. */
    virtual void onLoaded() {}
    /** Returns the whole show as XML text. */
    virtual juce::String toXmlText() const;

    /** Fills the show from a parsed tree; false (and nothing changed) for a foreign root. */
    bool readDocument (const pugi::xml_document& document, bool attributesOnly);
    /** Parses a show text; false (and nothing changed) when it is not a show or too large. */
    bool loadFromText (const juce::String& text);
    /** Reads the file, or its ".bak" when the file is missing; returns success. */
    bool loadFile (const juce::String& path, bool attributesOnly);
    /** Appends the whole show to the tree. */
    void writeDocument (pugi::xml_document& document) const;
    /** Queues the text to be written to the file by the saver thread. */
    void saveText (const juce::String& path, const juce::String& text);

    /** Writes a show text to the file through path + "~", keeping the previous file as
        path + ".bak"; returns false, with the file untouched, when the text is not XML. */
    static bool writeXmlFileWithBackup (const juce::String& path, const juce::String& text, FileWriter& writer = FileWriter::system());

    /** Returns a value of a scene; the default when the index is out of range. */
    juce::String getSceneValue (int scene, const juce::String& name, const juce::String& defaultValue) const;
    /** Returns a value of a layer; empty when either index is out of range. */
    juce::String getLayerValue (int scene, int layer, const juce::String& name, const juce::String& defaultValue) const;
    /** Returns a value of a file; "??" when the file index is out of range. */
    juce::String getFileValue (int kind, int file, const juce::String& name) const;
    /** Returns a value of a stream; empty when the index is out of range. */
    juce::String getStreamValue (int stream, const juce::String& name, const juce::String& defaultValue) const;
    /** Returns the number of layers of a scene; 0 when the index is out of range. */
    int getLayerCount (int scene) const;
    /** Returns the name of a file list; empty for kinds without one. */
    juce::String getFileListName (int kind) const;

    /** Returns a value of an element of a list; empty when the index is out of range. */
    template <typename Element>
    static juce::String getElementValue (const std::vector<Element>& list, int index, const juce::String& name, const juce::String& defaultValue)
    {
        if (index < 0 || index >= (int)list.size())
            return {};
        return list[(size_t)index].getValue (name, defaultValue);
    }

    /** Returns a flag of an element of a list; false when the index is out of range. */
    template <typename Element>
    static bool getElementBool (const std::vector<Element>& list, int index, const juce::String& name)
    {
        if (index < 0 || index >= (int)list.size())
            return false;
        return list[(size_t)index].getBool (name, false);
    }

private:
    std::unique_ptr<AsyncFileSaver> saver;

    JUCE_DECLARE_NON_COPYABLE (ZantorShow)
};

/** Makes the file empty and readable and writable by its owner only (a local copy of a
    show holds its stream keys); returns false when it could not be made. */
bool createOwnerOnlyFile (const juce::File& file);
