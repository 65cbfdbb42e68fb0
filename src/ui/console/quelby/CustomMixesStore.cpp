// cereal first: it sets up the JSON back end (its assertions, its parse flags) for everyone.
#include <cereal/archives/json.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>

#include "ui/console/quelby/CustomMixesStore.h"

#include <algorithm>
#include <optional>

#include "sync/JsonTextLimits.h"
#include "sync/StoreFile.h"
#include "sync/ThreadChecks.h"

#include <map>
#include <set>
#include <sstream>

std::string customMixesText (const std::vector<MixProfile>& profiles)
{
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive (out, cereal::JSONOutputArchive::Options (324, cereal::JSONOutputArchive::Options::IndentChar::space, 4));

        for (const auto& profile : profiles)
        {
            // A map orders the levels by key text, which is the file's order.
            std::map<std::string, float> levels;
            for (size_t i = 0; i < MixSourceKeys.size(); ++i)
                levels[MixSourceKeys[i]] = profile.levels[i];

            const auto name = profile.name.toStdString(); // the archive keeps only a pointer to it
            archive (cereal::make_nvp (name, levels));
        }
    }

    // The writer ends lines with LF; the file's lines end with CR LF. JSON escapes every
    // line feed inside strings, so each one left is a line end.
    const auto lf = out.str();
    std::string text;
    text.reserve (lf.size() + lf.size() / 16);
    for (const char c : lf)
    {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

namespace
{
/** The file nests three deep (the object, a profile's array, its levels); deeper text is no
    file of ours. The JSON reader recurses once per level, so such text never reaches it. */
constexpr int maxCustomMixesNesting = 8;

/** Reads one profile's array into levels; false when it is not an array of key-value objects. */
bool readLevels (const rapidjson::Value& value, MixProfile::Levels& levels, bool& lossless)
{
    if (!value.IsArray())
        return false;

    levels.fill (0.0f);
    std::set<std::string> seen;

    for (const auto& element : value.GetArray())
    {
        if (!element.IsObject())
            return false;

        const auto key = element.FindMember ("key");
        const auto level = element.FindMember ("value");
        if (key == element.MemberEnd() || level == element.MemberEnd() || !key->value.IsString() || !level->value.IsNumber())
            return false;

        const std::string keyText (key->value.GetString(), key->value.GetStringLength());
        if (!seen.insert (keyText).second)
        {
            lossless = false; // the first of a key counts
            continue;
        }

        bool known = false;
        for (size_t i = 0; i < MixSourceKeys.size(); ++i)
            if (keyText == MixSourceKeys[i])
            {
                levels[i] = static_cast<float> (level->value.GetDouble());
                known = true;
            }

        if (!known)
            lossless = false;
    }

    return true;
}
} // namespace

CustomMixesReading readCustomMixesText (const std::string& text)
{
    CustomMixesReading reading;

    rapidjson::Document document;
    const bool nestingWithin = jsonNestingWithin (text.data(), text.size(), maxCustomMixesNesting);
    if (nestingWithin)
        document.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseNanAndInfFlag> (text.data(), text.size());

    const bool isObject = nestingWithin && !document.HasParseError() && document.IsObject();
    bool namesValid = isObject;
    if (isObject)
        for (const auto& member : document.GetObject())
            if (member.name.GetStringLength() == 0)
                namesValid = false; // such a file is no JSON to the rest of the application

    if (!namesValid)
    {
        reading.lossless = text.empty();
        return reading;
    }

    std::set<std::string> taken;
    for (const auto& member : document.GetObject())
    {
        const std::string name (member.name.GetString(), member.name.GetStringLength());
        if (!taken.insert (name).second)
        {
            reading.lossless = false; // a second member of one name: the first counts
            continue;
        }

        MixProfile::Levels levels{};
        if (!readLevels (member.value, levels, reading.lossless))
        {
            reading.complete = false;
            reading.lossless = false;
            return reading;
        }

        reading.profiles.emplace_back (juce::String::fromUTF8 (name.data(), (int)name.size()), levels);
    }

    return reading;
}

juce::String CustomMixesStore::fileName()
{
    return juce::String (makerName) + " Corvane Quelby Custom Mixes.settings";
}

CustomMixesStore::CustomMixesStore (const juce::File& folder, FileWriter& fileWriter)
    : file (folder == juce::File() ? juce::File() : folder.getChildFile (fileName()))
    , writer (fileWriter)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (load())
        changed();
}

CustomMixesStore::~CustomMixesStore() = default;

MixProfile CustomMixesStore::findProfile (const juce::String& name) const
{
    for (const auto& profile : profiles)
        if (profile.name == name)
            return profile;
    return QuelbyCustomPreset();
}

bool CustomMixesStore::addProfile (const MixProfile& profile)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    profiles.push_back (profile);
    const bool saved = save();
    changed();
    return saved;
}

bool CustomMixesStore::removeProfile (const juce::String& name)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto at = std::find_if (profiles.begin(), profiles.end(), [&] (const MixProfile& p)
                                  { return p.name == name; });
    const auto position = at - profiles.begin();
    std::optional<MixProfile> removed;
    if (at != profiles.end())
    {
        removed = *at;
        profiles.erase (at);
    }

    if (!save())
    {
        // The file still holds the profile: so does the list, or it would come back after a restart.
        if (removed.has_value())
            profiles.insert (profiles.begin() + position, *removed);
        return false;
    }
    changed();
    return true;
}

juce::String CustomMixesStore::saveProfileAs (const juce::String& requestedName, const MixProfile::Levels& levels)
{
    // A member without a name would make the whole file unreadable.
    if (requestedName.isEmpty())
        return {};

    auto isTaken = [this] (const juce::String& candidate)
    {
        for (const auto& profile : profiles)
            if (profile.name == candidate)
                return true;
        return false;
    };

    auto name = requestedName;
    for (int counter = 1; isTaken (name); ++counter)
        name = requestedName + juce::String (counter);

    // A profile the file does not hold would be gone after a restart: it is not kept.
    profiles.push_back ({name, levels});
    if (!save())
    {
        profiles.pop_back();
        return {};
    }
    changed();
    return name;
}

bool CustomMixesStore::save()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (file == juce::File())
        return false;

    if (!file.getParentDirectory().createDirectory())
        return false;

    if (needsBackup)
    {
        // Without the copy the unread part would be gone for good: no copy, no rewrite.
        const bool kept = backupByMove ? !file.exists() || setStoreFileAside (file, getBackupFile(), maxFileBytes, writer)
                                       : writer.writeAtomically (getBackupFile(), unreadOriginal.data(), unreadOriginal.size());
        if (!kept)
            return false;
        needsBackup = backupByMove = false;
        unreadOriginal.clear();
    }

    const auto text = customMixesText (profiles);
    return writer.writeAtomically (file, text.data(), text.size());
}

bool CustomMixesStore::load()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (file == juce::File() || !file.existsAsFile())
        return false;

    // A named pipe in its place would hold the page's build for good, a huge file its memory.
    auto read = readStoreFile (file, maxFileBytes);
    if (read.state != StoreFileText::State::read)
    {
        needsBackup = backupByMove = true;
        return false;
    }

    const std::string text = std::move (read.text);
    auto reading = readCustomMixesText (text);
    for (auto& profile : reading.profiles)
        profiles.push_back (std::move (profile));

    if (!reading.lossless)
    {
        needsBackup = true;
        unreadOriginal = text;
    }

    return reading.complete;
}
