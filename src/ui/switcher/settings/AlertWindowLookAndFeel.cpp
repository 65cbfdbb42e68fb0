#include "ui/switcher/settings/AlertWindowLookAndFeel.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <algorithm>
#include <memory>

namespace
{
struct AlertButtonLook
{
    const char* text;
    juce::Colour colour;
    int width;
};

/** The button looks by untranslated text; compared after translation. */
std::optional<AlertButtonLook> alertButtonLookFor (const juce::String& shownText)
{
    const AlertButtonLook looks[] = {
        {"Cancel", juce::Colour (0xff5a5a5a), 172},
        {"Continue", AppColours::get (43), 172},
        {"Dismiss", juce::Colour (0xffff0055), 350},
        {"OK", juce::Colour (0xff308fff), 350},
    };
    for (const auto& look : looks)
        if (shownText == juce::translate (look.text))
            return look;
    return std::nullopt;
}

/** Lies, for a double-click's time, over a spot of the page's window where one of the
    alert's buttons was: the second click of a double click there must not reach what lies
    beneath (the alert has already gone). Its window owns it: it deletes itself when its
    time is up or when it loses that window, whichever comes first. A window closed within
    the double-click time would otherwise leave it orphaned, waiting on a timer that may
    never fire again (the application quitting). */
class AlertAftermathShield : public juce::Component, private juce::Timer
{
public:
    /** Adds a shield over `area` of `window`; the window then owns it. */
    static void placeOn (juce::Component& window, juce::Rectangle<int> area)
    {
        auto* shield = new AlertAftermathShield();
        window.addAndMakeVisible (shield);
        shield->setBounds (area);
    }

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

private:
    AlertAftermathShield()
    {
        setInterceptsMouseClicks (true, false);
        startTimer (juce::MouseEvent::getDoubleClickTimeout());
    }

    void timerCallback() override { delete this; }

    // Called while the window's destructor takes its children away; the framework checks
    // for a child deleted here before it touches it again.
    void parentHierarchyChanged() override
    {
        if (getParentComponent() == nullptr)
            delete this;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertAftermathShield)
};

/** Shields the page's window under every button of the answered alert. Every one, not just
    the one under the pointer: the click that answered may have come from the keyboard or
    from a pointer the system reports elsewhere, and no button of a gone alert may be
    answered twice by what lies beneath it. */
void shieldUnderAlertButtons (juce::AlertWindow& alert, juce::Component& page)
{
    auto* top = page.getTopLevelComponent();
    for (auto* child : alert.getChildren())
    {
        auto* button = dynamic_cast<juce::Button*> (child);
        if (button == nullptr || !button->isShowing())
            continue;
        const auto area = top->getLocalArea (nullptr, button->getScreenBounds()).getIntersection (top->getLocalBounds());
        if (area.isEmpty())
            continue;
        AlertAftermathShield::placeOn (*top, area);
    }
}
} // namespace

AlertWindowLookAndFeel::AlertWindowLookAndFeel (std::unique_ptr<juce::Drawable> i, int w, int h)
    : icon (std::move (i))
    , iconWidth (w)
    , iconHeight (h)
{
    jassert (icon != nullptr);
    if (icon == nullptr)
        icon = std::make_unique<juce::DrawableComposite>();
    icon->replaceColour (juce::Colour (0xffffdf37), juce::Colour (0xffff0055));
    icon->setSize (iconWidth, iconHeight);
}

AlertWindowLookAndFeel::~AlertWindowLookAndFeel()
{
    closeOpenWindows();
    icon.reset();
}

void AlertWindowLookAndFeel::closeOpenWindows()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto built = std::move (windows);
    windows.clear();
    // A deleted modal window is answered 0 later by the framework; the answer acts on nothing.
    for (auto& window : built)
        delete window.getComponent();
}

juce::AlertWindow* AlertWindowLookAndFeel::getOpenWindow() const
{
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* window = it->getComponent(); window != nullptr && window->isCurrentlyModal (false))
            return window;
    return nullptr;
}

