/*
 * Holds the interface texts as one table in the format of juce::LocalisedStrings and installs it
 * as the application's current mappings. The path is short: getTranslationTableText decodes the
 * literal, makeTranslationTable parses it, and installTranslationTable hands the result to JUCE,
 * where the global translate functions look texts up. A key that is not in the table comes back
 * unchanged, so a missing symbolic key such as "QUIT" would appear on screen as it is, while an
 * entry that maps a text to itself reads the same with or without its line.
 */
#include "ui/shell/TranslationTable.h"

#include <juce_events/juce_events.h>

namespace
{
// Only the two quoted texts of an entry line count: the separators and the closing ";"
// vary. Inside the quotes a backslash-n is a line break. A later line for the same text
// replaces an earlier one.
const char* const tableText = R"table(
language:  American
countries: AM

"NO_DEVICE_CONNECTED" = "Please connect a Velk device to get started";
"Auto Record" = "Record";
"DEVICE_UP_TO_DATE" = "Your Velk <WHAT> is up-to-date.";
"DELETE_RECORDINGS_TITLE" = "Delete all recordings?";
"DELETE_RECORDINGS_MESSAGE" = "All recordings will be deleted immediately.\n You can't undo this action.";
"NAME" = "Name";
"EXPORT_OPTIONS" = "Export Options";
"PLATFORM" = "Platform";
"CUSTOM" = "Custom";
"OFF" = "Off";
"EXPORT_DIRECTORY_CHOOSER" = "Please select the directory to export to";
"EXPORT_IN_PROGRESS" = "Export in progress";
"CANCEL" = "Cancel";
"FW_UPDATE_COMPLETE" = "The firmware update has been completed.";
"FW_UPDATE_IN_PROGRESS" = "The firmware update is in progress.";
"FW" = "Firmware";
"FW_UP_TO_DATE" = "Firmware up to date";
"FW_UPDATE_AVAILABLE" = "Update Available";
"FW_UPDATE_AVAILABLE_MESSAGE" = "An update is available for this device.Would you like to update the device now?";
"FW_UPDATE_COMPLETE_MESSAGE" = "The firmware update has been completed. You may now use this device with Corvane";
"FW_UPDATE_IN_PROGRESS_MESSAGE" = "Please do not unplug any of your devices";
"FW_UPDATE_FAILED" = "Update failed";
"FW_UPDATE_REQUIRED" = "Update Required";
"FW_UPDATE_REQUIRED_MESSAGE" = "To use this device with Corvane, it will need to be updated.";
"FW_UPDATES_AVAILABLE" = "Updates Available";
"FW_UPDATES_AVAILABLE_MESSAGE" = "An update is available for this device.\nWould you like to update the device now?";
"FW_UPDATES_REQUIRED" = "Updates Required";
"FW_UPDATES_REQUIRED_MESSAGE" = "To use your devices with Corvane, they will need to be updated.";
"FW_UPDATE_COMPLETE" = "Update complete";
"FW_UPDATE_IN_PROGRESS" = "Update in Progress";
"DONE" = "Done!";
"DONT_USE" = "Don't Use";
"UPDATE" = "Update";
"UPDATE_ALL" = "Update All";
"LATER" = "Later";
"CLOCK": "Clock";
"DEVICE_TIME": "Device Time:";
"GAIN_MODE": "Gain Mode";
"COARSE": "Coarse";
"FINE": "Fine";
"SAFETY_CHANNEL": "Safety Channel";
"OPTIONS" = "Options";
"DARK" = "Dark";
"LIGHT" = "Light";
"AUTO" = "Auto";
"APPEARANCE" = "Appearance";
"QUIT" = "Quit";
"CALCULATING" = "Calculating...";
"WIRELESS" = "Wireless";
"DELETE" = "Delete";
"LANGUAGE" : "Language";
"LANGUAGE_CHINESE" : "Simplified Chinese";
"LANGUAGE_ENGLISH" : "English";
"LANGUAGE_FRENCH" : "French";
"LANGUAGE_GERMAN" : "German";
"LANGUAGE_HINDI" : "Hindi";
"LANGUAGE_ITALIAN" : "Italian";
"LANGUAGE_JAPANESE" : "Japanese";
"LANGUAGE_KOREAN" : "Korean";
"LANGUAGE_PORTUGUESE" : "Portuguese";
"LANGUAGE_SPANISH" : "Spanish";
"LANGUAGE_HINT" : "Switching language requires application restart";
"LANGUAGE_RESTART" : "Restart";
"LANGUAGE_RESTART_LATER" : "Later";
"LANGUAGE_RESTART_NOW" : "Now";
"MOUNTING_MASS_STORAGE_ERROR" = "There was an error mounting Mass Storage.  Try reconnecting your USB device.";
"BUTTON_MODE" = "V Button";
"MUTE_BUTTON" = "Mute\n  Button";
"OSTREL_MIC" = "OSTREL Mic";
"MARKER" = "Marker";
"MUTE" = "Mute";
"RECORDING" = "Recording";
"RECORDING_COMPRESSED" = "Standard Quality (Compressed)";
"RECORDING_UNCOMPRESSED" = "Broadcast Quality (Uncompressed)";
"HOURS REMAINING" = "hours remaining";
"MONITOR_OUT" = "Monitor Out";
"MERGED" = "Merged";
"SPLIT" = "Split";
"EXPORT_ERROR" = "There was an error during exporting";
"EXPORT_COMPLETE" = "Export complete";
"CLOSE" = "Close";
"FACTORY_RESET" = "Factory Reset";
"FACTORY_RESET_MESSAGE" = "This will erase all content on the device.";
"FACTORY_RESET_CONFIRMATION_MESSAGE" = "Are you sure you wish to proceed?\nThis cannot be undone.";
"FACTORY_RESET_COMPLETE_MESSAGE" = "Factory Reset complete.";
"FACTORY_RESET_ERROR_MESSAGE" = "There was an error during factory reset.";
"FACTORY_RESET_IN_PROGRESS_MESSAGE" = "Please do not unplug your device";
"IM_SURE" = "I'm Sure";
"UNPLUG_ALL_TITLE" = "Unplug all Velk devices";
"UNPLUG_ALL_MESSAGE" = "Please disconnect all Velk devices from your computer and remove from any nestra.";
"CONNECT_A_DEVICE_TITLE" = "Connect a device";
"CONNECT_A_DEVICE_MESSAGE" = "Please connect the device you wish to erase and reset.";
"-6_DB_PAD"="Pad";
"LEDS"="LEDs";
"LEDS_MID"="Dim";
"LEDS_BRIGHT"="Bright";
"ALWAYS" = "Always";
"BACKUP" = "Backup";
"HF_BOOST" = "HF Boost"
"HPF1" = "Input 1 HPF"
"HPF2" = "Input 2 HPF"
"STEREO_INPUT_1" = "Stereo 1"
"INPUT_LEVEL" = "Input Level";
"DIRECT_MONITOR" = "Direct Monitor";
"PRESET" = "Preset";
"NOISE_GATE" = "Noise Gate";
"COMPRESSOR" = "Compressor";
"SHIMRA_EXCITER" = "Shimra Exciter";
"GRUNDEL" = "Grundel";
"SAVE_TO_MICROPHONE" = "Save to Microphone";
"Click a recording to get started" = "Click a recording to get started";
"Select a device to get started" = "Select a device to get started";
"Settings" = "Settings";
"Battery" = "Battery";
"Gain" = "Gain";
"Backlight" = "Backlight";
"Mode" = "Mode";
"On" = "On";
"Off" = "Off";
"Low" = "Low";
"Mid" = "Mid";
"High" = "High";
"Stereo" = "Stereo";
"Mono" = "Mono";
"Mute Lock" = "Mute Lock";
"Storage" = "Storage";
"GB Free" = "GB Free";
"No free space. Oldest recordings will be overwritten" = "No free space. Oldest recordings will be overwritten";
"Storage size unknown" = "Storage size unknown";
"Format storage" = "Format storage";
"Output Gain Fine" = "Output Gain Fine";
"Preset Gain" = "Preset Gain";
"Firmware" = "Firmware";
"Version" = "Version";
"An update is available. Update now?" = "An update is available. Update now?";
"other devices connected" = "other devices connected";
"other device connected" = "other device connected";
"Please connect a transmitter (TX) to view recordings" = "Please connect a transmitter (TX) to view recordings";
"Please select a transmitter (TX) to view recordings" = "Please select a transmitter (TX) to view recordings";
"Export" = "Export";
"Export Entire" = "Export Entire";
"Export Selection" = "Export Selection";
"Automatic recording is currently turned off. Would you like to turn it on?" = "Automatic recording is currently turned off. Would you like to turn it on?";
"Delete “<recording name>”?" = "Delete “<recording name>”?";
"Firmware Update" = "Firmware Update";
"Firmware <version number> is available for download. Would you like to update now?" = "Firmware <version number> is available for download. Would you like to update now?";
"Save as" = "Save as";
"Tags" = "Tags";
"Where" = "Where";
"File Format" = "File Format";
"Sample Rate" = "Sample Rate";
"Bitrate" = "Bitrate";
"Deleting recordings..." = "Deleting recordings...";
"Please wait until finished" = "Please wait until finished";
"Loading recordings..." = "Loading recordings...";
"Update available" = "Update available";
"WAV" = "WAV";
"MP3" = "MP3";
"Hardware" = "Hardware";
"No recordings available" = "No recordings available";
)table";
} // namespace

