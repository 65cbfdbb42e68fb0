#pragma once

#include "sync/Property.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <string>
#include <tuple>

class CameraGainTable;
class FileWriter;
class WirelessRxDevice;

/** The ten output-gain presets of a receiver in preset gain mode: read from the receiver
    (parameter 8, seven bytes a preset), written back when they change, and kept per
    receiver in a JSON file so that descriptions survive from one run to the next. */
class WirelessGainPresets
{
public:
    /** One preset; an empty slot is {false, 10, "", ""}. */
    struct GainPreset
    {
        bool used = false;
        int32_t value = 10;
        juce::String name;
        juce::String description;

        /** The compared members, all four. */
        auto tie() const { return std::tie (used, value, name, description); }
        /** Equal when all four members are. */
        bool operator== (const GainPreset& other) const { return tie() == other.tie(); }
    };

    /** The ten presets in slot order. */
    using GainPresetArray = std::array<GainPreset, 10>;

    /** Where the preset files live and what writes them. An empty folder keeps no file. */
    struct Storage
    {
        juce::File folder;
        FileWriter* writer = nullptr; ///< nullptr: the real file system
    };

    static constexpr uint8_t parameterId = 8;
    static constexpr uint8_t presetBytes = 7;
    static constexpr uint8_t emptySlotValue = 255;
    static constexpr int maxNameLength = 5;
    static constexpr int32_t maxGainStep = 10;

    /** receiver: the owner (its output gain mode gates every write); cameraTable: the
        session's camera gain table, used for descriptions (may be null). */
    WirelessGainPresets (WirelessRxDevice* receiver, const CameraGainTable* cameraTable, bool useMakerDefaultName,
                         Storage storage);
    virtual ~WirelessGainPresets() = default;

    /** The presets. */
    Property_Base<GainPresetArray> gainPresets;

    /** Writes one preset to the receiver; refused (false, nothing sent) for an index above
        9, a gain step outside 0 to 10 or a name that is not up to five allowed characters. */
    bool writePresetToDevice (int index, const GainPreset& preset);
    /** Erases one slot on the receiver ({index, 255, zeros}); refused above 9. */
    bool erasePresetOnDevice (int index);
    /** Reads one preset; a valid reply sets used, value and name (the description stays). */
    bool readPresetFromDevice (int index, GainPreset& preset);

    /** Loads the file, lets the receiver's valid presets override it, fills in missing
        descriptions and stores the result (the models call it from their full update, with
        the receiver's values being applied, so nothing is written back). */
    void refreshGainPresets();

    /** Whether this receiver's default preset is named "VELK " (else "PELL2"). */
    bool usesMakerDefaultName() const noexcept { return useMakerDefaultName; }
    /** The file this receiver's presets are kept in (empty without a folder). */
    juce::File presetFile() const;

private:
    void presetsChanged (const GainPresetArray& presets);
    juce::String describe (int slot, const GainPreset& preset) const;

    WirelessRxDevice* receiver;
    const CameraGainTable* cameraTable;
    const bool useMakerDefaultName;
    Storage storage;
    sigslot::scoped_connection handler;
};

/** Returns the default preset name: "VELK " with the maker's name, else "PELL2". */
juce::String defaultGainPresetName (bool useMakerDefaultName);

/** Sets slot 0 to the default preset (used, 6, the default name) and slots 1 to 9 to unused
    with value 10 and no name; descriptions stay. */
void resetToDefaults (WirelessGainPresets::GainPresetArray& presets, bool useMakerDefaultName);

/** Removes preset k (0 to 9, below the number of used slots): the later slots move up and
    slot 9 is emptied; removing the only used preset restores the defaults. */
void removePreset (WirelessGainPresets::GainPresetArray& presets, int k, bool useMakerDefaultName);

/** Returns whether a name is at most five characters, each a space, "-", 0-9 or A-Z. */
bool isValidGainPresetName (const juce::String& name);

/** Returns the preset file name of a receiver: "Velk Corvane Custom Preset <serial>.settings",
    with path separators, "..", control and reserved characters of the serial replaced; empty
    when the serial is too long to make a file name (such a receiver keeps no file). */
juce::String gainPresetFileName (const juce::String& serialNumber);

/** Returns a receiver's preset file in folder; none (juce::File()) without a folder or a
    file name for the serial. */
juce::File gainPresetFile (const juce::File& folder, const juce::String& serialNumber);

/** Returns the presets as the preset file's JSON text. */
std::string gainPresetsToJson (const WirelessGainPresets::GainPresetArray& presets);

/** Reads the preset file's JSON text; false (and presets untouched) when any part of it is
    missing or of the wrong type, or any slot has a gain step outside 0 to 10 or a name the
    receiver cannot hold. */
bool gainPresetsFromJson (const std::string& text, WirelessGainPresets::GainPresetArray& presets);

/** Reads a receiver's preset file from folder; when it is missing or unreadable the presets
    become the defaults and the result is false. */
bool loadGainPresets (WirelessGainPresets::GainPresetArray& presets, const juce::String& serialNumber,
                      bool useMakerDefaultName, const juce::File& folder);

/** Writes a receiver's preset file into folder (created when missing) through a temporary
    file and a rename, so a failed write keeps the previous file; false on failure. */
bool saveGainPresets (const WirelessGainPresets::GainPresetArray& presets, const juce::String& serialNumber,
                      const juce::File& folder, FileWriter& writer);
