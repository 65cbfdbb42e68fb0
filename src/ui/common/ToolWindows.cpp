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
