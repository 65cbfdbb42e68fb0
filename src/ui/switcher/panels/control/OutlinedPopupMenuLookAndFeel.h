#pragma once

// The drop-down list of the input-source chooser: a black list in a thin grey outline whose
// bottom corners are rounded (the box it drops from closes the top), white items, the ticked
// one in green. Only the two menu drawing operations differ from the switcher look.
//
// Message thread only.

#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OutlinedPopupMenuLookAndFeel : public ZantorLookAndFeel
{
public:
    /** Black, outlined in 0xffb7b7b7 with square top and rounded bottom corners. */
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    /** The text in one line, green when ticked, half alpha when inactive; a grey fill when
        highlighted and active. Separators, sub-menus, shortcuts and icons are not drawn. */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** The colour an item's text is drawn in. */
    static juce::Colour itemTextColour (bool isActive, bool isTicked);
    /** The area an item's text is drawn in. */
    static juce::Rectangle<int> itemTextArea (juce::Rectangle<int> area);
};
