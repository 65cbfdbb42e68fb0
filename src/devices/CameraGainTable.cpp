#include "devices/CameraGainTable.h"

namespace
{
constexpr const char* coarseGainTexts[] = {"-30", "-27", "-24", "-21", "-18", "-15", "-12", "-9", "-6", "-3", "0"};

juce::String cellAt (const CameraGainTable::Row& row, int index)
{
    return index < row.size() ? row[index] : juce::String();
}
} // namespace

std::optional<CameraGainTable::Row> CameraGainTable::findRow (const juce::String& manufacturer, const juce::String& model) const
{
    for (const auto& row : rows)
        if (cellAt (row, 0) == manufacturer && cellAt (row, 1) == model)
            return row;
    return std::nullopt;
}

std::optional<CameraGainTable::Row> CameraGainTable::findRowByCodeAndGain (const juce::String& code, int gainIndex) const
{
    for (const auto& row : rows)
        if (cellAt (row, 2) == code && parseOutputCoarseGain (cellAt (row, 4)) == gainIndex)
            return row;
    return std::nullopt;
}

CameraGainTable parseCameraGainSheet (const juce::String& xml)
{
    CameraGainTable table;
    auto root = juce::XmlDocument::parse (xml);
    if (root == nullptr)
        return table;

    for (auto* sheet : root->getChildWithTagNameIterator ("Worksheet"))
        for (auto* sheetTable : sheet->getChildWithTagNameIterator ("Table"))
            for (auto* row : sheetTable->getChildWithTagNameIterator ("Row"))
            {
                if (row->getNumChildElements() < 2 || row->getFirstChildElement()->getAllSubText() == "Manufacturer")
                    continue;

                CameraGainTable::Row cells;
                for (auto* cell : row->getChildWithTagNameIterator ("Cell"))
                {
                    auto text = cell->getAllSubText();
                    if (text.isNotEmpty())
                        cells.add (text);
                }
                table.rows.push_back (std::move (cells));
            }

    return table;
}

CameraGainTable loadCameraGainTable()
{
    return parseCameraGainSheet (juce::String::fromUTF8 (cameraGainSheetXml()));
}

juce::String outputCoarseGainText (int index)
{
    if (index < 0 || index > 10)
        return {};
    return coarseGainTexts[index];
}

int parseOutputCoarseGain (const juce::String& text)
{
    for (int i = 0; i < 10; ++i)
        if (text.contains (coarseGainTexts[i]))
            return i;
    return 10;
}
