#include "devices/CameraGainTable.h"

#include <gtest/gtest.h>

namespace
{
juce::String sheet (const juce::String& rows)
{
    return "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Sheet1\"><Table>" +
           rows + "</Table></Worksheet></Workbook>";
}

juce::String cell (const juce::String& text)
{
    return "<Cell><Data ss:Type=\"String\">" + text + "</Data></Cell>";
}
} // namespace

TEST (CameraGainSheet, StoredSheetHoldsTheSixtySevenCamerasInOrder)
{
    auto table = loadCameraGainTable();
    ASSERT_EQ (table.rows.size(), 67u);

    struct Expect
    {
        size_t row;
        const char* maker;
        const char* model;
        const char* code;
        int gainIndex;
    };
    const Expect expected[] = {
        {0, "Panasonic", "LUMIX GH5", "GH5", 2},
        {6, "Panasonic", "LUMIX S1H", "S1H", 6},
        {10, "Panasonic", "LUMIX GH5 II", "GH5II", 8},
        {12, "Sony", "ZV-1", "ZV-1", 8},
        {14, "Sony", "A7R IV", "A7RIV", 5},
        {24, "Canon", "200D 200DII", "200D", 8},
        {37, "Nikon", "Z7 II", "Z7 II", 8},
        {52, "Fujifilm", "GFX100S GFX50SII", "GFX", 7},
        {59, "Blackmagic", "Pocket 6K Pro", "6KPRO", 10},
        {62, "Olympus", "E-M5 Mark III", "E-M5", 9},
        {64, "Olympus", "O-M1", "O-M1", 8},
        {65, "GoPro", "Hero 9-Hero 10 with Media Mod", "HERO", 2},
        {66, "Leica", "SL2 SL2-S", "SL2-S", 2},
    };

    for (const auto& e : expected)
    {
        const auto& row = table.rows[e.row];
        EXPECT_EQ (row[0], e.maker) << e.row;
        EXPECT_EQ (row[1], e.model) << e.row;
        EXPECT_EQ (row[2], e.code) << e.row;
        EXPECT_EQ (parseOutputCoarseGain (row[4]), e.gainIndex) << e.row;
    }

    for (const auto& row : table.rows)
    {
        EXPECT_LE (row[2].length(), 5) << row[2];
        EXPECT_GE (row.size(), 8) << row[1]; // descriptive texts and at least one instruction
        EXPECT_TRUE (row[3].startsWith ("https://")) << row[3];
    }
}

TEST (CameraGainSheet, LooksUpByMakerAndModelExactly)
{
    auto table = loadCameraGainTable();

    auto z7 = table.findRow ("Nikon", "Z7");
    ASSERT_TRUE (z7.has_value());
    EXPECT_EQ ((*z7)[2], "Z7");

    EXPECT_FALSE (table.findRow ("nikon", "Z7").has_value());
    EXPECT_FALSE (table.findRow ("Nikon", "Z7 ").has_value());
    EXPECT_FALSE (table.findRow ("Nikon", "").has_value());
}

TEST (CameraGainSheet, LooksUpByCodeAndGain)
{
    auto table = loadCameraGainTable();

    auto gh5 = table.findRowByCodeAndGain ("GH5", 2);
    ASSERT_TRUE (gh5.has_value());
    EXPECT_EQ ((*gh5)[1], "LUMIX GH5");

    EXPECT_FALSE (table.findRowByCodeAndGain ("GH5", 8).has_value());
    ASSERT_TRUE (table.findRowByCodeAndGain ("6K", 10).has_value());
    EXPECT_EQ ((*table.findRowByCodeAndGain ("6K", 10))[1], "Pocket 6K");
}

TEST (CameraGainSheet, SkipsShortRowsHeadersAndEmptyCellsKeepingPositions)
{
    auto table = parseCameraGainSheet (sheet (
        "<Row><Cell/></Row>"
        "<Row>" +
        cell ("Manufacturer") + cell ("Model") + "</Row>"
                                                 "<Row><Cell/>" +
        cell ("Acme") + cell ("One") + cell ("ONE") + "</Row>"
                                                      "<Row><Cell ss:Index=\"2\"><Data ss:Type=\"String\">Acme</Data></Cell>" +
        cell ("Two") + cell ("TWO") + "</Row>"
                                      "<Row>" +
        cell ("Acme") + "<Cell/>" + cell ("Three ") + "</Row>"));

    ASSERT_EQ (table.rows.size(), 3u);
    EXPECT_EQ (table.rows[0], juce::StringArray ({"Acme", "One", "ONE"}));
    EXPECT_EQ (table.rows[1], juce::StringArray ({"Acme", "Two", "TWO"}));
    EXPECT_EQ (table.rows[2], juce::StringArray ({"Acme", "Three "})); // blanks are kept

    // A missing cell reads as the empty text.
    EXPECT_FALSE (table.findRowByCodeAndGain ("", 2).has_value());
    ASSERT_TRUE (table.findRowByCodeAndGain ("", 10).has_value());
}

TEST (CameraGainSheet, TextThatIsNotASheetGivesNoRows)
{
    EXPECT_TRUE (parseCameraGainSheet ("").rows.empty());
    EXPECT_TRUE (parseCameraGainSheet ("<Workbook><Worksheet>").rows.empty());
    EXPECT_TRUE (parseCameraGainSheet ("<Other><Row/></Other>").rows.empty());
}

TEST (OutputCoarseGain, StepTextsAndReadBack)
{
    const char* texts[] = {"-30", "-27", "-24", "-21", "-18", "-15", "-12", "-9", "-6", "-3", "0"};
    for (int i = 0; i <= 10; ++i)
    {
        EXPECT_EQ (outputCoarseGainText (i), texts[i]);
        EXPECT_EQ (parseOutputCoarseGain (outputCoarseGainText (i)), i);
    }
    EXPECT_EQ (outputCoarseGainText (11), "");
    EXPECT_EQ (outputCoarseGainText (-1), "");

    auto expectGain = [] (const char* text, int index)
    { EXPECT_EQ (parseOutputCoarseGain (text), index) << text; };
    expectGain ("-24dB", 2);
    expectGain (" -6dB", 8);
    expectGain ("-30dB", 0); // holds "-3" too, but "-30" is tested first
    expectGain (" -0dB", 10);
    expectGain ("x", 10);
    expectGain ("", 10);
}
