#include "ui/common/ToolWindows.h"

#include "sync/ThreadChecks.h"

void bringUpToolWindow (juce::DocumentWindow& window, juce::Component& around)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (!(window.isOnDesktop() && window.isVisible()))
    {
        window.addToDesktop();
        window.setAlwaysOnTop (true);
        window.centreAroundComponent (&around, window.getWidth(), window.getHeight());
        window.setVisible (true);
    }
    window.toFront (true);
}

ToolWindow::ToolWindow (juce::Colour background, int titleBarHeight)
    : juce::DocumentWindow ({}, background, 0, false)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
}

void ToolWindow::holdContent (juce::Component& content)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Joins the desktop when first brought up: a window on it costs a peer and a vblank
    // timer even while hidden.
    setContentNonOwned (&content, true);
}

int ToolWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}
