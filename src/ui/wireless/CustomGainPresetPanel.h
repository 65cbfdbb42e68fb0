#pragma once

// The form of the camera gain presets window with which the user makes a gain preset of
// their own or edits one made earlier: a label of at most five characters shown on the
// receiver's display, an output gain step and a free description. The panel only edits its
// own fields and switches the window's action button on and off; the window decides when
// the fields are written into the device's record.
//
// Message thread only.

#include "devices/WirelessDevice.h"
#include "devices/WirelessGainPresets.h"
#include "sync/Property.h"
#include "ui/common/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The gain stepper of the form: minus, the gain text, plus (a held button repeats). */
class PresetLevelPanel : public juce::Component,
                         public juce::Button::Listener
{
public:
    PresetLevelPanel();
    ~PresetLevelPanel() override;

    /** The output gain step 0 to 10; 6 (-12 dB) at first. */
    Property_Base<WirelessDevice::OutputFineGain> level{WirelessDevice::OutputFineGain (6)};

    void buttonClicked (juce::Button* b) override;
    void showLevel (WirelessDevice::OutputFineGain value);
    void resized() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

    ColouredDrawableButton& getMinusButton() noexcept { return minusButton; }
    ColouredDrawableButton& getPlusButton() noexcept { return plusButton; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }

private:
    ColouredDrawableButton minusButton{ColouredDrawableButton::roundedShape};
    ColouredDrawableButton plusButton{ColouredDrawableButton::roundedShape};
    juce::Label valueLabel;
    sigslot::scoped_connection levelConnection;
};

class CustomGainPresetPanel : public juce::Component,
                              public juce::Label::Listener,
                              public juce::TextEditor::Listener
{
public:
    /** `actionButton` is the window's right-hand button (not owned). */
    explicit CustomGainPresetPanel (juce::TextButton* actionButton);
    ~CustomGainPresetPanel() override;

    /** Fills one preset from the form: the gain, the name in upper case, used, and the
        description ("User-created preset" when empty). */
    void writeToPreset (WirelessGainPresets::GainPreset& preset) const;
    /** Applies the Save rule with a new gain. */
    void levelChanged (WirelessDevice::OutputFineGain value);

    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void labelTextChanged (juce::Label*) override {}
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

    juce::Label& getNameField() noexcept { return nameField; }
    juce::Label& getDescriptionField() noexcept { return descriptionField; }
    PresetLevelPanel& getLevelPanel() noexcept { return levelPanel; }

    juce::TextButton* actionButton;
    int storedLevel = 0;
    juce::String storedName, storedDescription;

private:
    void updateSaveButton (int levelValue);

    juce::Label labelCaption, shownCaption;
    juce::Label nameField;
    juce::Label gainCaption;
    PresetLevelPanel levelPanel;
    juce::Label descriptionCaption;
    juce::Label descriptionField;
    juce::TextEditor::LengthAndCharacterRestriction nameFilter{5, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890-"};
    sigslot::scoped_connection levelConnection;
};
