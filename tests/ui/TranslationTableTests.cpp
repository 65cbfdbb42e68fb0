#include "ui/shell/TranslationTable.h"

#include <gtest/gtest.h>

namespace
{
/** Installs the table for one test and leaves no mappings behind. */
struct InstalledTable
{
    InstalledTable() { juce::LocalisedStrings::setCurrentMappings (makeTranslationTable().release()); }
    ~InstalledTable() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

TEST (TranslationTable, LoadsEveryDistinctSourceText)
{
    const auto table = makeTranslationTable();
    EXPECT_EQ (table->getMappings().size(), 158);
    EXPECT_EQ (table->getLanguageName(), "American");
    EXPECT_EQ (table->getCountryCodes(), juce::StringArray ("AM"));
}

TEST (TranslationTable, TranslatesKeysAndLeavesUnknownTextsAlone)
{
    InstalledTable installed;
    const struct
    {
        juce::String source;
        juce::String shown;
    } cases[] = {
        {"FW_UPDATE_COMPLETE", "Update complete"}, // the later of two lines wins
        {"FW_UPDATE_IN_PROGRESS", "Update in Progress"},
        {"GAIN_MODE", "Gain Mode"}, // written with ": " between the texts
        {"LEDS", "LEDs"},           // written with "=" between the texts
        {"HPF1", "Input 1 HPF"},    // a line without its closing ";"
        {"DELETE_RECORDINGS_MESSAGE", "All recordings will be deleted immediately.\n You can't undo this action."},
        {"MUTE_BUTTON", "Mute\n  Button"},
        {"HOURS REMAINING", "hours remaining"},
        {"Auto Record", "Record"},
        {utf8 ("Delete \xe2\x80\x9c<recording name>\xe2\x80\x9d?"), utf8 ("Delete \xe2\x80\x9c<recording name>\xe2\x80\x9d?")},
        {"Settings", "Settings"},
        {"Storage size unknown", "Storage size unknown"}, // the wireless pages' texts
        {"Output Gain Fine", "Output Gain Fine"},
        {"Download Now", "Download Now"}, // no entry: shown as written
        {"Multiple Devices Detected", "Multiple Devices Detected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (juce::translate (c.source), c.shown) << c.source;
}
