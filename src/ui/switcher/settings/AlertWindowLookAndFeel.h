#pragma once

// The look of the switcher settings pages' confirmations and notices: a flat dark window
// with the page's warning icon centred at the top and wide colour-coded buttons, the first
// of two answering 0 (Escape) and the second 1 (Return); a single button answers 1 to both
// keys. A page owns one, built from its icon, and sets it as its own look-and-feel; alert
// windows that name the page (or a child) as their associated component are then built and
// drawn here.
//
// The icon belongs to this object; each window shows it while it is the newest. The windows
// this object built take it as their look-and-feel, so it closes every one still open when
// it is destroyed (their answers then are 0, which acts on nothing).
//
// Message thread only.

#include "ui/common/CorvaneLookAndFeel.h"

#include <memory>
#include <vector>

class AlertWindowLookAndFeel : public CorvaneLookAndFeel
{
public:
    /** Takes the icon, recolours its 0xffffdf37 to 0xffff0055 and gives it the size. */
    AlertWindowLookAndFeel (std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight);
    /** Closes the windows still open, then lets the icon go. */
    ~AlertWindowLookAndFeel() override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                          const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;

    /** Returns the newest window built here while it is still open (on the desktop), else null. */
    juce::AlertWindow* getOpenWindow() const;
    /** Deletes every window built here that still exists; an open one answers 0. */
    void closeOpenWindows();

    const juce::Drawable& getIcon() const { return *icon; }

private:
    std::unique_ptr<juce::Drawable> icon;
    int iconWidth, iconHeight;
    std::vector<juce::Component::SafePointer<juce::AlertWindow>> windows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWindowLookAndFeel)
};

/** Shows an asynchronous alert with no icon and no title, associated with `page` (whose
    look-and-feel builds it), with one or two buttons (the texts are translated here);
    `answer` gets the result. */
void showZantorAlert (juce::Component& page, const juce::String& message, const juce::StringArray& buttons, std::function<void (int)> answer);