juce::AlertWindow* AlertWindowLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                                              const juce::String& button2, const juce::String&, juce::MessageBoxIconType iconType,
                                                              int numButtons, juce::Component* associatedComponent)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    windows.erase (std::remove_if (windows.begin(), windows.end(), [] (const auto& w)
                                   { return w == nullptr; }),
                   windows.end());
    // The icon can sit in one window only: an earlier window (answered, waiting to be
    // deleted) gives it up, and forgets it so that it never lays it out again.
    if (auto* parent = dynamic_cast<juce::AlertWindow*> (icon->getParentComponent()))
        for (int i = parent->getNumCustomComponents(); --i >= 0;)
            if (parent->getCustomComponent (i) == icon.get())
                parent->removeCustomComponent (i);
    if (auto* parent = icon->getParentComponent())
        parent->removeChildComponent (icon.get());

    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    if (associatedComponent != nullptr && &associatedComponent->getLookAndFeel() != &window->getLookAndFeel())
        window->setLookAndFeel (&associatedComponent->getLookAndFeel());

    icon->setSize (iconWidth, iconHeight);
    window->addCustomComponent (icon.get());

    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);
    if (numButtons == 1)
    {
        window->addButton (button1, 1, escape, enter);
    }
    else if (numButtons == 2)
    {
        window->addButton (button1, 0, escape);
        window->addButton (button2, 1, enter);
    }

    // After the window's own layout: centred in a 60-pixel band 15 pixels below the top.
    const int w = window->getWidth(), h = window->getHeight();
    icon->setBounds ((w - iconWidth) / 2, juce::jmin (h, 15) + (juce::jmin (h - 15, 60) - iconHeight) / 2, iconWidth, iconHeight);

    windows.emplace_back (window);
    return window;
}

void AlertWindowLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.setColour (juce::Colour (0xff232323));
    g.fillRect (0, 0, alert.getWidth(), alert.getHeight());
    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.translated (0, 15).toFloat());
}

juce::Array<int> AlertWindowLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    for (auto* button : buttons)
    {
        button->setComponentID (CorvaneLookAndFeelMarkers::diagnosticsStyle);
        const auto look = alertButtonLookFor (button->getButtonText());
        // A text of none of the four keeps the application's colours at the narrow width.
        if (!look.has_value())
        {
            widths.add (172);
            continue;
        }
        button->setColour (juce::TextButton::buttonColourId, look->colour);
        button->setColour (juce::TextButton::buttonOnColourId, look->colour);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        widths.add (look->width);
    }
    return widths;
}

int AlertWindowLookAndFeel::getAlertWindowButtonHeight()
{
    return 42;
}

juce::Font AlertWindowLookAndFeel::getAlertWindowMessageFont()
{
    return AppFonts::getFontWithPointHeight (16.0f, 1);
}

void showZantorAlert (juce::Component& page, const juce::String& message, const juce::StringArray& buttons, std::function<void (int)> answer)
{
    auto options = juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::NoIcon).withTitle ({}).withMessage (juce::translate (message)).withAssociatedComponent (&page);
    for (const auto& text : buttons)
        options = options.withButton (juce::translate (text));
    // The alert is a window of its own: once it has gone, the page's window repaints what it
    // covered, or its picture would stay until the mouse moved.
    auto* look = dynamic_cast<AlertWindowLookAndFeel*> (&page.getLookAndFeel());
    auto shown = std::make_shared<juce::Component::SafePointer<juce::AlertWindow>>();
    juce::AlertWindow::showAsync (options, [safePage = juce::Component::SafePointer<juce::Component> (&page), shown, answer = std::move (answer)] (int result)
                                  {
                                      // The alert still exists while its answer runs.
                                      if (auto* alert = shown->getComponent(); alert != nullptr && safePage != nullptr)
                                          shieldUnderAlertButtons (*alert, *safePage);
                                      if (answer)
                                          answer (result);
                                      juce::MessageManager::callAsync ([safePage]
                                                                       {
                                                                           if (safePage != nullptr)
                                                                               safePage->getTopLevelComponent()->repaint(); }); });
    if (look != nullptr)
        *shown = look->getOpenWindow();
}
