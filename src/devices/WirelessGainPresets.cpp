#include "devices/WirelessGainPresets.h"

#include "devices/CameraGainTable.h"
#include "devices/WirelessRxDevice.h"
#include "sync/FileWriter.h"
#include "sync/JsonTextLimits.h"

#include <cereal/archives/json.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/string.hpp>

#include <sstream>

namespace
{
// The file's form of a preset: four members in slot order ("value0" to "value3").
struct FilePreset
{
    bool used = false;
    int32_t value = 10;
    std::string name;
    std::string description;

    template <class Archive>
    void serialize (Archive& archive)
    {
        archive (used, value, name, description);
    }
};

using FilePresets = std::array<FilePreset, 10>;

// A preset file is a few kilobytes; anything far larger or nested deeper than the format
// ever is was not written by us, and the JSON reader recurses once per nesting level.
constexpr size_t maxPresetFileBytes = 256 * 1024;
constexpr int maxNesting = 8;

// File names are at most 255 bytes; the atomic save also writes a temporary file named
// after the target with a suffix of up to 13 bytes beside it.
constexpr int maxPresetFileNameBytes = 255 - 13;

// Texts of the file must be UTF-8 (the JSON reader does not check).
bool isPlainUtf8 (const std::string& text)
{
    return juce::CharPointer_UTF8::isValidString (text.data(), (int)text.size());
}

bool isAllowedNameCharacter (juce::juce_wchar c)
{
    return c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

bool isSendableGainStep (int32_t value)
{
    return value >= 0 && value <= WirelessGainPresets::maxGainStep;
}

void emptySlot (WirelessGainPresets::GainPreset& preset)
{
    preset.used = false;
    preset.value = 10;
    preset.name = {};
}
} // namespace

//==============================================================================
juce::String defaultGainPresetName (bool useMakerDefaultName)
{
    return useMakerDefaultName ? "VELK " : "PELL2";
}

void resetToDefaults (WirelessGainPresets::GainPresetArray& presets, bool useMakerDefaultName)
{
    presets[0].used = true;
    presets[0].value = 6;
    presets[0].name = defaultGainPresetName (useMakerDefaultName);
    for (size_t i = 1; i < presets.size(); ++i)
        emptySlot (presets[i]);
}

void removePreset (WirelessGainPresets::GainPresetArray& presets, int k, bool useMakerDefaultName)
{
    const auto usedCount = (int)std::count_if (presets.begin(), presets.end(), [] (const auto& p)
                                               { return p.used; });
    if (k < 0 || k > 9 || k >= usedCount)
        return;
    if (usedCount == 1)
    {
        resetToDefaults (presets, useMakerDefaultName);
        return;
    }
    for (size_t i = (size_t)k; i < 9; ++i)
        presets[i] = presets[i + 1];
    emptySlot (presets[9]);
}

bool isValidGainPresetName (const juce::String& name)
{
    if (name.length() > WirelessGainPresets::maxNameLength)
        return false;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (!isAllowedNameCharacter (*p))
            return false;
    return true;
}

juce::String gainPresetFileName (const juce::String& serialNumber)
{
    // The serial comes from the device: it must not reach outside the folder or make a
    // name the file system refuses. A plain serial is used as it is.
    juce::String safe;
    for (auto p = serialNumber.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool unsafe = c < 0x20 || c == 0x7F || juce::String ("/\\<>:\"|?*").containsChar (c);
        safe << (unsafe ? juce::juce_wchar ('_') : c);
    }
    while (safe.contains (".."))
        safe = safe.replace ("..", "__");
    const auto name = "Velk Corvane Custom Preset " + safe + ".settings";
    // Cut short, two serials could share a file: a serial too long for a file name gets none.
    return (int)name.getNumBytesAsUTF8() <= maxPresetFileNameBytes ? name : juce::String();
}

juce::File gainPresetFile (const juce::File& folder, const juce::String& serialNumber)
{
    const auto name = gainPresetFileName (serialNumber);
    if (folder == juce::File() || name.isEmpty())
        return {};
    return folder.getChildFile (name);
}

std::string gainPresetsToJson (const WirelessGainPresets::GainPresetArray& presets)
{
    FilePresets file;
    for (size_t i = 0; i < presets.size(); ++i)
        file[i] = {presets[i].used, presets[i].value, presets[i].name.toStdString(), presets[i].description.toStdString()};

    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive (out);
        archive (cereal::make_nvp ("Presets", file));
    }
    return out.str();
}

bool gainPresetsFromJson (const std::string& text, WirelessGainPresets::GainPresetArray& presets)
{
    if (text.size() > maxPresetFileBytes || !jsonNestingWithin (text.data(), text.size(), maxNesting)
        || !jsonNumbersArePlain (text.data(), text.size()))
        return false;

    FilePresets file;
    try
    {
        std::istringstream in (text);
        cereal::JSONInputArchive archive (in);
        archive (file); // the first member, whatever its name
    }
    catch (const std::exception&)
    {
        return false;
    }

    for (const auto& preset : file)
        if (!isPlainUtf8 (preset.name) || !isPlainUtf8 (preset.description))
            return false;

    // The file may have been edited by hand, and its presets go to the receiver as bytes
    // (a step of 255 would erase the slot there): a file holding a step or name the
    // receiver cannot take is not ours.
    WirelessGainPresets::GainPresetArray read;
    for (size_t i = 0; i < read.size(); ++i)
    {
        read[i] = {file[i].used, file[i].value, juce::String::fromUTF8 (file[i].name.data(), (int)file[i].name.size()),
                   juce::String::fromUTF8 (file[i].description.data(), (int)file[i].description.size())};
        if (!isSendableGainStep (read[i].value) || !isValidGainPresetName (read[i].name))
            return false;
    }
    presets = read;
    return true;
}

