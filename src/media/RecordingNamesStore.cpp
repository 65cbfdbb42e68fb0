// cereal first: it makes RapidJSON throw instead of asserting on a damaged document.
#include <cereal/archives/json.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "media/RecordingNamesStore.h"

#include "sync/FileWriter.h"
#include "sync/JsonTextLimits.h"
#include "sync/StoreFile.h"

#include <sstream>

juce::File getRecordingNamesFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Velk")
        .getChildFile (juce::String ("Velk") + " Corvane Recording Names.settings");
}

std::string recordingNamesToJson (const RecordingNames& store)
{
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive (out, cereal::JSONOutputArchive::Options (324, cereal::JSONOutputArchive::Options::IndentChar::space, 4));
        archive (cereal::make_nvp ("table", store.names), cereal::make_nvp ("colours", store.colours),
                 cereal::make_nvp ("exported", store.exported));
    }
    return out.str();
}

namespace
{
/** The document nests three deep (the object, a table, its rows); deeper text is no store of
    ours. The JSON reader recurses once per level, so such text never reaches it. */
constexpr int maxRecordingNamesNesting = 8;
} // namespace

juce::int64 maxRecordingNamesFileBytes()
{
    // A recording named, coloured and exported takes some 450 bytes as written (its key of
    // some 100 bytes three times): this holds some 35,000 of them, a parse well under a second.
    return 16 * 1024 * 1024;
}

bool recordingNamesFromJson (const std::string& json, RecordingNames& store)
{
    if (!jsonNestingWithin (json.data(), json.size(), maxRecordingNamesNesting))
        return false;
    try
    {
        std::istringstream in (json);
        cereal::JSONInputArchive archive (in);
        archive (cereal::make_nvp ("table", store.names));
        archive (cereal::make_nvp ("colours", store.colours));
        archive (cereal::make_nvp ("exported", store.exported));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool loadRecordingNamesFile (const juce::File& file, RecordingNames& store)
{
    const auto read = readStoreFile (file, maxRecordingNamesFileBytes());
    return read.state == StoreFileText::State::read && recordingNamesFromJson (read.text, store);
}

juce::File recordingNamesBackupFile (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".bak");
}

bool saveRecordingNamesFile (const juce::File& file, const RecordingNames& store, FileWriter& writer, bool keepDamaged)
{
    if (keepDamaged && file.exists() && !setStoreFileAside (file, recordingNamesBackupFile (file), maxRecordingNamesFileBytes(), writer))
        return false;
    const auto json = recordingNamesToJson (store);
    return writer.writeAtomically (file, json.data(), json.size());
}
