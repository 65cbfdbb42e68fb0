#pragma once

// The border colour's grid of twenty swatches, shown in a call-out: a click sets the colour
// property and closes the call-out around the picker; the swatch of the property's colour is
// drawn selected once the property has changed.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

/** One colour of the picker. */
class SwatchButton : public juce::Button
{
public:
    explicit SwatchButton (juce::Colour colour);

    Property_Base<bool> selected{false};
    const juce::Colour colour;

    /** The colour drawn while the pointer is over the swatch. */
    static juce::Colour highlightedColour (juce::Colour c);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    sigslot::scoped_connection selectedConnection;
};

class CompositionPanel::ColourPicker : public juce::Component
{
public:
    static constexpr int pickerWidth = 244;
    static constexpr int pickerHeight = 206;
    /** The swatches, row by row. */
    static const std::array<juce::uint32, 20> swatchColours;

    /** `colour` (the scene's border colour) must outlive the picker. */
    explicit ColourPicker (Property_Base<juce::Colour>& colour);
    ~ColourPicker() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getNumSwatches() const noexcept { return (int)swatches.size(); }
    SwatchButton& getSwatch (int n) { return *swatches.at ((size_t)n); }
    ZantorLookAndFeel& getPickerLookAndFeel() noexcept { return *lookAndFeel; }

private:
    void selectedColourChanged();

    Property_Base<juce::Colour>& colour;
    std::vector<std::unique_ptr<SwatchButton>> swatches;
    std::unique_ptr<ZantorLookAndFeel> lookAndFeel;
    sigslot::scoped_connection colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPicker)
};