bool loadGainPresets (WirelessGainPresets::GainPresetArray& presets, const juce::String& serialNumber,
                      bool useMakerDefaultName, const juce::File& folder)
{
    const auto file = gainPresetFile (folder, serialNumber);
    if (file != juce::File() && file.existsAsFile() && file.getSize() <= (juce::int64)maxPresetFileBytes)
    {
        juce::MemoryBlock bytes;
        if (file.loadFileAsData (bytes) && gainPresetsFromJson (bytes.toString().toStdString(), presets))
            return true;
    }
    resetToDefaults (presets, useMakerDefaultName);
    return false;
}

bool saveGainPresets (const WirelessGainPresets::GainPresetArray& presets, const juce::String& serialNumber,
                      const juce::File& folder, FileWriter& writer)
{
    const auto file = gainPresetFile (folder, serialNumber);
    if (file == juce::File())
        return false;
    const auto text = gainPresetsToJson (presets);
    return writer.writeAtomically (file, text.data(), text.size());
}

//==============================================================================
WirelessGainPresets::WirelessGainPresets (WirelessRxDevice* receiver_, const CameraGainTable* table,
                                          bool useMakerDefaultName_, Storage storage_)
    : receiver (receiver_)
    , cameraTable (table)
    , useMakerDefaultName (useMakerDefaultName_)
    , storage (std::move (storage_))
{
    handler = gainPresets.changed.connect ([this] (const GainPresetArray& presets)
                                           { presetsChanged (presets); });
}

juce::File WirelessGainPresets::presetFile() const
{
    return gainPresetFile (storage.folder, receiver->getSerialNumber());
}

bool WirelessGainPresets::writePresetToDevice (int index, const GainPreset& preset)
{
    if (index < 0 || index > 9 || !isSendableGainStep (preset.value) || !isValidGainPresetName (preset.name))
        return false;
    uint8_t bytes[presetBytes] = {(uint8_t)index, (uint8_t)preset.value};
    const auto name = preset.name.toRawUTF8(); // ASCII: checked above
    for (int i = 0; i < maxNameLength && name[i] != 0; ++i)
        bytes[2 + i] = (uint8_t)name[i];
    return receiver->writeParameter (parameterId, bytes, presetBytes);
}

bool WirelessGainPresets::erasePresetOnDevice (int index)
{
    if (index < 0 || index > 9)
        return false;
    const uint8_t bytes[presetBytes] = {(uint8_t)index, emptySlotValue};
    return receiver->writeParameter (parameterId, bytes, presetBytes);
}

bool WirelessGainPresets::readPresetFromDevice (int index, GainPreset& preset)
{
    if (index < 0 || index > 9)
        return false;
    uint8_t bytes[presetBytes] = {};
    if (!receiver->readParameter (parameterId, bytes, presetBytes, (uint8_t)index))
        return false;
    if (bytes[0] != index || bytes[1] > maxGainStep)
        return false;
    for (int i = 2; i < presetBytes; ++i)
        if (bytes[i] != 0 && !isAllowedNameCharacter (bytes[i]))
            return false;

    preset.used = true;
    preset.value = bytes[1];
    preset.name = juce::String (reinterpret_cast<const char*> (bytes + 2), (size_t)juce::jmin (5, (int)strnlen (reinterpret_cast<const char*> (bytes + 2), 5)));
    return true;
}

juce::String WirelessGainPresets::describe (int slot, const GainPreset& preset) const
{
    if (slot == 0 && preset.value == 6 && (preset.name == "PELL2" || preset.name == "VELK "))
        return juce::translate ("Default Preset");
    if (cameraTable != nullptr)
        if (const auto row = cameraTable->findRowByCodeAndGain (preset.name, preset.value))
            return (*row)[0] + " - " + (*row)[1];
    return juce::translate ("User-created preset");
}

void WirelessGainPresets::refreshGainPresets()
{
    GainPresetArray presets;
    loadGainPresets (presets, receiver->getSerialNumber(), useMakerDefaultName, storage.folder);

    for (int i = 0; i < 10; ++i)
        readPresetFromDevice (i, presets[(size_t)i]);

    // Described where the camera table is read: on the message thread.
    receiver->applyUnitValue ([this, presets]() mutable
                              {
                                  for (int i = 0; i < 10; ++i)
                                  {
                                      auto& preset = presets[(size_t)i];
                                      if (preset.used && preset.description.isEmpty())
                                          preset.description = describe (i, preset);
                                  }
                                  gainPresets.set (presets); });
}

void WirelessGainPresets::presetsChanged (const GainPresetArray& presets)
{
    // Only a receiver in preset mode shows or keeps presets; values the receiver sent are
    // never written back.
    if (!receiver->isPresetGainMode() || receiver->applyingDeviceValues)
        return;

    for (int i = 0; i < 10; ++i)
    {
        const auto& preset = presets[(size_t)i];
        if (preset.used)
            writePresetToDevice (i, preset);
        else
            erasePresetOnDevice (i);
    }
    saveGainPresets (presets, receiver->getSerialNumber(), storage.folder,
                     storage.writer != nullptr ? *storage.writer : FileWriter::system());
}
