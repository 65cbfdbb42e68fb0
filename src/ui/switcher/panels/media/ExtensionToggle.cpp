/*
 * A filter button that stands for a group of file extensions within a shared list of selected
 * ones. A click edits the list rather than the button: toggleFilter stores a changed copy, and the
 * list's changed signal leads to syncState, which derives the lit state from it. Changes made
 * elsewhere to the list therefore show here as well.
 */
#include "ui/switcher/panels/media/ExtensionToggle.h"

#include "ui/switcher/ZantorLookAndFeel.h"

#include <algorithm>

MediaLibraryPanel::ExtensionToggle::ExtensionToggle (const juce::String& text, Property_Base<std::vector<juce::String>>& selected,
                                                     const std::vector<juce::String>& kinds)
    : juce::Button ({})
    , label (text)
    , selection (selected)
    , extensions (kinds)
{
    onClick = [this]
    { toggleFilter(); };
    selectionConnection = selection.changed.connect ([this] (const std::vector<juce::String>& value)
                                                     { syncState (value); });
    syncState (selection.get());
}

void MediaLibraryPanel::ExtensionToggle::syncState (const std::vector<juce::String>& selected)
{
    // One selected extension is enough: with the group png and jpg, a list holding just jpg lights
    // the button, and a click then removes jpg.
    const bool lit = std::any_of (extensions.begin(), extensions.end(), [&] (const juce::String& extension)
                                  { return std::find (selected.begin(), selected.end(), extension) != selected.end(); });
    // A notification would count as a click and run toggleFilter, changing the list again.
    setToggleState (lit, juce::dontSendNotification);
}

void MediaLibraryPanel::ExtensionToggle::toggleFilter()
{
    auto copy = selection.get();
    if (getToggleState())
    {
        copy.erase (std::remove_if (copy.begin(), copy.end(), [this] (const juce::String& entry)
                                    { return std::find (extensions.begin(), extensions.end(), entry) != extensions.end(); }),
                    copy.end());
    }
    else
    {
        // Unlit means that none of the group is in the list, so appending all of it repeats no
        // entry already there.
        copy.insert (copy.end(), extensions.begin(), extensions.end());
    }
    selection.set (copy);
}

void MediaLibraryPanel::ExtensionToggle::paintButton (juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds().toFloat();
    if (getToggleState())
    {
        g.setColour (juce::Colour (0xff2f6fd0));
        g.fillRoundedRectangle (area, 3.0f);
    }
    else
    {
        g.setColour (juce::Colour (0xff2c2c2c));
        g.drawRoundedRectangle (0.5f, 0.5f, std::max (area.getWidth() - 1.0f, 0.0f), std::max (area.getHeight() - 1.0f, 0.0f), 3.0f, 1.0f);
    }
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (12.0f));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
}
