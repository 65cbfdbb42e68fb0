#pragma once

// The window of a custom mix dialog: it covers its page, dims it and centres its card of a
// fixed size. The derived dialog owns the card. Message thread only.

#include "ui/common/CoveringDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ProfileDialogWindow : public CoveringDialog
{
public:
    /** A hidden window named `name`; `interactionFlag` (may be null) is held false while it shows. */
    ProfileDialogWindow (const juce::String& name, Property_Base<bool>* interactionFlag);
    ~ProfileDialogWindow() override;

    /** Fills the window with black at alpha 0x66. */
    void paint (juce::Graphics& g) override;
    /** Centres the card. */
    void resized() override;

protected:
    /** Shows `card` (owned by the derived dialog, which clears it before it goes) at w x h. */
    void setCard (juce::Component& card, int w, int h);
};
