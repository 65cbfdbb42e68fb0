#pragma once

// How values of the switcher's model travel as text and come back: enumerations through
// their text tables, layer sources, transforms, the trim points' number text, and the
// copying of a received layer record into the model.

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorTextTables.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Returns the value of the first entry whose text equals `text` exactly; 0 when none does
    or there is no table. */
int enumFromTableText (const juce::String& text, const ZantorTextTable* table);

/** Returns the typed converter from a received text, reading the enumeration's own table. */
template <typename Enum>
std::function<Enum (const juce::String&)> enumFromTextConverter()
{
    return [table = &zantorTextTable<Enum>()] (const juce::String& text)
    { return Enum (enumFromTableText (text, table)); };
}

/** Returns the layer-source number a text names (every text of the table counts); 0 when
    none matches. */
int layerSourceFromText (const juce::String& text);

/** Returns the transform a text holds: up to three "|"-separated rectangles of four numbers
    each; what is missing or unreadable reads as 0. */
ZantorInfo::TransformInfo transformInfoFromText (const juce::String& text);

/** Returns the transform as it is sent: each rectangle's four numbers separated by spaces,
    the rectangles joined by " | ". */
juce::String transformInfoToText (const ZantorInfo::TransformInfo& transform);

/** Returns a transform with the first two rectangles of `firstTwo` and `third` as its third. */
ZantorInfo::TransformInfo makeTransformInfo (const ZantorInfo::TransformInfo& firstTwo, juce::Rectangle<int> third);

/** Sets the target layer's members to the source's, in record order, each only when it
    differs. */
void copyLayerValues (ZantorInfo::LayerInfo& target, const ZantorInfo::LayerInfo& source);

/** Returns a trim point as sent: six significant digits as printf's "%g" writes them, with
    "." as the decimal point whatever the process's locale ("0.5", "1", "1.23e-05"). */
juce::String trimPointText (float value);

/** Returns the text before a path's last "." (empty when there is none or it is first). */
juce::String baseNameOfPath (const juce::String& path);

/** Returns "true" or "false". */
inline juce::String boolText (bool value)
{
    return value ? "true" : "false";
}
