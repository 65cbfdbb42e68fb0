#pragma once

// The metering tab of the console configuration: two large choices, the default and the
// broadcast meter style, each a name, a picture and an explanation; the lit one is drawn
// fully white, the other at 40 %. A click writes the console's GUI `metering`; the look
// changes when the console's value comes back. Message thread only.

#include "sync/ConsoleValueTypes.h"
#include "sync/SyncProperty.h"
#include "ui/console/config/ConfigChoiceBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MeteringConfig final : public juce::Component
{
public:
    /** One style's choice: name above, picture, explanation below. */
    class MeteringStyleButton final : public juce::Button
    {
    public:
        /** Stands for choice `index` of the binding (which must outlive it). */
        MeteringStyleButton (ConfigChoiceBinding<MeteringType>& binding, int index);

        /** Brings selection and colours in step with the binding. */
        void update();

        bool isSelected() const noexcept { return selected; }
        juce::Colour getColour() const noexcept { return colour; }
        const juce::Label& getNameLabel() const noexcept { return nameLabel; }
        const juce::String& getExplanation() const noexcept { return explanation; }
        juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }
        juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        ConfigChoiceBinding<MeteringType>& binding;
        const int index;
        std::unique_ptr<juce::Drawable> picture;
        juce::Rectangle<int> pictureArea;
        juce::Label nameLabel;
        juce::Rectangle<int> textArea;
        juce::String explanation;
        juce::Colour colour;
        bool selected = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeteringStyleButton)
    };

    /** Builds the page on the console's tree (which must outlive it). */
    explicit MeteringConfig (SyncTree& tree);
    ~MeteringConfig() override;

    MeteringStyleButton& getDefaultButton() noexcept { return *defaultButton; }
    MeteringStyleButton& getBroadcastButton() noexcept { return *broadcastButton; }

    void resized() override;

    /** The choices' order in the binding. */
    static constexpr int defaultChoice = 0, broadcastChoice = 1;

private:
    SyncProperty<MeteringType> metering;
    ConfigChoiceBinding<MeteringType> binding;
    std::unique_ptr<MeteringStyleButton> broadcastButton;
    std::unique_ptr<MeteringStyleButton> defaultButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeteringConfig)
};
