#pragma once

// The BORDERS section of the composition panel, shown while a stored scene is edited:
// whether borders are applied, their colour (from the swatch picker in a call-out) and their
// size, 1 to 100. While the size's caption is held the scene's border size is not sent, so
// a drag sends one size, on release.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"
#include "ui/switcher/panels/scene/Spinner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ColouredDrawableButton;
class FillComponent;
class TextToggle;

/** An int spinner that limits what it sets to [minimum, maximum]. */
class IntSpinner : public Spinner<int>
{
public:
    IntSpinner (Property_Base<int>& value, const juce::String& caption, int minimum, int maximum);

    int minimum;
    int maximum;

    void setValue (int newValue) override;
    void nudge (int delta) override;
    void updateText() override;

    juce::Label& getCaption() noexcept { return caption; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
};

class CompositionPanel::BordersPanel : public juce::Component
{
public:
    /** `editedScene` and `active` (the composition panel's) outlive the panel. */
    BordersPanel (SceneEditCopy& editedScene, Property_Base<bool>& active);
    ~BordersPanel() override;

    void resized() override;

    /** Opens the swatch picker in a call-out at this panel, closing one still open. */
    void showColourPicker();

    TextToggle& getApplyToggle() noexcept { return *applyToggle; }
    juce::Label& getColourLabel() noexcept { return colourLabel; }
    ColouredDrawableButton& getColourButton() noexcept { return *colourButton; }
    IntSpinner& getSizeSpinner() noexcept { return *sizeSpinner; }
    ColourPicker& getPicker() noexcept { return *picker; }
    /** The colour the colour button shows. */
    juce::Colour getShownColour() const noexcept { return shownColour; }

private:
    void activeChanged (bool on);
    void setRowEnabled (bool enabled);
    void updateColourButton (juce::Colour colour);

    SceneEditCopy& editedScene;
    juce::Label header;
    std::unique_ptr<FillComponent> divider;
    std::unique_ptr<TextToggle> applyToggle;
    juce::Label colourLabel;
    std::unique_ptr<ColouredDrawableButton> colourButton;
    std::unique_ptr<ColourPicker> picker;
    std::unique_ptr<IntSpinner> sizeSpinner;
    juce::Colour shownColour;
    RecordBinding sceneBinding;
    sigslot::scoped_connection activeConnection, editingConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BordersPanel)
};
