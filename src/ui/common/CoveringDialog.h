#pragma once

// The base of the windows that cover a page or the whole main window: the message dialog,
// the reset and busy lockouts, the update window.
//
// Such a window is a juce::DialogWindow that its owner keeps as a hidden child over the
// area it blocks. It is not transparent to the mouse, so nothing behind it can be clicked
// while it is visible, and it never runs a modal loop. It is shown and hidden only through
// its `visibility` signal; the user cannot close it: the close request and the Escape key
// do nothing (JUCE's own Escape handling would hide the window behind the owner's back).
//
// A window given an interaction flag holds it false while it is visible (see
// InteractionHold), whether it was shown through `visibility` or by setVisible.
//
// Derived windows paint their own backdrop and place their own card; without an override
// of `resized` the content fills the window. There is no title bar.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/InteractionHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CoveringDialog : public juce::DialogWindow
{
public:
    /** Emitting true shows the window, false hides it. Owners emit it; others may connect to
        learn when the window opens or closes (their slots run after the window's own). */
    sigslot::signal<bool> visibility;

    /** Builds a hidden window that is not on the desktop, not opaque, not draggable and not
        resizable. `interactionFlag` (not owned, may be null) is held false while the window
        is visible and must outlive it. With `escapeKeyTriggersCloseButton` the Escape key
        is consumed (and does nothing); without, it passes on to the parent. */
    CoveringDialog (const juce::String& name, juce::Colour backgroundColour, bool escapeKeyTriggersCloseButton,
                    Property_Base<bool>* interactionFlag = nullptr);

    ~CoveringDialog() override;

    /** The slot of `visibility`: holds or releases the interaction flag, then shows or hides
        the window. Showing a visible window changes nothing. */
    void onVisibility (bool visible);

    /** Returns the interaction flag the window was given, or nullptr. */
    Property_Base<bool>* getInteractionFlag() const noexcept { return interactionFlag; }

    /** Does nothing: only `visibility` hides the window. */
    void closeButtonPressed() final;

    /** Does nothing but keep the window up; returns whether the key is consumed. */
    bool escapeKeyPressed() final;

    /** Paints nothing; derived windows paint their backdrop. */
    void paint (juce::Graphics& g) override;

    /** Gives the content component the whole window. */
    void resized() override;

    /** Keeps the interaction hold in step with the window's visible flag. */
    void visibilityChanged() override;

private:
    void updateInteractionHold (bool visible);

    Property_Base<bool>* const interactionFlag;
    const bool escapeConsumed;
    InteractionHold interactionHold;
};