// Returns the table as written, before any parsing. The literal is raw, so a backslash-n is still
// two characters here and becomes a line break only when LocalisedStrings unescapes the entry:
// "MUTE_BUTTON" then gives "Mute", a line break, two spaces and "Button". The table delimiter of
// the raw string is needed because texts such as "Standard Quality (Compressed)" contain a closing
// bracket followed by a quote, which would end a plain raw string in the middle of the table.
juce::String getTranslationTableText()
{
    // The table holds curly quotes, which take several bytes in UTF-8, so it has to be decoded as
    // such and not as plain ASCII. They are different characters from the straight quote, so those
    // around <recording name> do not end the entry.
    return juce::String::fromUTF8 (tableText);
}

// Parses the table into a new object that the caller owns, without installing it. Entries are set
// in order, so where a key occurs twice the later text stands: "FW_UPDATE_COMPLETE" gives "Update
// complete", not the sentence further up. The language and countries lines do not start with a
// quote and become the object's language name and country codes instead of entries. Placeholders
// such as <WHAT> or <version number> come out as they stand; the code that shows the text has to
// fill them in.
std::unique_ptr<juce::LocalisedStrings> makeTranslationTable()
{
    // "OFF" and "Off" are different entries.
    return std::make_unique<juce::LocalisedStrings> (getTranslationTableText(), false);
}

// Makes the table the one that TRANS and juce::translate use. Only later lookups see it: a string
// that was translated earlier keeps its old text, so call this before building components that
// translate their labels. A second call parses the table again and replaces the first object.
void installTranslationTable()
{
    // The check needs a running MessageManager, so this belongs after JUCE's start-up.
    // setCurrentMappings takes ownership of the raw pointer and deletes the mappings it replaces,
    // which is why the unique_ptr is released and not just read with get: otherwise the object
    // would be deleted twice.
    JUCE_ASSERT_MESSAGE_THREAD
    juce::LocalisedStrings::setCurrentMappings (makeTranslationTable().release());
}
