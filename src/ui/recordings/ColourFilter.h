#pragma once

// The colour filter button of the recordings list and its pop-up of the twelve recording
// colours, and the input filter of the recording name editors.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Removes the characters a recording name must not hold: . " # @ , ; : < > * ^ | ? \ / */
class RecordingNameFilter final : public juce::TextEditor::InputFilter
{
public:
    /** Returns the text without the forbidden characters; the length is not limited here. */
    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;

    /** Returns the text without the forbidden characters. */
    static juce::String clean (const juce::String& text);
};

/** The longest recording name the name editors take. */
inline constexpr int maxRecordingNameLength = 19;

/** The name editors' filter: the forbidden characters removed, then at most `maxLength`
    characters in the editor. */
class RecordingNameEditorFilter final : public juce::TextEditor::InputFilter
{
public:
    RecordingNameEditorFilter (RecordingNameFilter& names, int maxLength);

    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;

private:
    RecordingNameFilter& names;
    juce::TextEditor::LengthAndCharacterRestriction limit;
};

/** Returns the recording colour of an index clamped to 0..11. */
juce::Colour recordingColour (int index) noexcept;
/** Returns a colour with red, green and blue times 5/7, alpha kept. */
juce::Colour darkShade (juce::Colour colour) noexcept;

/** The pop-up's content: twelve swatches and "All" under a copy of the filter button. */
class ColourFilterCallout final : public juce::Component
{
public:
    /** One colour of the pop-up. */
    class Button final : public juce::Button
    {
    public:
        Button (Property_Base<int32_t>& filterColour, sigslot::signal<>& closeRequest, int32_t index);

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        Property_Base<int32_t>& filterColour;
        sigslot::signal<>& closeRequest;
        const int32_t index;
        juce::ColourGradient gradient;
        sigslot::scoped_connection repaintConnection;
    };

    ColourFilterCallout (Property_Base<int32_t>& filterColour, sigslot::signal<>& closeRequest);
    ~ColourFilterCallout() override;

    /** Opens the pop-up over the filter button at `screenArea`, closing one still open. */
    void show (juce::Rectangle<int> screenArea);
    /** Ends the call-out box holding the pop-up, when there is one. */
    void close();

    void paint (juce::Graphics& g) override;
    void resized() override;

    Button& getSwatch (int index) { return *swatches[(size_t)index]; }
    juce::TextButton& getAllButton() noexcept { return allButton; }

private:
    Property_Base<int32_t>& filterColour;
    sigslot::signal<>& closeRequest;
    std::unique_ptr<juce::Drawable> filterIcon, chevronIcon;
    std::array<std::unique_ptr<Button>, 12> swatches;
    juce::TextButton allButton;
    sigslot::scoped_connection closeConnection;
};

/** The filter button: "All" or the chosen colour's dot; a click opens the pop-up. */
class ColourFilter final : public juce::Component
{
public:
    ColourFilter();
    ~ColourFilter() override;

    /** -1 for all colours, else the colour index shown. */
    Property_Base<int32_t> filterColour{-1};
    /** Asks an open pop-up to close. */
    sigslot::signal<> closeRequest;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    ColourFilterCallout& getCallout() noexcept { return *callout; }

private:
    std::unique_ptr<juce::Drawable> filterIcon, chevronIcon;
    std::unique_ptr<ColourFilterCallout> callout;
    sigslot::scoped_connection repaintConnection;
};
