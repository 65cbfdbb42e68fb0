#pragma once

// The Brightness page of the device configuration panel: automatic brightness, the display's
// brightness, the buttons' brightness when inactive and active, and the delay after which the
// display dims. The rows show what the console reports; a slider or button the user moves
// writes. Brightness levels run from 8 to 255 in hundredths of 255; a console value outside
// that range is shown at the nearest end and not written back.
//
// The buttons row and the dim-after row serve the streaming console's settings page too.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class BrightnessConfigLookAndFeel;

template <typename T>
class SyncProperty;

namespace TdSyncTypes
{
class Gui;
}

/** Returns the level a brightness slider position writes: rounded to the nearest integer,
    halves away from zero. */
int brightnessLevelOf (double sliderValue);

/** The base of the two slider rows: an icon over a name on the left, a small sun, the slider
    and a large sun. */
class BrightnessRowBase : public juce::Component,
                          protected juce::Slider::Listener
{
public:
    ~BrightnessRowBase() override;

    juce::Slider& getSlider() noexcept { return slider; }
    const juce::Label& getLabel() const noexcept { return label; }
    juce::Rectangle<int> getIconArea (int which) const noexcept { return iconAreas[(size_t)which]; }

    void resized() override;
    void paint (juce::Graphics& g) override;

protected:
    BrightnessRowBase (TdSyncTypes::Gui& gui, const char* name, juce::Slider::SliderStyle style, const juce::String& description,
                       std::array<juce::Point<int>, 3> iconSizes, const std::array<const char*, 3>& iconSvgs);

    TdSyncTypes::Gui& gui;
    juce::Label label;
    std::array<std::unique_ptr<juce::Drawable>, 3> icons;
    std::array<juce::Point<int>, 3> iconSizes;
    std::array<juce::Rectangle<int>, 3> iconAreas;
    juce::Slider slider;
    std::unique_ptr<BrightnessConfigLookAndFeel> lookAndFeel;
};

/** The display's brightness; disabled while the console sets it by itself. */
class DisplayBrightnessComponent final : public BrightnessRowBase
{
public:
    explicit DisplayBrightnessComponent (TdSyncTypes::Gui& gui);
    ~DisplayBrightnessComponent() override;

    /** Set by the owner: whether the user may move the slider. */
    Property_Base<bool> sliderEnabled{false};
    /** Set by the owner: the level to show. */
    Property_Base<int> brightness{0};

private:
    void sliderValueChanged (juce::Slider*) override;
    std::vector<sigslot::scoped_connection> connections;
};

/** The buttons' brightness: a two-thumb slider, inactive below, active above. */
class ButtonBrightnessComponent final : public BrightnessRowBase
{
public:
    explicit ButtonBrightnessComponent (TdSyncTypes::Gui& gui);
    ~ButtonBrightnessComponent() override;

    /** Set by the owner: the levels to show. */
    Property_Base<int> inactiveBrightness{0};
    Property_Base<int> activeBrightness{0};

private:
    void sliderValueChanged (juce::Slider*) override;
    std::vector<sigslot::scoped_connection> connections;
};

/** One dim delay choice: white while it is the console's, black with a white rim otherwise. */
class DimAfterButton final : public juce::Button,
                             private SyncPropertyBase<int>::Listener
{
public:
    DimAfterButton (SyncProperty<int>& screenDimAfterSeconds, int seconds);
    ~DimAfterButton() override;

    int getSeconds() const noexcept { return seconds; }
    bool isSelected() const noexcept { return selected; }
    const juce::Label& getUnitLabel() const noexcept { return unitLabel; }
    const juce::Label& getNumberLabel() const noexcept { return numberLabel; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void showSelection (bool announce);

    SyncProperty<int>& property;
    const bool never;
    const int seconds;
    juce::Label numberLabel, unitLabel;
    bool selected = false;
    RecordBinding listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DimAfterButton)
};

/** The dim delay: 30 s, 1, 5, 15, 30 min and never. */
class DimAfterComponent final : public juce::Component
{
public:
    static constexpr int numChoices = 6;

    explicit DimAfterComponent (TdSyncTypes::Gui& gui);
    ~DimAfterComponent() override;

    DimAfterButton& getButton (int index) noexcept { return *buttons[(size_t)index]; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    std::array<std::unique_ptr<DimAfterButton>, numChoices> buttons;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DimAfterComponent)
};

class BrightnessConfig final : public juce::Component,
                               private SyncPropertyBase<bool>::Listener,
                               private SyncPropertyBase<int>::Listener,
                               private juce::Button::Listener
{
public:
    /** A sliding switch that mirrors `autoBrightness`; it does not toggle itself. */
    class AutoBrightSwitch final : public juce::Button,
                                   private SyncPropertyBase<bool>::Listener
    {
    public:
        explicit AutoBrightSwitch (TdSyncTypes::Gui& gui);
        ~AutoBrightSwitch() override;

        juce::Rectangle<float> getKnob() const noexcept { return knob; }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
        void updateGeometry();

        SyncProperty<bool>& autoBrightness;
        juce::Rectangle<float> body, leftEnd, rightEnd, knob;
        RecordBinding listeners;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoBrightSwitch)
    };

    /** The record outlives the page. Reads it, writes nothing. */
    explicit BrightnessConfig (TdSyncTypes::Gui& gui);
    ~BrightnessConfig() override;

    AutoBrightSwitch& getSwitch() noexcept { return *autoSwitch; }
    DisplayBrightnessComponent& getDisplayRow() noexcept { return *displayRow; }
    ButtonBrightnessComponent& getButtonsRow() noexcept { return *buttonsRow; }
    DimAfterComponent& getDimAfterRow() noexcept { return *dimAfterRow; }
    const juce::Label& getTitle() const noexcept { return title; }

    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void buttonClicked (juce::Button* button) override;

    TdSyncTypes::Gui& gui;
    juce::Label title;
    std::unique_ptr<AutoBrightSwitch> autoSwitch;
    std::unique_ptr<DimAfterComponent> dimAfterRow;
    std::unique_ptr<ButtonBrightnessComponent> buttonsRow;
    std::unique_ptr<DisplayBrightnessComponent> displayRow;
    RecordBinding boolListeners;
    RecordBinding intListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrightnessConfig)
};
