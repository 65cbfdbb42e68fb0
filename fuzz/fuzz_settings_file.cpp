// The settings file lies in the user's folder and is read at every start; it may have been
// damaged or edited by hand. Whatever its bytes, reading it must neither crash nor take more
// than time linear in them; a file that reads must write back to the same values, and one
// that does not is set aside whole, so the save that follows never writes over it.
#include "core/SettingsFile.h"

#include <unistd.h>

#include <cstring>
#include <map>

namespace
{
/** Writes to the real files but skips the wait for the disk: the fuzzer writes thousands. */
class UnsyncedFileWriter final : public FileWriter
{
public:
    bool write (const juce::File& file, const void* data, size_t numBytes) override { return FileWriter::system().write (file, data, numBytes); }
    bool move (const juce::File& from, const juce::File& to) override { return FileWriter::system().move (from, to); }
    bool remove (const juce::File& file) override { return FileWriter::system().remove (file); }
    bool sync (const juce::File&) override { return true; }
};

/** This process's own folder in $TMPDIR (the fuzz runner gives each run its own). */
juce::File scratchFolder()
{
    static const juce::File folder = []
    {
        const auto made = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("corvane-fuzz-settings-" + juce::String ((int)::getpid()));
        made.createDirectory();
        std::atexit ([]
                     { juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("corvane-fuzz-settings-" + juce::String ((int)::getpid()))
                           .deleteRecursively(); });
        return made;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static UnsyncedFileWriter writer;
    const auto file = scratchFolder().getChildFile ("Corvane.settings");
    const auto aside = SettingsFile::setAsideFileFor (file);
    aside.deleteFile();
    if (!file.replaceWithData (data, size) && size > 0)
        __builtin_trap();
    if (size == 0 && !file.create().wasOk())
        __builtin_trap();

    juce::StringPairArray read;
    {
        SettingsFile settings (file, -1, writer);
        read = settings.getAllProperties();
        if (settings.wasDamaged())
        {
            // Kept whole beside, and nothing was read from it.
            juce::MemoryBlock kept;
            if (settings.getSetAsideFile() != aside || !aside.loadFileAsData (kept) || kept.getSize() != size || (size > 0 && std::memcmp (kept.getData(), data, size) != 0) || read.size() != 0)
                __builtin_trap();
        }
        else if (aside.exists())
            __builtin_trap();
        settings.setValue ("fuzzed", "1");
        if (!settings.save())
            __builtin_trap();
    }

    // What it wrote reads back to the same values (compared as maps: a look-up per key
    // would be a search of them all).
    const auto asMap = [] (const juce::StringPairArray& values)
    {
        std::map<juce::String, juce::String> map;
        for (int i = 0; i < values.size(); ++i)
            map[values.getAllKeys()[i]] = values.getAllValues()[i];
        return map;
    };
    auto expected = asMap (read);
    expected["fuzzed"] = "1";
    SettingsFile again (file, -1, writer);
    if (again.wasDamaged() || asMap (again.getAllProperties()) != expected)
        __builtin_trap();
    return 0;
}
