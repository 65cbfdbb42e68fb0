/*
 * Converts a volume's summary between five typed fields and one "|" separated text, and binds the
 * volume's views. The summary and the separate capacity, free and flag properties are bound side
 * by side; nothing here copies one into the other.
 */
#include "sync/TdSyncStorageVolume.h"

namespace TdSyncTypes
{
namespace
{
const SyncNodePath volumePath{"SYSTEM", "STORAGEVOLUME"};
}

juce::int64 StorageVolume::State_t::numberAt (size_t i) const
{
    const auto& f = fields.at (i);
    // The kind is tested first because std::get throws when the variant holds the other
    // alternative.
    return std::holds_alternative<bool> (f) ? (std::get<bool> (f) ? 1 : 0) : std::get<juce::int64> (f);
}

bool StorageVolume::State_t::flagAt (size_t i) const
{
    return numberAt (i) != 0;
}

juce::String StorageVolume::State_t::toText() const
{
    juce::StringArray parts;

    for (const auto& f : fields)
        parts.add (std::holds_alternative<bool> (f) ? juce::String (std::get<bool> (f) ? "1" : "0")
                                                    : juce::String (std::get<juce::int64> (f)));

    return parts.joinIntoString ("|");
}

StorageVolume::State_t StorageVolume::State_t::fromText (const juce::String& text)
{
    State_t state;

    // Text without a separator, including empty text, is not taken as a lone capacity: "1000"
    // gives the all-zero default.
    if (!text.containsChar ('|'))
        return state;

    juce::StringArray parts;
    parts.addTokens (text, "|", {});

    for (size_t i = 0; i < numFields; ++i)
    {
        // A missing part reads as empty text, which is 0 or false.
        const auto part = (int)i < parts.size() ? parts[(int)i] : juce::String();
        const auto number = part.getLargeIntValue();

        // The default state's field decides the kind, not the text. "1000|400|2|1" gives capacity
        // 1000, free 400, inserted and mounted true, and formatted false; written back, it becomes
        // "1000|400|1|1|0". Parts after the fifth are ignored.
        if (std::holds_alternative<bool> (state.fields[i]))
            state.fields[i] = number != 0;
        else
            state.fields[i] = number;
    }

    return state;
}

StorageVolume::StorageVolume (SyncTree& tree, int index)
    : storageVolumeName (tree, index, volumePath, "storageVolumeName", juce::String())
    , storageVolumeState (tree, index, volumePath, "storageVolumeState", State_t{})
    , storageVolumeCapacity (tree, index, volumePath, "storageVolumeCapacity", juce::int64 (0))
    , storageVolumeFree (tree, index, volumePath, "storageVolumeFree", juce::int64 (0))
    , storageVolumeInserted (tree, index, volumePath, "storageVolumeInserted", false)
    , storageVolumeMounted (tree, index, volumePath, "storageVolumeMounted", false)
    , storageVolumeFormatted (tree, index, volumePath, "storageVolumeFormatted", false)
    , storageVolumeRecDestination (tree, index, volumePath, "storageVolumeRecDestination", false)
    , storageVolumeErase (tree, index, volumePath, "storageVolumeErase", false)
    , storageVolumeEject (tree, index, volumePath, "storageVolumeEject", false)
    , volumeIndex (index)
{
}
} // namespace TdSyncTypes
