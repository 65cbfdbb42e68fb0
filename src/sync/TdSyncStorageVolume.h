#pragma once

#include "sync/SyncProperty.h"

#include <array>
#include <variant>

namespace TdSyncTypes
{
/** One storage volume of the console: SYSTEM / STORAGEVOLUME[index]. Message thread. */
class StorageVolume
{
public:
    /** The volume's summary as one value: capacity and free bytes, then the inserted,
        mounted and formatted flags. Each field keeps the kind it was made with, which
        decides how its part of the tree text is read. */
    struct State_t
    {
        using Field = std::variant<bool, juce::int64>;
        static constexpr size_t numFields = 5;

        std::array<Field, numFields> fields{Field (juce::int64 (0)), Field (juce::int64 (0)), Field (false), Field (false), Field (false)};

        /** Returns field i as a number (a bool gives 0 or 1). */
        juce::int64 numberAt (size_t i) const;
        /** Returns field i as a flag (a number gives true when it is not 0). */
        bool flagAt (size_t i) const;

        /** Returns the capacity in bytes. */
        juce::int64 capacity() const { return numberAt (0); }
        /** Returns the free space in bytes. */
        juce::int64 freeSpace() const { return numberAt (1); }
        /** Returns true while a medium is inserted. */
        bool inserted() const { return flagAt (2); }
        /** Returns true while the volume is mounted on the console. */
        bool mounted() const { return flagAt (3); }
        /** Returns true when the volume holds a file system the console uses. */
        bool formatted() const { return flagAt (4); }

        /** Returns the tree text: the fields joined by "|", bools as "1"/"0", numbers in decimal. */
        juce::String toText() const;
        /** Reads a tree text; one without "|" gives the default, missing parts read 0 or false. */
        static State_t fromText (const juce::String& text);

        /** Returns the tree form (the text). */
        juce::var toVar() const { return toText(); }
        /** Reads the tree form. */
        static State_t fromVar (const juce::var& v) { return fromText (v.toString()); }

        /** Equal when every field holds the same kind and value. */
        friend bool operator== (const State_t& a, const State_t& b) { return a.fields == b.fields; }
    };

    /** Binds every view to STORAGEVOLUME child `index` below SYSTEM. */
    StorageVolume (SyncTree& tree, int index);

    /** Returns the volume's index (0 to 2). */
    int getIndex() const noexcept { return volumeIndex; }

    SyncProperty<juce::String> storageVolumeName;
    SyncProperty<State_t> storageVolumeState;
    SyncProperty<juce::int64> storageVolumeCapacity;
    SyncProperty<juce::int64> storageVolumeFree;
    SyncProperty<bool> storageVolumeInserted;
    SyncProperty<bool> storageVolumeMounted;
    SyncProperty<bool> storageVolumeFormatted;
    /** The volume the console records to. */
    SyncProperty<bool> storageVolumeRecDestination;
    /** Set to ask the console to erase the volume. */
    SyncProperty<bool> storageVolumeErase;
    /** Set to ask the console to eject the volume. */
    SyncProperty<bool> storageVolumeEject;

private:
    int volumeIndex;

    JUCE_DECLARE_NON_COPYABLE (StorageVolume)
};
} // namespace TdSyncTypes
