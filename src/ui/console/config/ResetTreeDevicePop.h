#pragma once

// The confirmation that stands between a console's "Reset Device" button and the reset of
// its mixer settings, pads and unit configuration. The main component keeps it hidden over
// its whole area and forwards its request signal to `showRequest`.
//
// Continue hides the window and then raises the console's `updateResetDeviceRequested`
// (the reset lockout follows that flag); Cancel only hides it. While it is visible it holds
// the main view's accessibility flag false (see CoveringDialog); the close request does
// nothing (see VeiledCardDialog). Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/OnScreenTextEditor.h"
#include "ui/common/VeiledCardDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace TdSyncTypes
{
class SystemUpdate;
}

/** The window's card: "Warning", the explanation, Continue and Cancel. */
class ResetTreeDeviceComp final : public juce::Component
{
public:
    /** A rounded button in one fill colour (darker while held down) with a centred label. */
    class DialogButton final : public juce::Button
    {
    public:
        DialogButton (const juce::String& text, juce::Colour fillColour, juce::Colour textColour);

        const juce::Label& getLabel() const noexcept { return label; }
        juce::Colour getFillColour() const noexcept { return fillColour; }

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Colour fillColour;
        juce::Label label;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogButton)
    };

    static constexpr int width = 469, height = 206;

    /** `showRequest` is the window's own; both must outlive the card. */
    ResetTreeDeviceComp (sigslot::signal<bool>& showRequest, TdSyncTypes::SystemUpdate& system);

    DialogButton& getContinueButton() noexcept { return *continueButton; }
    DialogButton& getCancelButton() noexcept { return *cancelButton; }
    const juce::Label& getTitle() const noexcept { return title; }
    const OnScreenTextEditor& getMessage() const noexcept { return message; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<DialogButton> continueButton, cancelButton;
    juce::Label title;
    /** A text editor only while on screen. */
    OnScreenTextEditor message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetTreeDeviceComp)
};

class ResetTreeDevicePop final : public VeiledCardDialog
{
public:
    /** Both must outlive the window. `system` carries the console's reset request. */
    ResetTreeDevicePop (TdSyncTypes::SystemUpdate& system, Property_Base<bool>& mainViewAccessible);
    ~ResetTreeDevicePop() override;

    /** The only way to show (true) or hide (false) the window. */
    sigslot::signal<bool>& showRequest = visibility;

    TdSyncTypes::SystemUpdate& getSystem() noexcept { return system; }
    ResetTreeDeviceComp& getCard() noexcept { return *card; }

private:
    TdSyncTypes::SystemUpdate& system;
    ResetTreeDeviceComp* card = nullptr; // owned as the content component

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetTreeDevicePop)
};
