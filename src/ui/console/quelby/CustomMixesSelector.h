#pragma once

// The custom mixes selector at the top right of the streaming console's audio setup page:
// the label "Profile" and a closed drop-down box with the current custom mix's name. The box
// asks for the list; the page enables the selector only while a custom mix is active.
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CustomMixesSelector final : public juce::Component
{
public:
    /** The box: the current name and the two arrows of a drop-down. */
    class OpenPopupButton final : public juce::Button
    {
    public:
        /** Shows `currentCustomName`, now and after every change. */
        explicit OpenPopupButton (Property_Base<juce::String>& currentCustomName);

        /** Shows a new name. */
        void showName (const juce::String& name);
        const juce::Label& getLabel() const noexcept { return label; }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Label label;
        juce::Rectangle<int> textArea, arrowColumn, upperArrow, lowerArrow;
        sigslot::scoped_connection nameConnection;
    };

    /** The box emits `listVisibility (true)`. Both outlive the selector. */
    CustomMixesSelector (sigslot::signal<bool>& listVisibility, Property_Base<juce::String>& currentCustomName);

    OpenPopupButton& getBox() noexcept { return box; }
    const juce::Label& getLabel() const noexcept { return label; }

    void resized() override;

private:
    juce::Label label;
    OpenPopupButton box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMixesSelector)
};
