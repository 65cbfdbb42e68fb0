#pragma once

// The Headphones page of the device configuration panel: per headphone output (four on the
// Halvex, two on the Brisko) its number in the output's colour, a colour picker and three
// type buttons (the maker's headphones, high sensitivity, low sensitivity). Leaving high
// sensitivity raises the level, so that choice waits for "OK" on a warning first.
//
// The colour strip opens over the lower quarter of the output's row. It shows the output's
// colour without writing it: only the user's move of the strip writes, so a colour that is
// not in the list (the default, transparent, included) stays until the user picks one.
//
// Message thread only.

#include "sync/ConsoleValueTypes.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class ColorsSliderLookAndFeel;
class TDDialogPopup;

namespace TdSyncTypes
{
class Output;
}

/** The 16 colours the headphone colour strip offers, in strip order. */
const std::array<juce::Colour, 16>& headphoneColourList();

/** Returns the strip position of a colour, or 0 when it is not in the list. */
int headphoneColourIndex (juce::Colour colour);

/** The colour strip of one output at a time (the page's `selectedOutput`). */
class HeadphoneColorPicker final : public juce::Component,
                                   private juce::Slider::Listener,
                                   private SyncPropertyBase<juce::Colour>::Listener
{
public:
    HeadphoneColorPicker (TdSyncTypes::Output& output, Property_Base<int>& selectedOutput);
    ~HeadphoneColorPicker() override;

    /** Moves the strip to a colour's position (the first one when it is not in the list),
        without writing anything. */
    void showColour (juce::Colour colour);

    juce::Slider& getSlider() noexcept { return slider; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void sliderValueChanged (juce::Slider* s) override;
    void syncPropertyChanged (SyncPropertyBase<juce::Colour>& property) override;

    TdSyncTypes::Output& output;
    Property_Base<int>& selectedOutput;
    std::unique_ptr<ColorsSliderLookAndFeel> lookAndFeel;
    juce::Slider slider;
    RecordBinding listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadphoneColorPicker)
};

/** The transparent window around the colour strip; Escape hides it. */
class HeadphoneColorPopup final : public juce::DialogWindow
{
public:
    HeadphoneColorPopup (TdSyncTypes::Output& output, Property_Base<int>& selectedOutput);
    ~HeadphoneColorPopup() override;

    HeadphoneColorPicker& getPicker() noexcept { return picker; }

    void closeButtonPressed() override;
    void resized() override;

private:
    HeadphoneColorPicker picker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadphoneColorPopup)
};

class HeadphonesConfig : public juce::Component,
                         private juce::Button::Listener,
                         private SyncPropertyBase<HeadphonesType>::Listener,
                         private SyncPropertyBase<juce::Colour>::Listener
{
public:
    /** A type choice of one output: an icon on a gradient face, light while selected. */
    class HeadphoneTypeButton final : public juce::Button
    {
    public:
        explicit HeadphoneTypeButton (int type);
        ~HeadphoneTypeButton() override;

        void setSelected (bool selected);
        bool isSelected() const noexcept { return selected; }
        int getType() const noexcept { return type; }
        juce::Colour getTopColour() const noexcept { return topColour; }
        juce::Colour getBottomColour() const noexcept { return bottomColour; }
        juce::Rectangle<int> getIconBox() const noexcept { return iconBox; }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        const int type;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        juce::Colour topColour, bottomColour;
        bool selected = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadphoneTypeButton)
    };

    /** Opens the colour strip of its output; its icon shows only under the mouse or while
        the mouse is over the output's number. */
    class PickerButton final : public juce::Button
    {
    public:
        PickerButton();
        ~PickerButton() override;

        bool rowHovered = false;

        /** Returns the icon's opacity for the current mouse state. */
        float iconOpacity (bool mouseOver, bool down) const noexcept;

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PickerButton)
    };

    /** Both outlive the page; `numOutputs` is 4 or 2. Reads the record, writes nothing. */
    HeadphonesConfig (TdSyncTypes::Output& output, Property_Base<bool>& interfaceEnabled, int numOutputs);
    ~HeadphonesConfig() override;

    /** The output whose colour the strip edits. */
    Property_Base<int> selectedOutput{0};
    /** Hides the colour strip. */
    sigslot::signal<> closeColourPopup;

    /** Asks for a type change of an output; leaving high sensitivity waits for "OK". */
    void requestType (int output, int type);
    /** Closes the warning without changing anything. */
    void cancelWarning();

    int getNumOutputs() const noexcept { return numOutputs; }
    HeadphoneTypeButton& getTypeButton (int output, int type) noexcept { return *typeButtons[(size_t)type][(size_t)output]; }
    PickerButton& getPickerButton (int output) noexcept { return *pickerButtons[(size_t)output]; }
    juce::Label& getNumberLabel (int output) noexcept { return numberLabels[(size_t)output]; }
    TDDialogPopup& getWarning() noexcept { return *warning; }
    HeadphoneColorPopup& getColourPopup() noexcept { return *colourPopup; }
    juce::Rectangle<int> getTitleBox (int column) const noexcept { return titleBoxes[(size_t)column]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;

private:
    void rebuildOutputs();
    void buttonClicked (juce::Button* button) override;
    void syncPropertyChanged (SyncPropertyBase<HeadphonesType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<juce::Colour>& property) override;
    void typeChanged (int output, bool announce);
    void colourChanged (int output);
    void setButtonsAccessible (bool accessible);

    TdSyncTypes::Output& output;
    Property_Base<bool>& interfaceEnabled;
    const int numOutputs;
    std::array<std::vector<std::unique_ptr<HeadphoneTypeButton>>, 3> typeButtons;
    std::array<juce::String, 3> titles;
    std::array<juce::Rectangle<int>, 3> titleBoxes;
    std::array<juce::Label, 4> numberLabels;
    std::vector<std::unique_ptr<PickerButton>> pickerButtons;
    std::unique_ptr<TDDialogPopup> warning;
    std::unique_ptr<HeadphoneColorPopup> colourPopup;
    std::array<juce::Rectangle<int>, 4> popupBoxes;
    RecordBinding typeListeners;
    RecordBinding colourListeners;
    sigslot::scoped_connection accessibleConnection, closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeadphonesConfig)
};

/** The four-output page of the Halvex. */
class HeadphonesConfigHalvex final : public HeadphonesConfig
{
public:
    HeadphonesConfigHalvex (TdSyncTypes::Output& output, Property_Base<bool>& interfaceEnabled);
};

/** The two-output page of the Brisko. */
class HeadphonesConfigBrisko final : public HeadphonesConfig
{
public:
    HeadphonesConfigBrisko (TdSyncTypes::Output& output, Property_Base<bool>& interfaceEnabled);
};
