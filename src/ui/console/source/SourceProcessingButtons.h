#pragma once

// The small controls of the source processing page: the mode tabs, the Presets and Advanced
// toggles, the Add preset button, the button to the pads page and the processing switch
// row. Each draws itself and shows its state; what a click does is the page's. Message
// thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/console/source/ChannelEditorTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Returns an outline of the bounds with only the named corners rounded. */
juce::Path makeCornerPath (juce::Rectangle<float> bounds, float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

/** Fills a path with the buttons' vertical gradient (darker while held down). */
void fillButtonGradient (juce::Graphics& g, const juce::Path& outline, bool down);

/** The common base: an empty-named, see-through button with an optional text label. */
class SourceProcessingButton : public juce::Button
{
public:
    SourceProcessingButton();

    /** Returns the label (tests and layout). */
    juce::Label& getLabel() noexcept { return label; }
    /** Returns the outline built in resized. */
    const juce::Path& getOutline() const noexcept { return outline; }

protected:
    /** Makes the label a visible child with the text (translated) and the description. */
    void showLabel (const juce::String& text, bool defaultFont = false);

    juce::Label label;
    juce::Path outline;
};

/** "More Effects on NIMBL Pads", across the bottom bar in Effects mode. */
class GoToNIMBLButton : public SourceProcessingButton
{
public:
    GoToNIMBLButton();
    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

/** A plus sign, beside the Presets toggle in Presets mode. */
class AddPresetButton : public SourceProcessingButton
{
public:
    AddPresetButton();
    /** Returns where the icon is drawn. */
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;
};

/** "Advanced" with a state square that follows the page's `advanced` flag. */
class AdvancedToggleButton : public SourceProcessingButton
{
public:
    /** The flag must outlive the button. */
    AdvancedToggleButton (Property_Base<bool>& advanced, bool roundBottomLeft);

    /** Shows the state of the flag. */
    void updateIndicator (bool isAdvanced);
    /** Returns the state square's colour. */
    juce::Colour getStateColour() const noexcept { return stateColour; }
    /** Returns the state square. */
    juce::Rectangle<int> getStateSquare() const noexcept { return stateSquare; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    const bool roundBottomLeft;
    juce::Colour stateColour;
    juce::Rectangle<int> stateSquare;
    sigslot::scoped_connection connection;
};

/** "Presets", or a back chevron while the page shows its presets. */
class PresetsToggleButton : public SourceProcessingButton
{
public:
    /** The mode must outlive the button. */
    explicit PresetsToggleButton (Property_Base<SrcProcMode>& mode);

    /** Shows the chevron (true) or the text. */
    void showBackArrow (bool shouldShow);
    /** Returns true while the chevron shows. */
    bool isShowingBackArrow() const noexcept { return backArrow; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;
    bool backArrow = false;
    sigslot::scoped_connection connection;
};

/** A mode tab, "Processing" or "Effects", drawn selected while the page is in its mode. */
class ProcessingModeButton : public SourceProcessingButton
{
public:
    /** The mode must outlive the button. */
    ProcessingModeButton (SrcProcMode value, Property_Base<SrcProcMode>& mode);

    /** Rounds the top-left corner, and the top-right one when the tab stands alone. */
    void setTopCorners (bool roundTopRight);
    /** Applies the look of the page's mode. */
    void onModeChanged (SrcProcMode pageMode);

    /** Returns true while drawn in the selected look. */
    bool isShownSelected() const noexcept { return shownSelected; }
    /** Returns the look's gradient colours, top and bottom. */
    juce::Colour getTopColour() const noexcept { return topColour; }
    juce::Colour getBottomColour() const noexcept { return bottomColour; }
    /** Returns the corner flags. */
    bool roundsTopLeft() const noexcept { return roundTopLeft; }
    bool roundsTopRight() const noexcept { return roundTopRight; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    /** True for the Processing tab while it stands alone: it never shows as chosen or pressed. */
    bool standsAlone() const noexcept { return value == SrcProcMode::Processing && roundTopRight; }

    const SrcProcMode value;
    Property_Base<SrcProcMode>& mode;
    bool roundTopLeft, roundTopRight;
    bool shownSelected = false;
    juce::Colour topColour, bottomColour;
    sigslot::scoped_connection connection;
};

/** The switch row "Processing": on while the channel's processing is active. */
class ProcessingBypassButton : public juce::Component,
                               private juce::Button::Listener
{
public:
    /** The signal must outlive the row. */
    explicit ProcessingBypassButton (sigslot::signal<>& closeColourSelector);
    ~ProcessingBypassButton() override;

    /** True while the channel's processing is active; the page links it to the engine. */
    Property_Base<bool> active{false};

    /** Returns the switch. */
    DeviceConfigButton& getSwitch() noexcept { return toggle; }
    /** Returns the label. */
    juce::Label& getLabel() noexcept { return label; }

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void updateSwitch (bool isActive);

    sigslot::signal<>& closeColourSelector;
    juce::Label label;
    DeviceConfigButton toggle;
    sigslot::scoped_connection connection;
};
