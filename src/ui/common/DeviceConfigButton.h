#pragma once

// The round, knob-like icon button of the configuration tabs, processing pages, pad pages and
// mixer fades: three concentric discs (a coloured rim that shows the selected state, a grey
// ring and a dark face lit from below that darkens while pressed) and an optional icon.
// DeviceConfigPropertyButton selects itself when clicked, for groups where one is chosen.
// Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DeviceConfigButton : public juce::Button
{
public:
    /** Builds an unnamed, non-opaque, unselected button without an icon. */
    DeviceConfigButton();

    /** Replaces the icon (the old one is deleted), whose own size is width x height, and
        places it again. A null icon leaves only the discs. */
    void setIcon (std::unique_ptr<juce::Drawable> newIcon, float width, float height);

    /** Sets the rim's colour while selected. */
    void setOnColour (juce::Colour colour);
    /** Sets the rim's colour while not selected. */
    void setOffColour (juce::Colour colour);
    /** Shows the button as selected or not; owners call it whenever the device value changes. */
    void setSelected (bool shouldBeSelected);

    /** Returns whether the button shows itself selected. */
    bool isSelected() const noexcept { return selected; }
    /** Returns the rim's colour while selected. */
    juce::Colour getOnColour() const noexcept { return onColour; }
    /** Returns the rim's colour while not selected. */
    juce::Colour getOffColour() const noexcept { return offColour; }
    /** Returns the bounding square of the outer disc. */
    juce::Rectangle<float> getOuterDisc() const noexcept { return outerDisc; }
    /** Returns the bounding square of the middle disc. */
    juce::Rectangle<float> getMiddleDisc() const noexcept { return middleDisc; }
    /** Returns the bounding square of the inner disc. */
    juce::Rectangle<float> getInnerDisc() const noexcept { return innerDisc; }
    /** Returns where the icon is drawn. */
    juce::Rectangle<float> getIconArea() const noexcept { return iconArea; }

    /** Centres the discs and fits the icon into half the smaller side. */
    void resized() override;
    /** Paints the three discs and the icon; the highlighted flag is not used. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<float> outerDisc, middleDisc, innerDisc;
    juce::Rectangle<float> iconArea;
    juce::Colour onColour;
    juce::Colour offColour;
    bool selected = false;
    std::unique_ptr<juce::Drawable> icon;
    float iconWidth = 0.0f, iconHeight = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceConfigButton)
};

/** A DeviceConfigButton that owns the state it stands for. A click selects it (through the
    property's setter, so both signals are emitted); a click on a selected button changes
    nothing, and the owner deselects the others of its group through their properties. */
class DeviceConfigPropertyButton : public DeviceConfigButton
{
public:
    /** Whether this button is the chosen one; owners link it to the state it stands for. */
    Property_Base<bool> selection{false};

    /** Builds the button; its selected look follows `selection` from here on. */
    DeviceConfigPropertyButton();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceConfigPropertyButton)
};
