#pragma once

// Camera-specific output-gain presets of the wireless receivers: the rows of the camera
// gain sheet held in the program, and the texts of the eleven coarse output-gain steps.

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The rows of the camera gain sheet, in sheet order. A row holds the texts of its
    non-empty cells in column order: 0 manufacturer, 1 model, 2 code (at most five
    characters), 3 preset page, 4 output gain ("-24dB"), 5 camera input level, 6 camera
    settings, 7 onwards one instruction each. */
class CameraGainTable
{
public:
    using Row = juce::StringArray;

    std::vector<Row> rows;

    /** Returns the first row whose manufacturer and model equal the texts exactly. */
    std::optional<Row> findRow (const juce::String& manufacturer, const juce::String& model) const;

    /** Returns the first row whose code equals `code` and whose output gain reads back as
        `gainIndex`. */
    std::optional<Row> findRowByCodeAndGain (const juce::String& code, int gainIndex) const;
};

/** Parses a sheet in the XML Spreadsheet 2003 form; a text that is not such a sheet gives
    no rows. */
CameraGainTable parseCameraGainSheet (const juce::String& xml);

/** Parses the sheet held in the program. */
CameraGainTable loadCameraGainTable();

/** Returns the text of coarse output-gain step 0 to 10 ("-30" to "0"); empty otherwise. */
juce::String outputCoarseGainText (int index);

/** Returns the first step 0 to 9 whose text occurs in `text`, else 10. */
int parseOutputCoarseGain (const juce::String& text);

/** The camera gain sheet held in the program (UTF-8 XML). */
const char* cameraGainSheetXml();
