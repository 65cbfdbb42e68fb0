#pragma once

// The tool windows (firmware update, factory reset, wireless diagnostics) are built once,
// hidden, and brought up over the main window on demand. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

/** Brings a tool window up over `around`: unless it is already on the desktop and visible,
    adds it to the desktop always on top, centres it over `around` at its own size and shows
    it; then, in every case, brings it to the front with the keyboard focus. */
void bringUpToolWindow (juce::DocumentWindow& window, juce::Component& around);

/** What the tool windows share: our own title bar, content owned by the window that derives
    (it clears the content before deleting it), and a place on the desktop with a taskbar entry
    and a drop shadow, taken when first brought up. */
class ToolWindow : public juce::DocumentWindow
{
public:
    int getDesktopWindowStyleFlags() const override;

protected:
    ToolWindow (juce::Colour background, int titleBarHeight);

    /** Shows `content`, sized to it; the window stays off the desktop until brought up. */
    void holdContent (juce::Component& content);
};
