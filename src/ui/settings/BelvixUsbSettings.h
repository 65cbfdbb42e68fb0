#pragma once

// The page of the microphones whose settings live in the audio set-up overlay (the Belvix
// USB and the Arvola 5th Gen): the model's icon and name and one large "Audio Setup" button
// with the microphone's picture, which opens the overlay. It has no device key: the overlay
// follows the selected device itself.
//
// Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BelvixUsbSettings : public juce::Component
{
public:
    /** The big button: the picture above a dark band with "Audio Setup". */
    class Button : public juce::Button
    {
    public:
        /** Takes the picture over. */
        explicit Button (std::unique_ptr<juce::Drawable> picture);
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> picture;
    };

    /** The button's place on the page, whatever the page's size. */
    static constexpr int buttonX = 22, buttonY = 124, buttonWidth = 258, buttonHeight = 184;

    /** `openProperty` is the audio set-up overlay's `open` (not owned, outlives the page);
        `label` the model's name; the picture passes to the button. */
    BelvixUsbSettings (Property_Base<bool>& openProperty, const juce::String& label, std::unique_ptr<juce::Drawable> picture);

    void paint (juce::Graphics& g) override;
    void resized() override;

    const juce::String& getModelLabel() const noexcept { return modelLabel; }
    Button& getAudioSetupButton() noexcept { return *audioSetupButton; }

private:
    Property_Base<bool>& openProperty;
    juce::String modelLabel;
    std::unique_ptr<juce::Drawable> pageIcon;
    std::unique_ptr<Button> audioSetupButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BelvixUsbSettings)
};
